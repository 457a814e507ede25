#include "KervexAudioProcessor.h"

#include "KervexAudioProcessorEditor.h"
#include "widgets/ArialSubstitute.h"

#include <algorithm>
#include <optional>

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

/** Where the edit buffer came from: what the display, the bank browser's marked row and WRITE's
    proposed destination read. */
struct EditOrigin
{
    int mode = tetraProgramMode;
    int multiMode = 0;
    int combo = 0;
    std::array<int, link::numLayers> banks {};
    std::array<int, link::numLayers> programs {};

    /** The link's, read with `dataLock` held (it guards the layers' banks and programs), each
        number limited to what `read` takes, so that a state written always loads whole. */
    static EditOrigin of (const MidiCntrState& state)
    {
        const auto entry = [] (const juce::Array<int>& entries, int layer, int last)
        {
            return juce::jlimit (0, last, layer < entries.size() ? entries.getUnchecked (layer) : 0);
        };

        EditOrigin origin;
        origin.mode = state.mode == tetraComboMode ? tetraComboMode : tetraProgramMode;
        origin.multiMode = state.multiMode ? 1 : 0;
        origin.combo = juce::jlimit (0, link::lastSlot, state.currentCombo.load());

        for (int layer = 0; layer < link::numLayers; ++layer)
        {
            origin.banks[(size_t) layer] = entry (state.layerBank, layer, link::lastProgramBank);
            origin.programs[(size_t) layer] = entry (state.layerProgram, layer, link::lastSlot);
        }

        return origin;
    }

    /** Into the link, with `dataLock` held. */
    void applyTo (MidiCntrState& state) const
    {
        state.mode = mode;
        state.multiMode = multiMode != 0;
        state.currentCombo = combo;

        for (int layer = 0; layer < link::numLayers; ++layer)
        {
            state.layerBank.set (layer, banks[(size_t) layer]);
            state.layerProgram.set (layer, programs[(size_t) layer]);
        }
    }

    /** The numbers in their order in the trailer. */
    std::array<int, chunk::editTrailerOriginNumbers> numbers() const
    {
        std::array<int, chunk::editTrailerOriginNumbers> all {};
        all[0] = mode;
        all[1] = multiMode;
        all[2] = combo;
        std::copy (banks.begin(), banks.end(), all.begin() + 3);
        std::copy (programs.begin(), programs.end(), all.begin() + 3 + link::numLayers);
        return all;
    }

    /** The origin a trailer holds, or nothing when any number is outside what the link can hold:
        a mode other than 48 or 49, multi mode other than 0 or 1, a combo or program outside 0 to
        127, a bank outside 0 to 3. */
    static std::optional<EditOrigin> read (const juce::uint8* bytes)
    {
        const auto at = [bytes] (int n) { return juce::ByteOrder::littleEndianInt (bytes + 4 * n); };
        const auto within = [] (juce::uint32 value, int last) { return value <= (juce::uint32) last; };

        EditOrigin origin;
        const auto mode = at (0);

        if ((mode != (juce::uint32) tetraProgramMode && mode != (juce::uint32) tetraComboMode)
            || ! within (at (1), 1) || ! within (at (2), link::lastSlot))
            return std::nullopt;

        origin.mode = (int) mode;
        origin.multiMode = (int) at (1);
        origin.combo = (int) at (2);

        for (int layer = 0; layer < link::numLayers; ++layer)
        {
            const auto bank = at (3 + layer);
            const auto program = at (3 + link::numLayers + layer);

            if (! within (bank, link::lastProgramBank) || ! within (program, link::lastSlot))
                return std::nullopt;

            origin.banks[(size_t) layer] = (int) bank;
            origin.programs[(size_t) layer] = (int) program;
        }

        return origin;
    }
};

/** The values of host parameters 800 to 1058 as a state keeps them. */
using LiveValues = std::array<int, chunk::editTrailerHostValues>;

