/*
 * Turns parameter positions and values into the text that users and hosts see. Long names come
 * from the parameter table, and short host names come from an override list, falling back to the
 * long name. parameterValueText picks one of several ways to show a value by its display kind: a
 * list lookup, a note name, a synced or pulse-width form, or a decimal number shifted by a centre
 * value. The list lookups index with the value as unsigned, so negative values fall outside every
 * list. A lookup that misses returns either empty text or an out-of-list text, depending on the
 * function.
 */
#include "ParameterVocabulary.h"

#include "model/ParameterTables.h"

#include <iterator>

namespace
{
// The host parameters name the positions before the reserved ones and the sequencer steps.
constexpr juce::uint32 firstReservedPosition = 111;
// Unsigned copies of the model constants, so that the position tests below compare juce::uint32
// with juce::uint32.
constexpr auto vocabularyFirstSequencerStepPosition = (juce::uint32) kervex::model::firstSequencerStepPosition;
constexpr auto vocabularySequencerStepsPerTrack = (juce::uint32) kervex::model::sequencerStepsPerTrack;
constexpr auto firstNameCharacterPosition = (juce::uint32) kervex::model::nameOffset;

// Host-parameter names where they differ from the long names; every other position before the
// reserved ones uses its long name.
struct ShortName
{
    juce::uint32 position;
    const char* name;
};

// Searched front to back on every call. A position listed twice would use its first entry, and a
// position missing here falls back to its long name.
constexpr ShortName shortNames[] {
    { 0, "OSC1 Freq" },
    { 6, "OSC2 Freq" },
    { 18, "Feedback Vol" },
    { 20, "Filter Freq" },
    { 22, "Filt Kbd Amt" },
    { 23, "Filt Audio Mod" },
    { 24, "Filt Poles" },
    { 25, "Filt Env Amt" },
    { 26, "Filt Vel Amt" },
    { 27, "Filt Env Dly" },
    { 28, "Filt Env Attk" },
    { 29, "Filt Env Dec" },
    { 30, "Filt Env Sust" },
    { 31, "Filt Env Rel" },
    { 33, "VCA Env Amt" },
    { 34, "VCA Vel Amt" },
    { 35, "VCA Env Dly" },
    { 36, "VCA Env Attk" },
    { 37, "VCA Env Dec" },
    { 38, "VCA Env Sust" },
    { 39, "VCA Env Rel" },
    { 41, "Program Vol" },
    { 45, "LFO 1 Mod Dst" },
    { 50, "LFO 2 Mod Dest" },
    { 55, "LFO 3 Mod Dest" },
    { 60, "LFO 4 Mod Dest" },
    { 62, "Env 3 Mod Dest" },
    { 64, "Env 3 Vel Amt" },
    { 65, "Env 3 Dly" },
    { 66, "Env 3 Attk" },
    { 67, "Env 3 Dec" },
    { 68, "Env 3 Sust" },
    { 69, "Env 3 Rel" },
    { 71, "Mod 1 Src" },
    { 72, "Mod 1 Amt" },
    { 73, "Mod 1 Dest" },
    { 74, "Mod 2 Src" },
    { 75, "Mod 2 Amt" },
    { 76, "Mod 2 Dest" },
    { 77, "Mod 3 Src" },
    { 78, "Mod 3 Amt" },
    { 79, "Mod 3 Dest" },
    { 80, "Mod 4 Src" },
    { 81, "Mod 4 Amt" },
    { 82, "Mod 4 Dest" },
    { 83, "Mod Wh. Amt" },
    { 84, "Mod Wh. Dest" },
    { 85, "Press Amt" },
    { 86, "Press Dest" },
    { 87, "Breath Amt" },
    { 88, "Breath Dest" },
    { 89, "Veloc Amt" },
    { 90, "Veloc Dest" },
    { 91, "FootCntr Amt" },
    { 92, "FootCntr Dest" },
    { 97, "PushIt Sw Vel" },
    { 102, "Clock Div" },
    { 105, "Sequen Trig" },
    { 106, "Sequen On/Off" },
    { 107, "Sequen 1 Dest" },
    { 108, "Sequen 2 Dest" },
    { 109, "Sequen 3 Dest" },
    { 110, "Sequen 4 Dest" },
};

constexpr const char* modDestinations[] {
    "Off", // 0
    "Osc 1 Freq", // 1
    "Osc 2 Freq", // 2
    "Osc All Freq", // 3
    "Osc Mix", // 4
    "Noise Level", // 5
    "Osc 1 Pulse Width", // 6
    "Osc 2 Pulse Width", // 7
    "Osc All PW", // 8
    "Low Pass", // 9
    "Resonance", // 10
    "Audio Mod", // 11
    "VCA Level", // 12
    "Output Pan", // 13
    "LFO 1 Freq", // 14
    "LFO 2 Freq", // 15
    "LFO 3 Freq", // 16
    "LFO 4 Freq", // 17
    "LFO All Freq", // 18
    "LFO 1 Amt", // 19
    "LFO 2 Amt", // 20
    "LFO 3 Amt", // 21
    "LFO 4 Amt", // 22
    "LFO All Amt", // 23
    "Env 1 Amt", // 24
    "Env 2 Amt", // 25
    "Env 3 Amt", // 26
    "Env All Amounts", // 27
    "Env 1 Attack", // 28
    "Env 2 Attack", // 29
    "Env 3 Attack", // 30
    "Env All Attacks", // 31
    "Env 1 Decay", // 32
    "Env 2 Decay", // 33
    "Env 3 Decay", // 34
    "Env All Decays", // 35
    "Env 1 Release", // 36
    "Env 2 Release", // 37
    "Env 3 Release", // 38
    "Env All Releases", // 39
    "Mod 1 Amt", // 40
    "Mod 2 Amt", // 41
    "Mod 3 Amt", // 42
    "Mod 4 Amt", // 43
    "Feedback Vol", // 44
    "Sub Osc 1", // 45
    "Sub Osc 2", // 46
    "Feedback Gain", // 47
};
// Covers values 0 to 47. The value 48 that tracks 2 and 4 allow is handled by
// sequencerDestinationText, not by this list.
static_assert (std::size (modDestinations) == 48);

// Indexed by the note modulo 12; noteName adds the octave.
constexpr const char* noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

constexpr const char* oscillatorShapes[] { "OFF", "SAW", "TRI", "SAW/TRI" };
constexpr const char* glideModes[] { "Fixed Rate", "Fixed Rt Auto", "Fixed Time", "Fixed Tm Auto" };
constexpr const char* lfoShapes[] { "Triangle", "Reverse Sawtooth", "Sawtooth", "Pulse (square)", "Random" };

constexpr const char* modSources[] {
    "Off", "Sequence Track 1", "Sequence Track 2", "Sequence Track 3", "Sequence Track 4",
    "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Filter Envelope", "Amp Envelope", "Envelope 3",
    "Pitch Bend", "Mod Wheel", "Pressure", "MIDI Breath", "MIDI Foot", "MIDI Expression",
    "Velocity", "Note Number", "Noise", "Env Follow", "Peak Hold"
};

constexpr const char* clockDivisions[] {
    "Half Note", "Quarter Note", "8th Note", "8th N 1/2S", "8th N FS", "8th N T", "16th N",
    "16th N 1/2S", "16th N S", "16th N T", "32nd N", "32nd N T", "64th N T"
};

constexpr const char* sequencerTriggers[] { "Normal", "No Reset", "No Gate", "No G/R", "Key Step", "Feedback Vol" };
constexpr const char* unisonModes[] { "1 Voice", "All Voices", "All Detune 1", "All Detune 2", "All Detune 3" };
constexpr const char* unisonAssignments[] {
    "Low Note ", "Low Note RT", "High Note ", "High Note RT", "Last Note Hit", "Last Note Hit RT"
};

constexpr const char* arpeggiatorModes[] {
    "Up", "Down", "Up/Down", "Assign", "Random",
    "2 Oct Up", "2 Oct Down", "2 Oct Up/Down", "2 Oct Assign", "2 Oct Random",
    "3 Oct Up", "3 Oct Down", "3 Oct Up/Down", "3 Oct Assign", "3 Oct Random"
};

constexpr const char* pushItModes[] { "Normal", "Toggle" };
constexpr const char* keyModes[] { "Normal", "Stack", "Split" };

// LFO frequencies from this value up to the end of the table are synchronised to the clock.
constexpr juce::uint32 firstSyncedLfoFrequency = 151;
// Sixteen texts, so synced frequencies run from 151 to 166: 151 reads "32 st" and 166 reads "1/16
// st".
constexpr const char* syncedLfoFrequencies[] {
    "32 st", "16 st", "8 st", "6 st", "4 st", "3 st", "2 st", "1.5 st", "1 st",
    "2/3 st", "1/2 st", "1/3 st", "1/4 st", "1/6 st", "1/8 st", "1/16 st"
};

// Oscillator shapes past the list are pulse widths, counted from this value.
constexpr int firstPulseWidthShape = (int) std::size (oscillatorShapes);
// With four named shapes, pulse widths start at 4: shapes 4 to 13 are the single-digit widths 0 to
// 9, and shapes from 14 up are widths of 10 or more.
constexpr int firstTwoDigitPulseWidthShape = firstPulseWidthShape + 10;

// The one destination that sequencer tracks 2 and 4 add to the shared list.
constexpr int sequencerExtraDestination = 48;

// These are the centre values that read as zero. An amount of 127 reads 0, 0 reads -127 and 254
// reads 127; a fine tune of 50 reads 0, 0 reads -50 and 100 reads 50.
constexpr int amountMiddle = 127;
constexpr int fineTuneMiddle = 50;

// A list compares the value as unsigned, so a negative value falls outside it.
template <std::size_t size>
juce::String listText (const char* const (&texts)[size], int value, const char* textOutside = kTextOutsideList)
{
    // A negative value turns into a large unsigned index, for example -1 into 4294967295, which is
    // never below size and so selects textOutside.
    const auto index = (juce::uint32) value;
    return juce::String (index < size ? texts[index] : textOutside);
}

// The decimal text of a value after an offset, computed wide so that no int overflows.
juce::String plainNumber (int value, int offset = 0)
{
    // Widening matters at the extremes: INT_MIN minus a positive offset would overflow in int
    // arithmetic.
    return juce::String ((juce::int64) value - offset);
}

juce::String oscillatorShapeText (int value)
{
    const auto shape = (juce::uint32) value;

    // Values 0 to 3 index the shape list directly, so 3 reads "SAW/TRI".
    if (shape < (juce::uint32) firstPulseWidthShape)
        return oscillatorShapes[shape];

    // Single-digit pulse widths carry a leading zero so that every width reads with two digits.
    if (shape < (juce::uint32) firstTwoDigitPulseWidthShape)
        return "PW 0" + plainNumber (value, firstPulseWidthShape);

    // Traced: 4 reads "PW 00", 13 reads "PW 09", 14 reads "PW 10" and 103 reads "PW 99".
    return "PW " + plainNumber (value, firstPulseWidthShape);
}

juce::String lfoFrequencyText (int value)
{
    const auto frequency = (juce::uint32) value;

    // The subtraction runs only after the value is known to be at least 151, so it cannot wrap.
    // Values of 167 and above, and negatives seen as huge unsigned values, fall through to the
    // plain number.
    if (frequency >= firstSyncedLfoFrequency && frequency - firstSyncedLfoFrequency < std::size (syncedLfoFrequencies))
        return syncedLfoFrequencies[frequency - firstSyncedLfoFrequency];

    return plainNumber (value);
}

juce::String sequencerDestinationText (int value, const char* extraText)
{
    // Only 48 gets the track's own text. Any other value goes through the shared list, so values
    // past 48 and negative values read as empty text.
    return value == sequencerExtraDestination ? juce::String (extraText)
                                             : modDestinationName ((juce::uint32) value);
}
} // namespace

