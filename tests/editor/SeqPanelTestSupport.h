#pragma once

#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/TrafficTestSupport.h"
#include "support/ShownLayers.h"
#include "support/TestPlatform.h"

#include <ostream>
#include <vector>

// Helpers of the sequencer page tests.
namespace seqtest
{
using traffic::HostValue;

/** What the page posted to the three parameter-change queues, each in posting order. */
struct SeqPosted
{
    std::vector<int> begins;
    std::vector<HostValue> values;
    std::vector<int> ends;

    bool empty() const { return begins.empty() && values.empty() && ends.empty(); }
};

/** Takes everything queued on the MIDI link's parameter-change queues. */
inline SeqPosted takePosted (MidiCntrState& link)
{
    SeqPosted posted;
    for (auto i : link.gestureBeginQueue->takeGestureBegins())
        posted.begins.push_back (i);
    for (auto i : link.gestureEndQueue->takeGestureEnds())
        posted.ends.push_back (i);

    posted.values = traffic::takeValues (link);
    return posted;
}

/** A step column's centre in a track of the four-track view at design size (columns 32 wide). */
inline int stepCentre (int step)
{
    return 32 * step + 16;
}

/** The y of a drag to value v on a track of the four-track view at design size. */
inline int dragYFor (int value)
{
    return 148 - value;
}

using shownlayers::allLayers;
using shownlayers::Layer;
} // namespace seqtest
