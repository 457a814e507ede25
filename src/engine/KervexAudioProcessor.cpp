#include "KervexAudioProcessor.h"

#include "KervexAudioProcessorEditor.h"
#include "widgets/ArialSubstitute.h"

namespace
{
using namespace kervex;

bool startsWith (const void* data, int size, const char* marker, int markerLength)
{
    return data != nullptr && size >= markerLength && std::memcmp (data, marker, (size_t) markerLength) == 0;
}

/** The edit buffer as one preset slot: its first 1000 bytes, zeros past its end. */
void copyEditBufferAsSlot (const VirBank& bank, juce::uint8* slot)
{
    for (int i = 0; i < model::presetSlotSize; ++i)
        slot[i] = i < bank.editBuffer.size() ? bank.editBuffer.getUnchecked (i) : 0;
}

void appendEditTrailer (juce::MemoryBlock& destData, int slot, const juce::uint8* editBytes)
{
    // The stream appends to the block and writes its integers little-endian.
    juce::MemoryOutputStream out (destData, true);
    out.write (chunk::editTrailerMarker, (size_t) chunk::editTrailerMarkerLength);
    out.writeInt ((int) chunk::editTrailerVersion);
    out.writeInt (slot);
    out.write (editBytes, (size_t) model::presetSlotSize);
}

/** The edit buffer bytes of a state's trailer, and its slot, when the trailer is one of this
    version: exactly its size after a whole bank, its marker, its version and a slot of the bank.
    nullptr for anything else, which leaves the edit buffer and the slot as they are. */
const juce::uint8* editTrailerOf (const void* data, int sizeInBytes, int& slot)
{
    if (sizeInBytes != chunk::bankSize + chunk::editTrailerSize)
        return nullptr;

    const auto* trailer = static_cast<const juce::uint8*> (data) + chunk::bankSize;

    if (std::memcmp (trailer, chunk::editTrailerMarker, (size_t) chunk::editTrailerMarkerLength) != 0
        || juce::ByteOrder::littleEndianInt (trailer + chunk::editTrailerVersionOffset) != chunk::editTrailerVersion)
        return nullptr;

    const auto storedSlot = juce::ByteOrder::littleEndianInt (trailer + chunk::editTrailerSlotOffset);

    if (storedSlot >= (juce::uint32) host::numPrograms)
        return nullptr;

    slot = (int) storedSlot;
    return trailer + chunk::editTrailerEditBufferOffset;
}
} // namespace

KervexAudioProcessor::KervexAudioProcessor (const PlatformServices& services)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), false)),
      platform (services),
      midiState (platform)
{
    midiState.presetBank.fillWithDefaults();
    midiState.initialise();

    for (auto& value : hostValues)
        value = 0;
    hostValues[(size_t) link::hostVolumeIndex] = host::startVolume;
    gestureOpen.calloc ((size_t) host::numParameters);

    // Values, ends, begins: the order the queues were registered in.
    midiState.valueQueue->addChangeListener (this);
    midiState.gestureEndQueue->addChangeListener (this);
    midiState.gestureBeginQueue->addChangeListener (this);

   #if ! KERVEX_CONTROL_BUILD
    clockBuffer.ensureSize (host::clockBufferBytes);
    forwardBuffer.ensureSize (host::forwardBufferBytes);
    positionInfo = {};
   #endif

    const bool narrow = platform.display.getUsableWidth() < editor::wideWidth;
    editorWidth = narrow ? editor::narrowWidth : editor::wideWidth;
    editorHeight = narrow ? editor::narrowHeight : editor::wideHeight;

    setLatencySamples (0);
}

// The queues die with the MIDI link; nothing is sent to this processor after that.
KervexAudioProcessor::~KervexAudioProcessor() = default;

const juce::String KervexAudioProcessor::getName() const
{
    return processorName;
}

bool KervexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto stereoOrOff = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::stereo() || set.isDisabled();
    };
    return stereoOrOff (in) && stereoOrOff (out);
}

juce::AudioProcessorEditor* KervexAudioProcessor::createEditor()
{
    // From the first editor on, whole programs and combos only load the edit buffer.
    midiState.editorOpened = true;
    return new KervexAudioProcessorEditor (*this);
}

// Programs --------------------------------------------------------------------------------------

int KervexAudioProcessor::getNumPrograms()
{
    return host::numPrograms;
}

int KervexAudioProcessor::getCurrentProgram()
{
    return midiState.currentPresetSlot;
}

void KervexAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, host::numPrograms))
        return;

    midiState.currentPresetSlot = index;

    // While the window offers its slot overlay, the slot is only chosen, not loaded.
    if (midiState.presetOverlayShown)
        midiState.postEvent (StateEventType::presetChanged);
    else
        midiState.recallCurrentPreset();
}

const juce::String KervexAudioProcessor::getProgramName (int index)
{
    const juce::ScopedLock guard (midiState.dataLock);
    return presetNameInBank (midiState.presetBank, index);
}

void KervexAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (midiState.presetOverlayShown || ! juce::isPositiveAndBelow (index, host::numPrograms))
        return;

    midiState.currentPresetSlot = index;
    {
        const juce::ScopedLock guard (midiState.dataLock);
        setPresetNameInBank (midiState.presetBank, index, newName);
    }
    midiState.recallCurrentPreset();
}

