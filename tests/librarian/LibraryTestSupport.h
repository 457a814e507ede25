#pragma once

#include "FileManTestSupport.h"
#include "librarian/QorFile.h"

#include <vector>

// Program records, library files and a listener log for the library list's and page's tests. The
// library files are built here byte by byte, not with the system's writer.
namespace libtest
{
using filetest::Bytes;

/** A 400-byte record of pattern bytes named `name`, of category `category`. */
inline Bytes record (int seed, const juce::String& name = {}, int category = 0)
{
    auto r = filetest::patternRecord (400, seed, name);
    r[117] = (std::uint8_t) category;
    return r;
}

/** The records back to back. */
inline Bytes joinedRecords (const std::vector<Bytes>& records)
{
    Bytes all;
    for (const auto& r : records)
        all.insert (all.end(), r.begin(), r.end());
    return all;
}

/** A library file: the 13-byte head, the records, the 13-byte tail. */
inline Bytes libraryFile (const std::vector<Bytes>& records, const char* head = "PX______Libr>",
                          const char* tail = "<PX______Libr")
{
    Bytes file (head, head + 13);
    const auto body = joinedRecords (records);
    file.insert (file.end(), body.begin(), body.end());
    file.insert (file.end(), tail, tail + 13);
    return file;
}

inline juce::MemoryBlock block (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

inline Bytes bytesOf (const juce::MemoryBlock& b)
{
    const auto* data = static_cast<const std::uint8_t*> (b.getData());
    return Bytes (data, data + b.getSize());
}

/** Record `index` of a block of records. */
inline Bytes recordAt (const juce::MemoryBlock& records, int index)
{
    const auto* data = static_cast<const std::uint8_t*> (records.getData()) + (size_t) index * 400;
    return Bytes (data, data + 400);
}

/** The records of a block, each as its own byte vector. */
inline std::vector<Bytes> recordsOf (const juce::MemoryBlock& records)
{
    std::vector<Bytes> all;
    for (int i = 0; i < (int) (records.getSize() / 400); ++i)
        all.push_back (recordAt (records, i));
    return all;
}

/** Fills the list's library with the records as a committed import does. */
inline void fill (QorFile& list, const std::vector<Bytes>& records)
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