void appendEditTrailer (juce::MemoryBlock& destData, int slot, const juce::uint8* editBytes, const EditOrigin& origin,
                        const LiveValues& liveValues)
{
    // The stream appends to the block and writes its integers little-endian.
    juce::MemoryOutputStream out (destData, true);
    out.write (chunk::editTrailerMarker, (size_t) chunk::editTrailerMarkerLength);
    out.writeInt ((int) chunk::editTrailerVersion);
    out.writeInt (slot);
    out.write (editBytes, (size_t) model::presetSlotSize);

    for (const int number : origin.numbers())
        out.writeInt (number);

    for (const int value : liveValues)
        out.writeInt (value);
}

/** The edit buffer bytes of a state's trailer, its slot and (from version 3) where the edit buffer
    came from, when the trailer is one this program reads: exactly its version's size after a
    whole bank, its marker, its version, a slot of the bank and (version 3) numbers the link can
    hold. nullptr for anything else, which leaves the edit buffer, the slot and the origin as they
    are; a version 1 trailer leaves `origin` empty. */
const juce::uint8* editTrailerOf (const void* data, int sizeInBytes, int& slot, std::optional<EditOrigin>& origin)
{
    if (sizeInBytes != chunk::bankSize + chunk::editTrailerSize
        && sizeInBytes != chunk::bankSize + chunk::editTrailerSizeWithoutOrigin)
        return nullptr;

    const auto* trailer = static_cast<const juce::uint8*> (data) + chunk::bankSize;
    const auto version = sizeInBytes == chunk::bankSize + chunk::editTrailerSize ? chunk::editTrailerVersion
                                                                                  : chunk::editTrailerVersionWithoutOrigin;

    if (std::memcmp (trailer, chunk::editTrailerMarker, (size_t) chunk::editTrailerMarkerLength) != 0
        || juce::ByteOrder::littleEndianInt (trailer + chunk::editTrailerVersionOffset) != version)
        return nullptr;

    const auto storedSlot = juce::ByteOrder::littleEndianInt (trailer + chunk::editTrailerSlotOffset);

    if (storedSlot >= (juce::uint32) host::numPrograms)
        return nullptr;

    if (version == chunk::editTrailerVersion)
    {
        origin = EditOrigin::read (trailer + chunk::editTrailerOriginOffset);

        if (! origin.has_value())
            return nullptr;
    }

    slot = (int) storedSlot;
    return trailer + chunk::editTrailerEditBufferOffset;
}

/** The live host values of a trailer `editTrailerOf` took, when it is of the current version. */
std::optional<LiveValues> liveValuesOf (const void* data, int sizeInBytes)
{
    if (sizeInBytes != chunk::bankSize + chunk::editTrailerSize)
        return std::nullopt;

    const auto* values = static_cast<const juce::uint8*> (data) + chunk::bankSize + chunk::editTrailerHostValuesOffset;
    LiveValues live {};

    for (size_t i = 0; i < live.size(); ++i)
        live[i] = (int) juce::ByteOrder::littleEndianInt (values + 4 * i);

    return live;
}
} // namespace