juce::String categoryName (int index, const juce::String& textBeyondTable)
{
    // Negative indexes and indexes at or past the table's size both return the caller's fallback
    // text.
    return juce::isPositiveAndBelow (index, (int) kCategoryNames.size()) ? juce::String (kCategoryNames[(std::size_t) index])
                                                                          : textBeyondTable;
}

juce::String categoryMenuName (int index)
{
    // An out-of-range index gives empty text rather than a fallback.
    return juce::isPositiveAndBelow (index, (int) kCategoryMenuNames.size()) ? juce::String (kCategoryMenuNames[(std::size_t) index])
                                                                              : juce::String();
}

juce::String parameterName (juce::uint32 position)
{
    // Positions at or past 200 return empty text before the row lookup.
    if (position < (juce::uint32) kervex::model::numParameters)
        if (const auto* row = parameterRow ((int) position))
            return row->longName;

    return {};
}

juce::String shortParameterName (juce::uint32 position)
{
    // Positions 0 to 110 take a short name where one is listed, and the long name otherwise.
    if (position < firstReservedPosition)
    {
        for (const auto& entry : shortNames)
            if (entry.position == position)
                return entry.name;

        return parameterName (position);
    }

    // Sequencer steps: the long name with "Step" shortened to "Stp".
    if (position >= vocabularyFirstSequencerStepPosition && position < firstNameCharacterPosition)
    {
        // Traced: position 150 is step offset 30, so the track is 30 / 16 + 1 = 2 and the step is
        // 30 % 16 + 1 = 15, giving "Seq 2 Stp 15".
        const auto step = position - vocabularyFirstSequencerStepPosition;
        return "Seq " + juce::String (step / vocabularySequencerStepsPerTrack + 1)
             + " Stp " + juce::String (step % vocabularySequencerStepsPerTrack + 1);
    }

    // The reserved positions 111 to 119 and every position from 184 on have no host name.
    return {};
}

