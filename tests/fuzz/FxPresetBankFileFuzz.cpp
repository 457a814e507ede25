// The FX preset bank file reader of the preset bank page: any bytes, as a chosen ".fxb" file,
// through Plugin_Bank::loadPresetBankFile. A file is taken only when it holds the marker and all
// 128 slots; then the bank is the file's slots and the edit buffer stays, otherwise nothing
// changes. Short inputs are all refused, so some runs put the input over a whole file.

#include "FileManFuzzSupport.h"
#include "FuzzSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/Plugin_Bank.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* processor = new KervexAudioProcessor (fuzz::platform().services());
    static auto* page = new Plugin_Bank (*processor);
    static const auto valid = []
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        state.setSize (128026);
        return state;
    }();
    auto& chooser = filefuzz::chooserFor (".fxb");
    auto& link = processor->midiState;

    // One run in eight goes the slow way of a file near the whole size.
    FuzzedDataProvider provider (data, size);
    const auto file = provider.ConsumeIntegralInRange (0, 7) == 0 ? fuzz::damaged (valid, provider)
                                                                   : fuzz::blockOf (provider.ConsumeRemainingBytesAsString());
    chooser.write (static_cast<const std::uint8_t*> (file.getData()), file.getSize());

    juce::MemoryBlock bankBefore;
    juce::Array<juce::uint8> editBefore;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        bankBefore = link.presetBank.slots;
        editBefore = link.presetBank.editBuffer;
    }

    page->loadPresetBankFile();

    const auto* bytes = static_cast<const char*> (file.getData());
    const bool whole = file.getSize() >= 128026 && std::memcmp (bytes, "Tetra4PluginBank", 16) == 0;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        fuzz::check (link.presetBank.slots.getSize() == 128000, "preset slots size");
        fuzz::check (link.presetBank.editBuffer == editBefore, "a bank file changed the edit buffer");

        if (whole)
            fuzz::check (std::memcmp (link.presetBank.slots.getData(), bytes + 26, 128000) == 0, "the bank is not the file's");
        else
            fuzz::check (link.presetBank.slots == bankBefore, "a refused file changed the bank");
    }

    link.takeStateEvents();
    return 0;
}