KervexAudioProcessor::KervexAudioProcessor (const PlatformServices& services)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), false)),
      stateChangeNotice ([this] (juce::MemoryBlock& block) { takeStateWithoutHostValues (block); },
                         [this] { updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged (true)); },
                         (size_t) (chunk::bankSize + chunk::editTrailerEditBufferOffset)),
      platform (services),
      midiState (platform)
{
    {
        // Under the lock, whose release publishes the edit buffer's values to lock-free readers.
        const EditDataLock::ScopedLockType guard (midiState.dataLock);
        midiState.presetBank.fillWithDefaults();
    }
    midiState.stateChangeNotice = &stateChangeNotice;
    midiState.initialise();

    // The sender thread triggers these for the audio thread, which never posts a message itself.
    midiState.ports->addAsyncUpdater (deferredSelections);
    midiState.ports->addAsyncUpdater (pendingFlush);

    for (auto& value : hostValues)
        value = 0;
    hostValues[(size_t) link::hostVolumeIndex] = host::startVolume;
    gestureOpen.calloc ((size_t) host::numParameters);

    // Swapped with the value queue's arrays at each drain: both keep room for every host index.
    drainedValueIndices.ensureStorageAllocated (host::numParameters);
    drainedValues.ensureStorageAllocated (host::numParameters);

    // Values, ends, begins: the order the queues were registered in.
    midiState.valueQueue->addChangeListener (this);
    midiState.gestureEndQueue->addChangeListener (this);
    midiState.gestureBeginQueue->addChangeListener (this);

   #if ! KERVEX_CONTROL_BUILD
    clockBuffer.ensureSize (host::clockBufferBytes);
    positionInfo = {};
   #endif

    const bool narrow = platform.display.getUsableWidth() < editor::wideWidth;
    editorWidth = narrow ? editor::narrowWidth : editor::wideWidth;
    editorHeight = narrow ? editor::narrowHeight : editor::wideHeight;

    setLatencySamples (0);

    // A new instance's state is the one the host knows: it saves it as it is.
    stateChangeNotice.rebase();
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
    if (! juce::isPositiveAndBelow (index, host::numPrograms))
        return {};

    // Hosts ask on any thread, as they read values, and none waits for another thread's hold of
    // the sound data (a state compared, a bank received): the name as the lock last published it.
    return midiState.dataLock.names().presetName (index);
}

void KervexAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (midiState.presetOverlayShown || ! juce::isPositiveAndBelow (index, host::numPrograms))
        return;

    midiState.currentPresetSlot = index;
    {
        const EditDataLock::ScopedLockType guard (midiState.dataLock);
        setPresetNameInBank (midiState.presetBank, index, newName);
    }
    midiState.recallCurrentPreset();
}

// State -----------------------------------------------------------------------------------------

void KervexAudioProcessor::forgetWhatPrecedesARestore()
{
    ++restoreGeneration;
    pendingLayerValues.forgetAll();

    for (auto& word : pendingHostMarks)
        word.store (0, std::memory_order_release);

    // Values the edit buffer took whose NRPN has not left would send the restored bytes.
    std::fill (unsentLayerIndices.begin(), unsentLayerIndices.end(), (juce::uint64) 0);
    unsentLayerValuesWait = false;

    // Host values the link queued for the host (a program loaded, an edit from the Tetra) describe
    // the sound being replaced.
    midiState.valueQueue->takeValues (drainedValueIndices, drainedValues);
}

void KervexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.append (chunk::bankMarker, (size_t) chunk::bankMarkerLength);
    destData.append (chunk::version, (size_t) chunk::versionLength);

    // The room is made before the lock is taken, so only the copy happens under it.
    const auto bankOffset = destData.getSize();
    destData.setSize (bankOffset + (size_t) model::presetSlotsBytes);

    juce::uint8 editBytes[model::presetSlotSize] = {};
    EditOrigin origin;
    {
        const EditDataLock::ScopedLockType guard (midiState.dataLock);
        destData.copyFrom (midiState.presetBank.slots.getData(), (int) bankOffset,
                           juce::jmin (midiState.presetBank.slots.getSize(), (size_t) model::presetSlotsBytes));
        copyEditBufferAsSlot (midiState.presetBank, editBytes);
        origin = EditOrigin::of (midiState);

        // Layer values the audio thread set that the edit buffer has not taken yet belong to the
        // sound. Read under the lock, which every taker holds: a value is then either in the copy
        // or still waiting, never on its way between the two.
        pendingLayerValues.forEach ([&editBytes] (int index, int value)
        {
            if (index < model::presetSlotSize)
                editBytes[index] = (juce::uint8) value;
        });
    }

    LiveValues live {};
    for (size_t i = 0; i < live.size(); ++i)
        live[i] = hostValues[(size_t) link::hostProgramIndex + i].load();

    appendEditTrailer (destData, midiState.currentPresetSlot, editBytes, origin, live);
}