juce::String modDestinationName (juce::uint32 index)
{
    // Indexes of 48 and up give empty text.
    return index < std::size (modDestinations) ? juce::String (modDestinations[index]) : juce::String();
}

juce::String noteName (int note)
{
    // Negative notes are rejected first, because C++ division and remainder of a negative number
    // give a negative index.
    if (note < 0)
        return kTextOutsideList;

    constexpr int notesPerOctave = (int) std::size (noteNames);
    // Octaves count from 0 at note 0: note 0 reads "C0", 13 reads "C#1" and 60 reads "C5".
    return noteNames[note % notesPerOctave] + juce::String (note / notesPerOctave);
}

juce::String parameterValueText (int kind, int value)
{
    // Dispatches on the display kind that a row carries; any kind without a case here reads as the
    // value in decimal.
    switch (kind)
    {
        case ValueTextKinds::oscillatorShape:            return oscillatorShapeText (value);
        case ValueTextKinds::glideMode:                  return listText (glideModes, value);
        case ValueTextKinds::lfoFrequency:               return lfoFrequencyText (value);
        case ValueTextKinds::lfoShape:                   return listText (lfoShapes, value);
        case ValueTextKinds::modDestination:             return modDestinationName ((juce::uint32) value);
        // Tracks 2 and 4 differ only in the text given to destination 48.
        case ValueTextKinds::sequencerTrack2Destination: return sequencerDestinationText (value, "Seq 1 Stew");
        case ValueTextKinds::sequencerTrack4Destination: return sequencerDestinationText (value, "Seq 3 Stew");
        case ValueTextKinds::modSource:                  return listText (modSources, value);
        case ValueTextKinds::clockDivide:                return listText (clockDivisions, value);
        case ValueTextKinds::pitchBendRange:             return "Semitones " + plainNumber (value);
        case ValueTextKinds::sequencerTrigger:           return listText (sequencerTriggers, value);
        case ValueTextKinds::unisonMode:                 return listText (unisonModes, value);
        case ValueTextKinds::unisonAssign:               return listText (unisonAssignments, value);
        case ValueTextKinds::arpeggiatorMode:            return listText (arpeggiatorModes, value);
        case ValueTextKinds::parameterPosition:          return parameterName ((juce::uint32) value);
        // Both note kinds share one naming, octave included.
        case ValueTextKinds::note:
        case ValueTextKinds::oscillatorNote:             return noteName (value);
        case ValueTextKinds::pushItMode:                 return listText (pushItModes, value);
        case ValueTextKinds::keyMode:                    return listText (keyModes, value);
        // Any nonzero value reads "ON", not only 1.
        case ValueTextKinds::onOff:                      return value == 0 ? "OFF" : "ON";
        case ValueTextKinds::tempo:                      return plainNumber (value) + " bpm";
        // Shown as a signed offset from the centre, so an amount of 200 reads 73.
        case ValueTextKinds::amountAroundMiddle:         return plainNumber (value, amountMiddle);
        // A fine tune of 75 reads 25.
        case ValueTextKinds::fineTune:                   return plainNumber (value, fineTuneMiddle);
        default:                                         return plainNumber (value);
    }
}
