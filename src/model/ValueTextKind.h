#pragma once

#include <juce_core/juce_core.h>

/** Selects how a parameter value is shown: the display kind of a parameter and the format id of a
    value control. Unsigned 16-bit, since some kinds (40108, 40110) do not fit a signed one. */
using ValueTextKind = juce::uint16;

/** The kinds that parameterValueText knows; every other kind shows the plain number. */
namespace ValueTextKinds
{
    constexpr ValueTextKind plainNumber              = 0;
    constexpr ValueTextKind oscillatorShape          = 2;
    constexpr ValueTextKind glideMode                = 11;
    constexpr ValueTextKind lfoFrequency             = 37;
    constexpr ValueTextKind lfoShape                 = 38;
    constexpr ValueTextKind modDestination           = 40;
    constexpr ValueTextKind modSource                = 65;
    constexpr ValueTextKind clockDivide              = 92;
    constexpr ValueTextKind pitchBendRange           = 93;
    constexpr ValueTextKind sequencerTrigger         = 94;
    constexpr ValueTextKind unisonMode               = 95;
    constexpr ValueTextKind unisonAssign             = 96;
    constexpr ValueTextKind arpeggiatorMode          = 97;
    constexpr ValueTextKind parameterPosition        = 105;
    constexpr ValueTextKind note                     = 111;
    constexpr ValueTextKind pushItMode               = 113;
    constexpr ValueTextKind keyMode                  = 119;
    constexpr ValueTextKind signedNumber             = 222;
    constexpr ValueTextKind onOff                    = 333;
    constexpr ValueTextKind tempo                    = 444;
    constexpr ValueTextKind amountAroundMiddle       = 555;
    constexpr ValueTextKind sequencerStep            = 567;
    constexpr ValueTextKind oscillatorNote           = 777;
    constexpr ValueTextKind fineTune                 = 888;
    /** Destinations of sequencer tracks 2 and 4, which reach one more target than the others. */
    constexpr ValueTextKind sequencerTrack2Destination = 40108;
    constexpr ValueTextKind sequencerTrack4Destination = 40110;
}