void KervexAudioProcessor::takeStateWithoutHostValues (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
    const auto liveValues = (size_t) (chunk::bankSize + chunk::editTrailerHostValuesOffset);

    if (destData.getSize() > liveValues)
        destData.setSize (liveValues);
}

void KervexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The host knows the state it restores: nothing of the restore is told.
    stateChangeNotice.rebaseAfter ([&] { restoreState (data, sizeInBytes); });
}

void KervexAudioProcessor::loadStateAsAChange (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
    midiState.stateMayHaveChanged();
}

void KervexAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    if (! startsWith (data, sizeInBytes, chunk::bankMarker, chunk::bankMarkerLength)
        || sizeInBytes < chunk::bankHeaderSize)
        return;

    // Only whole slots are restored: a cut chunk replaces the slots it holds completely.
    const int slotsPresent = (sizeInBytes - chunk::bankHeaderSize) / model::presetSlotSize;
    const int slotsToCopy = juce::jmin (slotsPresent, host::numPrograms);

    int slot = 0;
    std::optional<EditOrigin> origin;
    const auto* editBytes = editTrailerOf (data, sizeInBytes, slot, origin);

    {
        // What was set or queued before the restore is older than the restored sound: it is
        // dropped, so nothing of it lands after this returns. A drain under way ends first, a
        // program choice being loaded ends first (one made before and not yet loaded is then
        // dropped), and no thread acts on values meanwhile.
        const juce::ScopedLock drainGuard (drainLock);

        if (! selectionOrder.lock.tryEnter())
        {
            if (selectionOrder.restoreWaits)
                selectionOrder.restoreWaits();

            selectionOrder.lock.enter();
        }

        const juce::ScopeGuard leaveOrder { [this] { selectionOrder.lock.exit(); } };
        const juce::ScopedLock applyGuard (applyLock);
        forgetWhatPrecedesARestore();

        {
            const EditDataLock::ScopedLockType guard (midiState.dataLock);
            midiState.presetBank.slots.copyFrom (static_cast<const char*> (data) + chunk::bankHeaderSize, 0,
                                                 (size_t) (slotsToCopy * model::presetSlotSize));
            midiState.presetBank.slotsWritten();

            if (editBytes == nullptr)
                return;

            // The slot and the sound being edited come back as saved, without loading the slot:
            // the edit buffer may hold changes the slot does not.
            midiState.currentPresetSlot = slot;
            auto& buffer = midiState.presetBank.editBuffer;

            if (buffer.size() < model::presetSlotSize)
                buffer.insertMultiple (buffer.size(), 0, model::presetSlotSize - buffer.size());

            std::memcpy (buffer.getRawDataPointer(), editBytes, (size_t) model::presetSlotSize);

            // The display, the bank browser and WRITE name the slot the sound came from again.
            if (origin.has_value())
                origin->applyTo (midiState);
        }

        // The live controls read as the host saved them (each within its parameter's range);
        // like the sound, they are not sent.
        if (const auto live = liveValuesOf (data, sizeInBytes))
            for (size_t i = 0; i < live->size(); ++i)
            {
                const int index = link::hostProgramIndex + (int) i;
                hostValues[(size_t) index] = juce::jlimit (0, (int) hostScale (index), (*live)[i]);
            }
    }

    // As when a preset is recalled, the window and the host parameters show the sound; nothing is
    // sent to the Tetra.
    midiState.postEvent (StateEventType::editBufferLoaded);
}

void KervexAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::uint8 slotBytes[model::presetSlotSize] = {};
    {
        const EditDataLock::ScopedLockType guard (midiState.dataLock);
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
        const EditDataLock::ScopedLockType guard (midiState.dataLock);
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

    const EditDataLock::ScopedLockType guard (midiState.dataLock);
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
