/*
 * Tests the plugin processor through a test platform. A block of audio must come back unchanged.
 * The editor size must follow the display's usable width. The processor must report its name, MIDI
 * flags and channel names, and its buses must stay off until enabled. layeredToHostIndex must fold
 * layered voice numbers back to host indices.
 */
#include "engine/KervexAudioProcessor.h"
#include "engine/LayeredIndex.h"
#include "engine/LegacyHostCalls.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

TEST (KervexAudioProcessor, PassesAudioThroughUnchanged)
{
    TestPlatform platform;
    KervexAudioProcessor processor (platform.services());
    // The buses start inactive with no channels, so they are enabled before preparing; otherwise
    // there would be no channels to pass through.
    processor.enableAllBuses();
    processor.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (channel, i, 0.01f * (float) (i - 32) * (channel == 0 ? 1.0f : -1.0f));

    juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // Exact float equality: pass-through must be bit for bit, with no tolerance.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (channel, i), original.getSample (channel, i));
}

TEST (KervexAudioProcessor, SizesTheEditorFromTheDisplayWidth)
{
    struct Case { int displayWidth, width, height; };
    // The cases bracket the threshold. Widths up to 1147, including 0, expect 975 by 596; 1148 and
    // wider expect 1148 by 702.
    for (auto c : { Case { 0, 975, 596 }, Case { 1147, 975, 596 }, Case { 1148, 1148, 702 }, Case { 2560, 1148, 702 } })
    {
        TestPlatform platform;
        platform.display.usableWidth = c.displayWidth;
        KervexAudioProcessor processor (platform.services());
        EXPECT_EQ (processor.editorWidth, c.width) << "display " << c.displayWidth;
        EXPECT_EQ (processor.editorHeight, c.height) << "display " << c.displayWidth;
    }
}

TEST (KervexAudioProcessor, AnswersWithItsOwnName)
{
    TestPlatform platform;
    KervexAudioProcessor processor (platform.services());
    EXPECT_EQ (processor.getName(), "Virar OZI");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_EQ (legacyHost::inputChannelName (processor, 0), "1");
    EXPECT_EQ (legacyHost::outputChannelName (processor, 1), "2");

    // The stereo buses start inactive; the host switches them on.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_TRUE (processor.enableAllBuses());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (LayeredIndex, FoldsVoiceNumbersBackToHostIndices)
{
    struct Case { int layered, host; };
    // Below 512, from 1536 up, and at -1, the index is unchanged. Each 256-wide band from 512 to
    // 1535 is shifted down: 512 to 767 by 512 (767 becomes 255), 768 to 1023 by 568 (818 becomes
    // 250), 1024 to 1279 by 624, and 1280 to 1535 by 680 (1535 becomes 855).
    for (auto c : { Case { 0, 0 }, Case { 199, 199 }, Case { 210, 210 }, Case { 511, 511 }, Case { 512, 0 },
                    Case { 767, 255 }, Case { 768, 200 }, Case { 818, 250 }, Case { 1023, 455 },
                    Case { 1024, 400 }, Case { 1279, 655 }, Case { 1280, 600 }, Case { 1535, 855 },
                    Case { 1536, 1536 }, Case { -1, -1 } })
        EXPECT_EQ (layeredToHostIndex (c.layered), c.host) << c.layered;
}
