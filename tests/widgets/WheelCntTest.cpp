/*
 * Tests the pitch and mod wheel control against a link whose MIDI output is a simulated Tetra.
 * Each test builds a WheelCnt on the fixture's link and moves it by press and drag, release, mouse
 * wheel or setWheelValue. After each step it drains the host values the link collected and the
 * MIDI bytes that were sent, so every check sees only that step's output. A true third constructor
 * argument gives the pitch wheel, and false gives the mod wheel.
 */
#include "engine/TrafficTestSupport.h"
#include "support/SimulatedTetra.h"
#include "widgets/WheelCnt.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using traffic::Bytes;
using traffic::HostValue;

/** A link whose output port is the simulated Tetra's, as a saved port choice reopens it. */
struct WheelFixture
{
    // The port choice is saved before makeLink so that the new link finds it; the pitch test
    // checks that the Tetra output is then open.
    WheelFixture()
    {
        MidiCntrState previous (platform.services());
        previous.portNames = { "NONE", "Tetra", "NONE" };
        previous.savePortSettings();
        link = linktest::makeLink (platform);
    }

    /** What the wheel posted into the value queue since the last call. */
    std::vector<HostValue> hostValues() { return traffic::takeValues (*link); }

    // Declared before tetra and link, which are both built from it; members are built in this
    // order and destroyed in reverse.
    TestPlatform platform;
    SimulatedTetra tetra { platform.midi, platform.clock };
    std::unique_ptr<MidiCntrState> link;
};

void expectHostValues (const std::vector<HostValue>& actual, const std::vector<HostValue>& expected)
{
    // On a size mismatch ASSERT_EQ returns from this helper, so entries are compared only when the
    // counts match.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ (actual[i].index, expected[i].index) << "entry " << i;
        EXPECT_FLOAT_EQ (actual[i].value, expected[i].value) << "entry " << i;
    }
}

constexpr int pitchBendIndex = 1057;
constexpr int modWheelIndex = 802;
} // namespace

TEST (WheelCnt, StartsAtItsInitialValueLimitedToTheRange)
{
    WheelFixture f;
    // Pairs of initial value and expected frame. The frames fit the value limited to 0..127, times
    // 34 / 127, rounded down: for example, 100 gives 26.8, so 26.
    const std::pair<int, int> cases[] { { 64, 17 }, { 0, 0 }, { 127, 34 }, { -20, 0 }, { 300, 34 }, { 100, 26 } };
    for (const auto& [initial, frame] : cases)
    {
        WheelCnt wheel (*f.link, initial, true);
        EXPECT_FLOAT_EQ (wheel.value, (float) juce::jlimit (0, 127, initial)) << "initial " << initial;
        EXPECT_EQ (wheel.frame, frame) << "initial " << initial;
    }
    EXPECT_TRUE (f.hostValues().empty());
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_TRUE (traffic::takeSent (f.platform.midi).empty());
}

TEST (WheelCnt, ThePitchWheelDraggedToTheTopBendsFullyAndSpringsBackToTheCentre)
{
    WheelFixture f;
    ASSERT_TRUE (f.platform.midi.isOutputOpen ("Tetra"));
    f.link->baseChannel = 3;
    f.link->keyboardChannel = 7;
    WheelCnt wheel (*f.link, 64, true);

    // Pressing at 60 and dragging to -200 is 260 px up, far past the 63 steps to the top, so the
    // value clamps at 127.
    wheel.pressAt (60);
    wheel.dragTo (-200);
    EXPECT_FLOAT_EQ (wheel.value, 127.0f);
    EXPECT_EQ (wheel.frame, 34);
    // 127 * 128 = 16256 is the bend value; the host receives it divided by 16363.
    expectHostValues (f.hostValues(), { { pitchBendIndex, 16256.0f / 16363.0f } });
    EXPECT_NEAR (16256.0f / 16363.0f, 0.9935f, 0.0001f);
    // Pitch bend on the base channel (the keyboard channel is only the mod wheel's): 16256 = 0x3F80.
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    // 0xE2 is pitch bend on channel 3; the data bytes are the low seven bits, 0, then the high
    // seven bits, 0x7F.
    EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { 0xE2, 0x00, 0x7F } }));

    wheel.dragTo (-250);
    EXPECT_TRUE (f.hostValues().empty()) << "already at the top";
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_TRUE (traffic::takeSent (f.platform.midi).empty());

    // Release returns the pitch wheel to 64, so 64 * 128 = 8192, sent as 0x00, 0x40.
    wheel.releaseAt();
    EXPECT_FLOAT_EQ (wheel.value, 64.0f);
    expectHostValues (f.hostValues(), { { pitchBendIndex, 8192.0f / 16363.0f } });
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { 0xE2, 0x00, 0x40 } }));
}

