// The settings file "T4_plugsts.dat" as an instance reads it: raw bytes, or a valid block with
// latency settings cut short and overwritten in part. The instance reads it, takes the latency
// settings from it as it does at set-up, and writes it back. One instance reads every input (a
// whole instance per input is far too slow for a million of them).

#include "FuzzSupport.h"
#include "engine/LinkTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto* link = &fuzz::link();
    const auto file = getSettingsFile (fuzz::platform().folder);
    static const auto valid = []
    {
        auto block = PluginSettingsBlock::makeDefault();
        block.ensureLatencySettings();
        return block.getData();
    }();

    FuzzedDataProvider provider (data, size);
    const auto content = provider.ConsumeBool() ? fuzz::damaged (valid, provider)
                                                : fuzz::blockOf (provider.ConsumeRemainingBytesAsString());
    linktest::writeFile (file, content);

    fuzz::check (link->loadOrSaveSettings (false), "an ordinary file could not be read");
    fuzz::check (link->settingsBlock.isUsable(), "settings block too short");
    fuzz::check (content.getSize() < PluginSettingsBlock::minimumSize || link->settingsBlock.getData() == content,
                 "a usable file is not taken whole");

    // The latency settings as set-up takes them; every delay a send would use stays in range.
    auto block = link->settingsBlock;
    block.ensureLatencySettings();
    const auto delays = block.latencyDelays();
    {
        const juce::ScopedLock guard (link->latencyLock);
        link->sampleRateDelays = delays;
    }

    for (const int mode : { (int) block.latencyMode(), 0, 99, 400, 401, 402, 403 })
    {
        link->delayMode = mode;

        for (int rateClass = 0; rateClass < 6; ++rateClass)
        {
            link->sampleRateCode = rateClass;
            const int delay = link->latencyDelay();
            fuzz::check (delay >= 0 && delay <= PluginSettingsBlock::maximumDelayMs, "delay outside the panel's range");
        }
    }

    fuzz::check (link->loadOrSaveSettings (true), "the block is not written back");
    fuzz::check (linktest::fileBytes (file) == link->settingsBlock.getData(), "the file written is not the block");
    return 0;
}