// State -----------------------------------------------------------------------------------------

void KervexAudioProcessor::forgetWhatPrecedesARestore()
{
    ++restoreGeneration;
    pendingLayerValues.forgetAll();

    // Host values the link queued for the host (a program loaded, an edit from the Tetra) describe
    // the sound being replaced.
    juce::Array<int> indices;
    juce::Array<float> values;
    midiState.valueQueue->takeValues (indices, values);
}

void KervexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.append (chunk::bankMarker, (size_t) chunk::bankMarkerLength);
    destData.append (chunk::version, (size_t) chunk::versionLength);

    // The room is made before the lock is taken, so only the copy happens under it.
    const auto bankOffset = destData.getSize();
    destData.setSize (bankOffset + (size_t) model::presetSlotsBytes);

    juce::uint8 editBytes[model::presetSlotSize] = {};
    {
        const juce::ScopedLock guard (midiState.dataLock);
        destData.copyFrom (midiState.presetBank.slots.getData(), (int) bankOffset,
                           juce::jmin (midiState.presetBank.slots.getSize(), (size_t) model::presetSlotsBytes));
        copyEditBufferAsSlot (midiState.presetBank, editBytes);
    }

    // Layer values the audio thread set that the edit buffer has not taken yet belong to the sound.
    for (int index = 0; index < link::numLayerHostParameters && index < model::presetSlotSize; ++index)
        if (const int pending = pendingLayerValues.get (index); pending >= 0)
            editBytes[index] = (juce::uint8) pending;

    appendEditTrailer (destData, midiState.currentPresetSlot, editBytes);
}

void KervexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! startsWith (data, sizeInBytes, chunk::bankMarker, chunk::bankMarkerLength)
        || sizeInBytes < chunk::bankHeaderSize)
        return;

    // Only whole slots are restored: a cut chunk replaces the slots it holds completely.
    const int slotsPresent = (sizeInBytes - chunk::bankHeaderSize) / model::presetSlotSize;
    const int slotsToCopy = juce::jmin (slotsPresent, host::numPrograms);

    int slot = 0;
    const auto* editBytes = editTrailerOf (data, sizeInBytes, slot);

    // What was set or queued before the restore is older than the restored sound: it is dropped,
    // so nothing of it lands after this returns.
    forgetWhatPrecedesARestore();

    {
        const juce::ScopedLock guard (midiState.dataLock);
        midiState.presetBank.slots.copyFrom (static_cast<const char*> (data) + chunk::bankHeaderSize, 0,
                                             (size_t) (slotsToCopy * model::presetSlotSize));

        if (editBytes == nullptr)
            return;

        // The slot and the sound being edited come back as saved, without loading the slot: the
        // edit buffer may hold changes the slot does not.
        midiState.currentPresetSlot = slot;
        auto& buffer = midiState.presetBank.editBuffer;

        if (buffer.size() < model::presetSlotSize)
            buffer.insertMultiple (buffer.size(), 0, model::presetSlotSize - buffer.size());

        std::memcpy (buffer.getRawDataPointer(), editBytes, (size_t) model::presetSlotSize);
    }

    // As when a preset is recalled, the window and the host parameters show the sound; nothing is
    // sent to the Tetra.
    midiState.postEvent (StateEventType::editBufferLoaded);
}

void KervexAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::uint8 slotBytes[model::presetSlotSize] = {};
    {
        const juce::ScopedLock guard (midiState.dataLock);
        auto& bank = midiState.presetBank;
        auto* slot = bank.slot (midiState.currentPresetSlot);

        if (slot == nullptr)
            return;

        copyEditBufferAsSlot (bank, slot);
        std::memcpy (slotBytes, slot, sizeof (slotBytes));
    }

    destData.append (chunk::slotMarker, (size_t) chunk::slotMarkerLength);
    destData.append (chunk::version, (size_t) chunk::versionLength);
    destData.append (slotBytes, sizeof (slotBytes));
}

void KervexAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    // A state without a whole slot is ignored.
    if (! startsWith (data, sizeInBytes, chunk::slotMarker, chunk::slotMarkerLength)
        || sizeInBytes < chunk::slotHeaderSize + model::presetSlotSize)
        return;

    {
        const juce::ScopedLock guard (midiState.dataLock);
        auto* slot = midiState.presetBank.slot (midiState.currentPresetSlot);

        if (slot == nullptr)
            return;

        std::memcpy (slot, static_cast<const juce::uint8*> (data) + chunk::slotHeaderSize, (size_t) model::presetSlotSize);
    }

    // Loads the slot into the edit buffer too.
    midiState.recallCurrentPreset();
}

// Clipboard -------------------------------------------------------------------------------------

void KervexAudioProcessor::copyProgram()
{
    juce::uint8 record[model::presetSlotSize] = {};

    const juce::ScopedLock guard (midiState.dataLock);
    copyEditBufferAsSlot (midiState.presetBank, record);
    setClipboard (midiState.presetBank, record, model::presetSlotSize);
}

void KervexAudioProcessor::copyCombo()
{
    copyProgram();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KervexAudioProcessor();
}