TEST (WheelCnt, ADragMovesOneStepPerPixelFromThePressPosition)
{
    WheelFixture f;
    WheelCnt wheel (*f.link, 64, true);

    wheel.pressAt (50);
    wheel.dragTo (50);
    EXPECT_TRUE (f.hostValues().empty()) << "no movement, nothing sent";

    // Steps count from the press point, and moving up raises the value: 47 is 3 px above 50,
    // giving 67; 60 is 10 px below it, giving 54.
    wheel.dragTo (47);
    wheel.dragTo (60);
    EXPECT_FLOAT_EQ (wheel.value, 54.0f);
    expectHostValues (f.hostValues(), { { pitchBendIndex, 67 * 128 / 16363.0f }, { pitchBendIndex, 54 * 128 / 16363.0f } });
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    // The link's unset base channel yields status 0xE0; the high bytes 0x43 and 0x36 are 67 and
    // 54.
    EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { 0xE0, 0x00, 0x43 }, { 0xE0, 0x00, 0x36 } }));

    // 500 is 450 px below the press point, so the value clamps at 0.
    wheel.dragTo (500);
    EXPECT_FLOAT_EQ (wheel.value, 0.0f);
    expectHostValues (f.hostValues(), { { pitchBendIndex, 0.0f } });
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { 0xE0, 0x00, 0x00 } }));
}

TEST (WheelCnt, TheModWheelSendsControllerOneOnTheKeyboardChannelOrElseTheBaseChannel)
{
    struct Case
    {
        int keyboardChannel;
        int baseChannel;
        int status;
    };
    // Each case is keyboard channel, base channel and expected status. A keyboard channel of 0
    // falls back to the base channel, so (0, 4) gives 0xB3, while (5, 4) uses channel 5 and gives
    // 0xB4.
    const Case cases[] { { 0, 1, 0xB0 }, { 0, 4, 0xB3 }, { 5, 4, 0xB4 }, { 16, 1, 0xBF } };

    for (const auto& c : cases)
    {
        // A fresh fixture per case keeps the queues of earlier cases out of the checks.
        WheelFixture f;
        f.link->keyboardChannel = c.keyboardChannel;
        f.link->baseChannel = c.baseChannel;
        WheelCnt wheel (*f.link, 0, false);

        wheel.pressAt (100);
        wheel.dragTo (0);
        EXPECT_FLOAT_EQ (wheel.value, 100.0f);
        expectHostValues (f.hostValues(), { { modWheelIndex, 100.0f / 127.0f } });
        EXPECT_TRUE (f.platform.midi.waitUntilIdle());
        EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { c.status, 0x01, 100 } })) << "keyboard channel " << c.keyboardChannel;

        // Unlike the pitch wheel, the mod wheel keeps its value on release and emits nothing.
        wheel.releaseAt();
        EXPECT_FLOAT_EQ (wheel.value, 100.0f) << "the mod wheel stays";
        EXPECT_TRUE (f.hostValues().empty());
        EXPECT_TRUE (f.platform.midi.waitUntilIdle());
        EXPECT_TRUE (traffic::takeSent (f.platform.midi).empty());
    }
}

TEST (WheelCnt, TheMouseWheelStepsOnePositionAndStopsAtTheEnds)
{
    WheelFixture f;
    WheelCnt wheel (*f.link, 126, false);

    // A positive delta of any size steps up exactly one position; 126 becomes 127, posted as 1.0.
    wheel.wheelMoved (0.25f);
    EXPECT_FLOAT_EQ (wheel.value, 127.0f);
    expectHostValues (f.hostValues(), { { modWheelIndex, 1.0f } });
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { 0xB0, 0x01, 127 } }));

    wheel.wheelMoved (1.0f);
    EXPECT_TRUE (f.hostValues().empty()) << "a step up at 127 does nothing";
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_TRUE (traffic::takeSent (f.platform.midi).empty());

    wheel.wheelMoved (0.0f);
    EXPECT_TRUE (f.hostValues().empty());

    wheel.wheelMoved (-0.1f);
    EXPECT_FLOAT_EQ (wheel.value, 126.0f);
    expectHostValues (f.hostValues(), { { modWheelIndex, 126.0f / 127.0f } });
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_EQ (traffic::takeSent (f.platform.midi), (std::vector<Bytes> { { 0xB0, 0x01, 126 } }));

    WheelCnt bottom (*f.link, 0, true);
    bottom.wheelMoved (-1.0f);
    EXPECT_TRUE (f.hostValues().empty()) << "a step down at 0 does nothing";
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_TRUE (traffic::takeSent (f.platform.midi).empty());
}

TEST (WheelCnt, MovementsFromTheTetraOnlyMoveTheWheel)
{
    WheelFixture f;
    WheelCnt pitch (*f.link, 64, true);
    WheelCnt mod (*f.link, 0, false);

    const std::pair<int, int> cases[] { { 90, 24 }, { -3, 0 }, { 1000, 34 }, { 64, 17 } };
    for (const auto& [v, frame] : cases)
    {
        // With false, only value and frame change; nothing reaches the host or the MIDI output.
        pitch.setWheelValue (v, false);
        mod.setWheelValue (v, false);
        EXPECT_FLOAT_EQ (pitch.value, (float) juce::jlimit (0, 127, v));
        EXPECT_EQ (pitch.frame, frame) << "value " << v;
        EXPECT_EQ (mod.frame, frame) << "value " << v;
    }
    EXPECT_TRUE (f.hostValues().empty());
    EXPECT_TRUE (f.platform.midi.waitUntilIdle());
    EXPECT_TRUE (traffic::takeSent (f.platform.midi).empty());
}

TEST (WheelCnt, WithTheOutputClosedTheHostStillHearsTheWheel)
{
    // No port choice is saved here, unlike in the fixture, so this link has no open output.
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    WheelCnt wheel (*link, 0, false);

    // With true, the value still reaches the host, as 40/127.
    wheel.setWheelValue (40, true);
    expectHostValues (traffic::takeValues (*link), { { modWheelIndex, 40.0f / 127.0f } });
}
