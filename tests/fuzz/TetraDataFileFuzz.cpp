// "data.tt4" as an instance reads it: raw bytes, or a valid image cut short and overwritten in part.
// Each input is read from a file as the instance reads it, loaded into a bank as at set-up (when
// the instance would use it), and merged as when the instance writes its changed banks over what
// another instance left there. The banks keep their sizes, the merged image is whole, holds the
// program this instance changed and keeps every other record the file holds whole.
//
// The instance's own deciding whether and what to write is left to the unit tests: a whole
// instance, or even one image written per input, is far too slow for a million inputs.

#include "FuzzSupport.h"
#include "engine/LinkTestSupport.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    namespace model = kervex::model;
    auto& link = fuzz::link();
    static const auto before = link.buildTetraDataImage();
    const auto file = getTetraDataFile (fuzz::platform().folder);

    FuzzedDataProvider provider (data, size);
    const int bank = provider.ConsumeIntegralInRange (0, model::numProgramBanks);   // the last is the combo bank
    const int changed = provider.ConsumeIntegralInRange (0, 4 * 128 - 1);
    const int other = provider.ConsumeIntegralInRange (0, 4 * 128 - 1);
    const auto written = provider.ConsumeBool() ? fuzz::damaged (before, provider)
                                                : fuzz::blockOf (provider.ConsumeRemainingBytesAsString());

    // Read back as the instance reads it.
    linktest::writeFile (file, written);
    juce::MemoryBlock content;
    fuzz::check (readExistingFile (file, content) == FileReadResult::read, "an ordinary file could not be read");
    fuzz::check (content == written, "the file read is not the file written");

    // Loaded as at set-up, where the instance uses the file.
    if ((int) content.getSize() > model::tetraDataMinimumUsableSize)
    {
        if (bank < model::numProgramBanks)
        {
            Bank_Program loaded ("fuzz");
            loaded.loadFromTetraData (bank, content);
            fuzz::check (loaded.data.size() == model::programBankBytes, "program bank size");
        }
        else
        {
            Bank_Combo loaded ("fuzz");
            loaded.loadFromTetraData (content);
            fuzz::check (loaded.data.size() == model::comboBankBytes, "combo bank size");
        }
    }

    // Merged with this instance's banks, one program changed (in a copy kept between inputs: every
    // large block allocated costs much time under the address sanitizer).
    const auto at = [] (int record) { return model::programBankOffset (record / 128) + (record % 128) * model::programRecordSize; };
    static auto ours = before;
    auto* program = static_cast<juce::uint8*> (ours.getData()) + at (changed);
    for (int i = 0; i < model::programRecordSize; ++i)
        program[i] = (juce::uint8) (program[i] + 1);

    const auto merged = mergeTetraDataFile (content, before, ours);
    const auto* bytes = static_cast<const juce::uint8*> (merged.getData());
    fuzz::check ((int) merged.getSize() == model::tetraDataSize, "the merged image is not whole");
    fuzz::check (std::memcmp (bytes + at (changed), program, (size_t) model::programRecordSize) == 0,
                 "the changed program is not in the merged image");

    const int start = at (other);
    const auto* onDisk = static_cast<const juce::uint8*> (content.getData());
    if (other != changed && start + model::programRecordSize <= (int) content.getSize())
        fuzz::check (std::memcmp (bytes + start, onDisk + start, (size_t) model::programRecordSize) == 0,
                     "a record the file holds was not kept");
    else if (other != changed)
        fuzz::check (std::memcmp (bytes + start, static_cast<const juce::uint8*> (ours.getData()) + start,
                                  (size_t) model::programRecordSize) == 0,
                     "a record the file lacks is not this instance's");

    std::memcpy (program, static_cast<const juce::uint8*> (before.getData()) + at (changed), (size_t) model::programRecordSize);
    return 0;
}
