#include "SettingsFiles.h"

#include "MidiLinkConstants.h"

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

    if (! path.loadFileAsData (content))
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
