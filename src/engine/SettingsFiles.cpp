#include "SettingsFiles.h"

#include "MidiLinkConstants.h"
#include "model/ModelConstants.h"

#include <cstring>
#include <limits>

using namespace kervex::link;

juce::File getSettingsFolder (const AppDataFolder& appData)
{
    return appData.getFolder().getChildFile (settingsFolderName);
}

juce::File getSettingsFile (const AppDataFolder& appData)
{
    return getSettingsFolder (appData).getChildFile (settingsFileName);
}

juce::File getPortSettingsFile (const AppDataFolder& appData)
{
    return getSettingsFolder (appData).getChildFile (portFileName);
}

juce::File getTetraDataFile (const AppDataFolder& appData)
{
    return getSettingsFolder (appData).getChildFile (tetraDataFileName);
}

juce::File getLockFolder (const AppDataFolder& appData)
{
    return getSettingsFolder (appData).getChildFile (lockFolderName);
}

juce::MemoryBlock readWholeFile (const juce::File& path)
{
    juce::MemoryBlock block;
    readExistingFile (path, block);
    return block;
}

FileReadResult readExistingFile (const juce::File& path, juce::MemoryBlock& content)
{
    content.reset();

    if (! path.existsAsFile())
        return FileReadResult::missing;

    // What the opened file holds, to its end. Another process saves a shared file by renaming a
    // new one over it, and may do so between the open and the look at the size, which is the
    // path's: the size only sets the room made first, and the file opened, old or new, is read
    // whole. Only a read error makes it unreadable.
    juce::FileInputStream in (path);

    // Removed between the look and the open (another process emptied it): as if never there.
    if (! in.openedOk())
        return path.existsAsFile() ? FileReadResult::unreadable : FileReadResult::missing;

    const auto size = in.getTotalLength();

    if (size < 0 || size > std::numeric_limits<int>::max())
        return FileReadResult::unreadable;

    {
        // OutputStream's own copy reads to the stream's end; MemoryOutputStream's stops at the
        // path's size. The block is trimmed to what was read as the stream ends.
        juce::MemoryOutputStream out (content, false);
        out.preallocate ((size_t) size);
        out.OutputStream::writeFromInputStream (in, -1);
    }

    if (in.getStatus().failed())
    {
        content.reset();
        return FileReadResult::unreadable;
    }

    return FileReadResult::read;
}

bool saveDataToFile (const juce::MemoryBlock& block, const juce::File& path)
{
    if (path == juce::File() || path.isDirectory())
        return false;

    if (! path.getParentDirectory().createDirectory().wasOk())
        return false;

    // The target is replaced only once the new content is wholly on disk, so a failed or
    // interrupted write never costs the user the previous file.
    juce::TemporaryFile temporary (path);

    {
        juce::FileOutputStream out (temporary.getFile(), (size_t) fileWriteBufferSize);

        if (out.failedToOpen())
            return false;

        if (block.getSize() > 0 && ! out.write (block.getData(), block.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

juce::MemoryBlock mergeTetraDataFile (const juce::MemoryBlock& file, const juce::MemoryBlock& before, const juce::MemoryBlock& ours)
{
    namespace model = kervex::model;
    auto image = ours;

    if ((int) before.getSize() != model::tetraDataSize || (int) ours.getSize() != model::tetraDataSize)
        return image;

    auto* out = static_cast<juce::uint8*> (image.getData());
    const auto* was = static_cast<const juce::uint8*> (before.getData());
    const auto* onDisk = static_cast<const juce::uint8*> (file.getData());
    const auto fileSize = (int) file.getSize();

    const auto takeUnchanged = [&] (int start, int recordSize)
    {
        for (int slot = 0; slot < model::slotsPerBank; ++slot)
        {
            const int at = start + slot * recordSize;

            if (at + recordSize <= fileSize && std::memcmp (was + at, out + at, (size_t) recordSize) == 0)
                std::memcpy (out + at, onDisk + at, (size_t) recordSize);
        }
    };

    for (int n = 0; n < model::numProgramBanks; ++n)
        takeUnchanged (model::programBankOffset (n), model::programRecordSize);

    takeUnchanged (model::comboBankOffset, model::comboRecordSize);
    return image;
}
