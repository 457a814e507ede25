#pragma once

#include "FileManTestSupport.h"
#include "librarian/QorFile.h"

#include <vector>

// Program records, library files and a listener log for the library list's and page's tests. The
// library files are built here byte by byte, not with the system's writer.
namespace libtest
{
using filetest::FileBytes;

/** A 400-byte record of pattern bytes named `name`, of category `category`. */
inline FileBytes record (int seed, const juce::String& name = {}, int category = 0)
{
    auto r = filetest::patternRecord (400, seed, name);
    r[117] = (std::uint8_t) category;
    return r;
}

/** The records back to back. */
inline FileBytes joinedRecords (const std::vector<FileBytes>& records)
{
    FileBytes all;
    for (const auto& r : records)
        all.insert (all.end(), r.begin(), r.end());
    return all;
}

/** A library file: the 13-byte head, the records, the 13-byte tail. */
inline FileBytes libraryFile (const std::vector<FileBytes>& records, const char* head = "PX______Libr>",
                          const char* tail = "<PX______Libr")
{
    FileBytes file (head, head + 13);
    const auto body = joinedRecords (records);
    file.insert (file.end(), body.begin(), body.end());
    file.insert (file.end(), tail, tail + 13);
    return file;
}

inline juce::MemoryBlock block (const FileBytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

inline FileBytes bytesOf (const juce::MemoryBlock& b)
{
    const auto* data = static_cast<const std::uint8_t*> (b.getData());
    return FileBytes (data, data + b.getSize());
}

/** Record `index` of a block of records. */
inline FileBytes recordAt (const juce::MemoryBlock& records, int index)
{
    const auto* data = static_cast<const std::uint8_t*> (records.getData()) + (size_t) index * 400;
    return FileBytes (data, data + 400);
}

/** The records of a block, each as its own byte vector. */
inline std::vector<FileBytes> recordsOf (const juce::MemoryBlock& records)
{
    std::vector<FileBytes> all;
    for (int i = 0; i < (int) (records.getSize() / 400); ++i)
        all.push_back (recordAt (records, i));
    return all;
}

/** Fills the list's library with the records as a committed import does. */
inline void fill (QorFile& list, const std::vector<FileBytes>& records)
{
    list.appendRecords (block (joinedRecords (records)), 0);
    list.commitImport (false);
}

/** What a list told its listener, as "code/value" and "double". */
struct ListLog final : QorFileListener
{
    void qorFileChanged (int code, int value) override { calls.push_back (juce::String (code) + "/" + juce::String (value)); }
    void qorFileDoubleClicked (int a, int b) override { calls.push_back ("double " + juce::String (a) + "," + juce::String (b)); }

    std::vector<juce::String> calls;
};
} // namespace libtest
