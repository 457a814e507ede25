#include "MidiCntrState.h"

#include "SettingsFiles.h"
#include "SharedFileLock.h"
#include "model/TetraData.h"

using namespace kervex::link;

namespace
{
/** A port name from the bytes before its marker: UTF-8 up to the first zero byte. Bytes that are
    not valid UTF-8 (names written one byte per character) are taken one character a byte. */
juce::String portNameFromBytes (const juce::uint8* bytes, int count)
{
    int length = 0;

    while (length < count && bytes[length] != 0)
        ++length;

    if (length == 0)
        return {};

    const auto* text = reinterpret_cast<const char*> (bytes);

    // JUCE keeps a valid string's bytes as they are, an overlong character too, while it writes a
    // name back at the length of its characters' shortest form; built again from its characters, a
    // name is held in that form, so it reaches the file whole.
    if (juce::CharPointer_UTF8::isValidString (text, length))
        return juce::String (juce::String::fromUTF8 (text, length).toUTF32());

    juce::String name;
    name.preallocateBytes ((size_t) length * 2);

    for (int i = 0; i < length; ++i)
        name += juce::String::charToString ((juce::juce_wchar) bytes[i]);

    return name;
}

int lastIndexOf (const juce::uint8* bytes, int count, juce::uint8 value)
{
    for (int i = count; --i >= 0;)
        if (bytes[i] == value)
            return i;

    return -1;
}
} // namespace

bool MidiCntrState::loadOrSaveSettings (bool save)
{
    const auto file = getSettingsFile (platform.appDataFolder);

    // The unreadable file may hold the user's settings; the defaults in memory never replace it.
    if (save && settingsUnreadable)
        return false;

    if (save || ! file.existsAsFile())
    {
        // Saving keeps what is in memory; only a read, or a block never filled, takes the defaults.
        if (! file.existsAsFile() && (! save || ! settingsBlock.isUsable()))
            settingsBlock = PluginSettingsBlock::makeDefault();

        // Every write, the first one that makes the file too: the other build's instance may
        // re-read, merge and write the file this moment.
        const SharedFileLock shared (file, platform.appDataFolder);

        if (! shared.isHeld())
            return false;

        if (save || ! file.existsAsFile())
        {
           #if KERVEX_CONTROL_BUILD
            if (file.existsAsFile())
                takeInstrumentOnlyBytesFromFile (file);
           #endif
            return saveDataToFile (settingsBlock.getData(), file);
        }

        // Another process made the file while this read waited for the lock: it is read as it is.
    }

    juce::MemoryBlock content;
    settingsUnreadable = readExistingFile (file, content) == FileReadResult::unreadable;
    settingsBlock.replaceWith (content);

    if (! settingsBlock.isUsable())
        settingsBlock = PluginSettingsBlock::makeDefault();

    return ! settingsUnreadable;
}

#if KERVEX_CONTROL_BUILD
void MidiCntrState::takeInstrumentOnlyBytesFromFile (const juce::File& file)
{
    // An instrument-build instance beside this one may have stored its switches or latency since
    // this instance read the file; what the file holds now is kept. A file that cannot be read or
    // is too short gives nothing, and the block keeps the bytes it was read with.
    juce::MemoryBlock content;

    if (readExistingFile (file, content) != FileReadResult::read)
        return;

    PluginSettingsBlock onDisk;
    onDisk.replaceWith (content);
    settingsBlock.takeInstrumentOnlyBytesFrom (onDisk);
}
#endif

bool MidiCntrState::loadOrSavePortSettings (bool save)
{
    while (portNames.size() < numPortNames)
        portNames.add (noPortName);

    const auto file = getPortSettingsFile (platform.appDataFolder);

    if (save || ! file.existsAsFile())
        return savePortSettings();

    const auto content = readWholeFile (file);
    const auto* bytes = static_cast<const juce::uint8*> (content.getData());
    const int size = (int) content.getSize();

    if (size <= unusablePortFileSize)
        return savePortSettings();

    const int inputEnd = lastIndexOf (bytes, size, portNameMarkers[0]);
    const int outputEnd = lastIndexOf (bytes, size, portNameMarkers[1]);

    if (inputEnd > 0 && outputEnd > 0)
    {
        portNames.set (0, portNameFromBytes (bytes, inputEnd));
        // An output marker before the input marker leaves no output name.
        portNames.set (1, portNameFromBytes (bytes + inputEnd + 1, outputEnd - inputEnd - 1));
    }

    return true;
}

bool MidiCntrState::savePortSettings()
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < numPortNames; ++i)
    {
        const auto name = i < portNames.size() ? portNames[i] : juce::String();
        out.write (name.toRawUTF8(), name.getNumBytesAsUTF8());
        out.writeByte ((char) portNameMarkers[i]);
    }

    return saveDataToFile (out.getMemoryBlock(), getPortSettingsFile (platform.appDataFolder));
}

bool MidiCntrState::saveTetraDataFile()
{
    if (! initialised || tetraDataUnreadable || comboBank == nullptr)
        return false;

    const auto file = getTetraDataFile (platform.appDataFolder);
    const auto banks = buildTetraDataImage();

    // Nothing changed here: the file keeps what it holds, another instance's banks included.
    if (banks == storedTetraData && file.existsAsFile())
        return true;

    // Read again now: another instance may have written it since this one read it. Another
    // process's instance does the same under the lock, so neither drops the other's records; a
    // lock that cannot be had leaves the file as it is.
    const SharedFileLock shared (file, platform.appDataFolder);

    if (! shared.isHeld())
        return false;

    juce::MemoryBlock onDisk;
    const auto found = readExistingFile (file, onDisk);

    if (found == FileReadResult::unreadable)
        return false;

    // This instance's changed records go into the file as it is now; every record it did not
    // change keeps what the file holds (where a cut file lacks one, this instance's stays). A file
    // too short to use has nothing worth keeping.
    const bool usable = found == FileReadResult::read && (int) onDisk.getSize() > kervex::model::tetraDataMinimumUsableSize;
    const auto image = usable ? mergeTetraDataFile (onDisk, storedTetraData, banks) : banks;

    if (! saveDataToFile (image, file))
        return false;

    // Later changes are measured against what this instance held when it wrote. Records taken
    // from the file are written only: this instance's banks keep what they hold.
    storedTetraData = banks;
    return true;
}

juce::MemoryBlock MidiCntrState::buildTetraDataImage() const
{
    if (comboBank == nullptr)
        return {};

    const Bank_Program* const banks[kervex::model::numProgramBanks] = { programBanks[0], programBanks[1],
                                                                       programBanks[2], programBanks[3] };
    // A dump from the Tetra may be stored meanwhile.
    const EditDataLock::ScopedLockType guard (dataLock);
    return ::buildTetraDataImage (banks, *comboBank, kervex::model::userDataFirstByte);
}
