/*
 * Tests how MidiCntrState picks its latency delay from delayMode, sampleRateCode and
 * sampleRateDelays, and how sampleRateClassFor turns a host sample rate into a rate class. The
 * last test ties the two together by feeding a class computed from a real rate into a preset mode.
 */
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

TEST (MidiCntrState, LatencyDelayFollowsModeAndSampleRateClass)
{
    const juce::Array<int> seven { 10, 20, 30, 40, 50, 60, 70 };
    const juce::Array<int> six { 10, 20, 30, 40, 50, 60 };
    const juce::Array<int> three { 10, 20, 30 };

    struct Case
    {
        const char* what;
        int mode;
        int rateClass;
        juce::Array<int> delays;
        int expectedMs;
    };

    // Modes up to 99, negative ones included, index the stored delays by class, giving 0 when that
    // class is not stored. Mode 400 takes the seventh stored value, so six values give 0. Modes
    // 401 to 403 ignore the stored delays: SMALL at class 5 gives 20 with none stored. A preset
    // class outside 0 to 5, or any other mode, gives 0.
    const Case cases[] = {
        { "per class: the class's delay", 0, 2, seven, 30 },
        { "per class up to 99", 99, 5, seven, 60 },
        { "per class below 0", -7, 1, seven, 20 },
        { "per class, class not stored", 0, 4, three, 0 },
        { "per class, nothing stored", 0, 0, {}, 0 },
        { "USER: the seventh value", 400, 3, seven, 70 },
        { "USER with six values", 400, 3, six, 0 },
        { "SMALL at class 0", 401, 0, seven, 66 },
        { "SMALL at class 3 (96000 Hz)", 401, 3, seven, 32 },
        { "SMALL at class 5", 401, 5, {}, 20 },
        { "MEDIUM at class 1", 402, 1, seven, 64 },
        { "MEDIUM at class 3", 402, 3, seven, 31 },
        { "MEDIUM at class 4", 402, 4, seven, 23 },
        { "LARGE at class 0", 403, 0, seven, 138 },
        { "LARGE at class 2", 403, 2, seven, 70 },
        { "LARGE at class 5", 403, 5, seven, 40 },
        { "preset at a class past 5", 401, 6, seven, 0 },
        { "preset at a class below 0", 403, -1, seven, 0 },
        { "mode 100", 100, 1, seven, 0 },
        { "mode 250", 250, 1, seven, 0 },
        { "mode 399", 399, 1, seven, 0 },
        { "mode 404", 404, 1, seven, 0 },
        { "mode 1000", 1000, 1, seven, 0 },
    };

    TestPlatform platform;
    // One link serves every case, so each case sets all three inputs before asking.
    auto link = linktest::makeLink (platform);

    for (const auto& c : cases)
    {
        link->delayMode = c.mode;
        link->sampleRateCode = c.rateClass;
        link->sampleRateDelays = c.delays;
        EXPECT_EQ (link->latencyDelay(), c.expectedMs) << c.what;
    }
}

TEST (MidiCntrState, SampleRateClassOfWholeHertz)
{
    struct Case
    {
        double rate;
        int rateClass;
    };

    // The fraction is dropped before matching: 47999.99 is class 0, 48000.7 is class 1, and 48001
    // falls back to 0. Rates that are not listed, as well as zero, negative, NaN and infinite
    // rates, all give 0.
    const Case cases[] = {
        { 44100.0, 0 }, { 47999.0, 0 }, { 47999.99, 0 }, { 48000.0, 1 }, { 48000.7, 1 }, { 48001.0, 0 },
        { 88200.0, 2 }, { 88200.5, 2 }, { 96000.0, 3 }, { 176400.0, 4 }, { 192000.0, 5 }, { 192000.9, 5 },
        { 192001.0, 0 }, { 32000.0, 0 }, { 384000.0, 0 }, { 0.0, 0 }, { -48000.0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 }, { std::numeric_limits<double>::infinity(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiCntrState::sampleRateClassFor (c.rate), c.rateClass) << c.rate;
}

TEST (MidiCntrState, PresetDelayAtAHostRate)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    link->delayMode = 401;
    // 96000 Hz is class 3, which gives SMALL 32; 44100 Hz is class 0, which gives 66, matching the
    // table rows above.
    link->sampleRateCode = MidiCntrState::sampleRateClassFor (96000.0);
    EXPECT_EQ (link->latencyDelay(), 32);

    link->sampleRateCode = MidiCntrState::sampleRateClassFor (44100.0);
    EXPECT_EQ (link->latencyDelay(), 66);
}
