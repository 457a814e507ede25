// The state chunk a host hands back to the processor (setStateInformation): raw bytes, a chunk the
// processor wrote with bytes after it, or such a chunk cut short and overwritten in part. Whatever
// it is, the preset slots and the edit buffer keep their sizes, and a chunk the processor then
// writes loads back unchanged.

#include "FuzzSupport.h"
#include "engine/KervexAudioProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* processor = new KervexAudioProcessor (fuzz::platform().services());
    static const auto valid = []
    {
        juce::MemoryBlock chunk;
        processor->getStateInformation (chunk);
        return chunk;
    }();

    FuzzedDataProvider provider (data, size);
    juce::MemoryBlock chunk;

    switch (provider.ConsumeIntegralInRange (0, 2))
    {
        case 0: chunk = fuzz::blockOf (provider.ConsumeRemainingBytesAsString()); break;
        case 1:
        {
            chunk = valid;
            const auto after = provider.ConsumeRemainingBytesAsString();
            chunk.append (after.data(), after.size());
            break;
        }
        default: chunk = fuzz::damaged (valid, provider); break;
    }

    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());

    auto& link = processor->midiState;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        fuzz::check (link.presetBank.slots.getSize() == 128000, "preset slots size");
        fuzz::check (link.presetBank.editBuffer.size() == 1000, "edit buffer size");
    }
    fuzz::check (juce::isPositiveAndBelow (processor->getCurrentProgram(), 128), "current program");

    juce::MemoryBlock saved, again;
    processor->getStateInformation (saved);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    processor->getStateInformation (again);
    fuzz::check (saved == again, "a chunk the processor wrote does not load back as it was");

    link.takeStateEvents();
    return 0;
}
