/*
 * Builds the factory sound data image from one seed, so the same seed always yields the same
 * bytes. A single Random and a single NamePool are shared by every program and combo, so each draw
 * depends on all draws before it; adding, removing or reordering any draw changes every later
 * sound and name. Programs are built bank by bank in bankPlan order: each starts from initVoice,
 * is shaped by its archetype and given a category from layer A, then gets a layer B variation, a
 * clamped record and a name. Combos come after all programs, because they point into the finished
 * program list. The banks and combos then go to buildTetraDataImage.
 */
#include "FactorySoundDesigner.h"

#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"
#include "model/ParameterTables.h"
#include "model/ParameterVocabulary.h"
#include "model/TetraData.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

using namespace kervex::model;

namespace FactorySoundDesigner
{
namespace
{
// Record positions of the parameters the designs set.
enum Position
{
    // Groups take consecutive positions: each envelope five from its first (filterEnv 27–31,
    // vcaEnv 35–39), the four LFOs five each from 42 (42–61) and the four mod slots three each
    // from 71 (71–82). The explicit values after each group keep those spans free.
    osc1Freq = 0, osc1Fine, osc1Shape, osc1Glide, osc1Kbd, sub1,
    osc2Freq, osc2Fine, osc2Shape, osc2Glide, osc2Kbd, sub2,
    oscSync, glideMode, oscSlop, bendRange, oscMix, noiseLevel, feedbackVolume, feedbackGain,
    cutoff, resonance, filterKeyAmount, filterAudioMod, filterPoles, filterEnvAmount, filterVelocity,
    filterEnv,                  // delay, attack, decay, sustain, release
    vcaLevel = 32, vcaEnvAmount, vcaVelocity,
    vcaEnv,                     // delay, attack, decay, sustain, release
    panSpread = 40, programVolume,
    // LFO n starts at 42 + 5n, so LFO 1's destination sits at 42 + 5 + 3 = 50.
    lfoFirst = 42,              // per LFO: frequency, shape, amount, destination, key sync
    env3Destination = 62, env3Amount, env3Velocity,
    env3Env,                    // delay, attack, decay, sustain, release
    env3Repeat = 70,
    modFirst = 71,              // per slot: source, amount, destination
    wheelAmount = 83, wheelDestination, pressureAmount, pressureDestination, breathAmount, breathDestination,
    velocityAmount, velocityDestination, footAmount, footDestination,
    unisonMode = 93, unisonAssign, unisonOn, pushItNote, pushItVelocity, pushItMode,
    // tempo takes its value from tempoOffset, and the names after it count on from there.
    splitNote = 99, keyMode, tempo = tempoOffset, clockDivide, arpMode, arpOn, seqTrigger, seqOn,
    seqDestinationFirst = 107,
    knobFirst = 111
};
static_assert (tempo == keyMode + 1);   // the positions from split note on stay back to back

// Modulation destinations and sources used below.
enum Destination
{
    // These are the raw numbers stored in destination fields. designEffect also stores numbers
    // drawn straight from ranges, not only these names.
    toOff = 0, toOsc1Freq = 1, toOsc2Freq = 2, toOscAllFreq = 3, toOscMix = 4, toNoise = 5,
    toOsc1Width = 6, toOsc2Width = 7, toOscAllWidth = 8, toCutoff = 9, toResonance = 10, toAudioMod = 11,
    toVcaLevel = 12, toPan = 13, toLfo1Freq = 14, toLfo2Freq = 15, toLfo1Amount = 19, toLfo2Amount = 20,
    toFeedbackVolume = 44, toSub1 = 45
};

enum Source
{
    // Source numbers as stored in a mod slot's source field.
    fromOff = 0, fromSeq1 = 1, fromSeq2 = 2, fromLfo1 = 5, fromLfo2 = 6, fromLfo3 = 7, fromFilterEnv = 9,
    fromAmpEnv = 10, fromEnv3 = 11, fromModWheel = 13, fromPressure = 14, fromVelocity = 18, fromNoteNumber = 19,
    fromNoise = 20
};

// A shape field holds either one of these or a raw number from pulseWidth.
enum Shape { shapeOff = 0, shapeSaw = 1, shapeTriangle = 2, shapeSawTriangle = 3, shapeSquare = 54 };

/** Amounts around the middle: 127 is none. */
constexpr int centre = 127;

/** Deterministic generator (splitmix64); integer arithmetic only, so every machine makes the same image. */
class Random
{
public:
    // The whole sequence is fixed by the seed, so two runs with the same seed draw identical
    // numbers.
    explicit Random (juce::uint64 seed) : state (seed) {}

    // Each call advances the state by a fixed step and then mixes it. A result therefore depends
    // only on the seed and on how many numbers were taken before.
    juce::uint64 next()
    {
        state += 0x9e3779b97f4a7c15ull;
        auto z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** A number from lo to hi inclusive. */
    int range (int lo, int hi) { return lo + (int) (next() % (juce::uint64) (hi - lo + 1)); }
    // True for percent of the 100 values 0..99. For example, chance (30) holds when range gives
    // 0..29; chance (0) is never true and chance (100) always is.
    bool chance (int percent) { return range (0, 99) < percent; }

    // Uniform over the N entries. Like range, it needs lo ≤ hi, so N must be at least 1.
    template <typename T, size_t N>
    const T& pick (const std::array<T, N>& items) { return items[(size_t) range (0, (int) N - 1)]; }

private:
    juce::uint64 state;
};

using Voice = std::array<int, numParameters>;

enum class Archetype
{
    // Each kind has its own design function, noun list and category rule. bankPlan fixes how many
    // of each a bank holds.
    bass, acidBass, lead, syncLead, pad, keys, bell, organ, brass, strings, pluck, percussion, effect, sequence, arpeggio
};

// Writes five consecutive positions starting at first, so first must be filterEnv, vcaEnv or
// env3Env.
void setEnvelope (Voice& v, int first, int delay, int attack, int decay, int sustain, int release)
{
    v[(size_t) first] = delay;
    v[(size_t) first + 1] = attack;
    v[(size_t) first + 2] = decay;
    v[(size_t) first + 3] = sustain;
    v[(size_t) first + 4] = release;
}

// lfo runs from 0 to 3. For example, lfo 2 writes positions 52 to 56.
void setLfo (Voice& v, int lfo, int frequency, int shape, int amount, int destination, int keySync)
{
    const int first = lfoFirst + lfo * 5;
    v[(size_t) first] = frequency;
    v[(size_t) first + 1] = shape;
    v[(size_t) first + 2] = amount;
    v[(size_t) first + 3] = destination;
    v[(size_t) first + 4] = keySync;
}

// slot runs from 0 to 3. Slot 3 writes positions 80 to 82, the last before wheelAmount.
void setModSlot (Voice& v, int slot, int source, int amount, int destination)
{
    const int first = modFirst + slot * 3;
    v[(size_t) first] = source;
    v[(size_t) first + 1] = amount;
    v[(size_t) first + 2] = destination;
}

// Reads one LFO's destination field. categoryOf uses it to tell evolving pads apart.
int lfoDestination (const Voice& v, int lfo)
{
    return v[(size_t) (lfoFirst + lfo * 5 + 3)];
}

int envelopeAttack (const Voice& v, int first)
{
    return v[(size_t) first + 1];
}

/** A plain two-oscillator voice with open filter and organ envelope; every design starts here. */
Voice initVoice()
{
    // Zero-filled, so any position not set below stays 0; this includes sub2, every sequencer step
    // and all four seq destinations.
    Voice v {};
    v[osc1Freq] = 24;  v[osc1Fine] = 50;  v[osc1Shape] = shapeSaw;  v[osc1Kbd] = 1;
    v[osc2Freq] = 24;  v[osc2Fine] = 52;  v[osc2Shape] = shapeSaw;  v[osc2Kbd] = 1;
    v[oscSlop] = 1;    v[bendRange] = 2;  v[oscMix] = 64;
    v[cutoff] = 100;   v[filterKeyAmount] = 64;  v[filterPoles] = 1;  v[filterEnvAmount] = centre;
    setEnvelope (v, filterEnv, 0, 0, 60, 0, 20);
    v[vcaEnvAmount] = 127;  v[vcaVelocity] = 40;
    setEnvelope (v, vcaEnv, 0, 0, 0, 127, 20);
    v[panSpread] = 20;  v[programVolume] = 110;
    setLfo (v, 0, 82, 0, 0, toOscAllFreq, 0);       // vibrato, brought in by the wheel
    for (int lfo = 1; lfo < 4; ++lfo)
        setLfo (v, lfo, 60, 0, 0, toOff, 0);
    v[env3Amount] = centre;
    setEnvelope (v, env3Env, 0, 0, 60, 0, 20);
    for (int slot = 0; slot < 4; ++slot)
        setModSlot (v, slot, fromOff, centre, toOff);
    // Mod amounts are stored around centre. centre + 60 = 187 drives LFO 1's amount from the
    // wheel, while plain centre leaves breath, velocity and foot without effect.
    v[wheelAmount] = centre + 60;     v[wheelDestination] = toLfo1Amount;
    v[pressureAmount] = centre + 30;  v[pressureDestination] = toCutoff;
    v[breathAmount] = centre;         v[velocityAmount] = centre;  v[footAmount] = centre;
    v[unisonAssign] = 4;
    v[pushItNote] = 60;  v[pushItVelocity] = 100;
    v[splitNote] = 60;
    v[tempo] = 120;  v[clockDivide] = 6;
    // The knob assignments store parameter positions. filterEnv + 2 = 29 is the filter envelope's
    // decay.
    v[knobFirst] = cutoff;  v[knobFirst + 1] = resonance;  v[knobFirst + 2] = filterEnvAmount;  v[knobFirst + 3] = filterEnv + 2;
    return v;
}

// Its 20 to 60 goes straight into an oscillator shape field.
int pulseWidth (Random& r) { return r.range (20, 60); }

// Puts osc1 at or below 50 and osc2 above it. With spread 4, osc1Fine lands in 46..50 and osc2Fine
// in 51..54, so the two never share a value.
void detune (Random& r, Voice& v, int spread)
{
    v[osc1Fine] = 50 - r.range (0, spread);
    v[osc2Fine] = 50 + r.range (1, spread);
}

void designBass (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (12, 24);
    // osc2 sits either at osc1's pitch or an octave below it; for osc1Freq 12 that is 12 or 0.
    v[osc2Freq] = v[osc1Freq] - (r.chance (50) ? 12 : 0);
    // pulseWidth draws only when the chance fails, so how many numbers a design consumes varies
    // from call to call.
    v[osc1Shape] = r.chance (60) ? shapeSaw : pulseWidth (r);
    v[osc2Shape] = r.chance (50) ? shapeSaw : shapeSquare;
    detune (r, v, 4);
    v[sub1] = r.range (30, 110);
    v[cutoff] = r.range (28, 72);
    v[resonance] = r.range (0, 50);
    v[filterEnvAmount] = centre + r.range (25, 90);
    v[filterVelocity] = r.range (10, 60);
    setEnvelope (v, filterEnv, 0, 0, r.range (18, 60), r.range (0, 40), r.range (8, 30));
    setEnvelope (v, vcaEnv, 0, 0, r.range (50, 90), r.range (90, 127), r.range (6, 20));
    // The chained assignment gives both oscillators the same glide: 5..25 in 30 out of 100 draws,
    // otherwise 0.
    v[osc1Glide] = v[osc2Glide] = r.chance (30) ? r.range (5, 25) : 0;
    v[panSpread] = 0;
    v[programVolume] = r.range (110, 125);
}

void designAcidBass (Random& r, Voice& v)
{
    // Every bass draw happens first and is then partly overwritten, so those draws still advance
    // the shared sequence.
    designBass (r, v);
    v[osc1Shape] = r.chance (50) ? shapeSaw : shapeSquare;
    v[oscMix] = 0;
    v[sub1] = r.range (0, 40);
    v[filterPoles] = r.chance (60) ? 0 : 1;
    v[cutoff] = r.range (20, 55);
    v[resonance] = r.range (85, 115);
    v[filterEnvAmount] = centre + r.range (50, 110);
    // A filter envelope with zero sustain, so the sweep falls back after each note.
    setEnvelope (v, filterEnv, 0, 0, r.range (20, 45), 0, r.range (10, 25));
    v[glideMode] = 1;
    v[osc1Glide] = v[osc2Glide] = r.range (10, 30);
}

void designLead (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 36);
    static constexpr std::array<int, 5> intervals { 0, 0, 7, 12, -12 };
    // 0 appears twice among the five intervals, so unison comes up two times in five. The result
    // is clamped to 0..120; for example, 24 + (-12) = 12.
    v[osc2Freq] = juce::jlimit (0, 120, v[osc1Freq] + r.pick (intervals));
    v[osc1Shape] = r.chance (60) ? shapeSaw : pulseWidth (r);
    v[osc2Shape] = r.chance (50) ? shapeSaw : pulseWidth (r);
    detune (r, v, 6);
    v[cutoff] = r.range (60, 115);
    v[resonance] = r.range (5, 60);
    v[filterEnvAmount] = centre + r.range (10, 60);
    setEnvelope (v, filterEnv, 0, r.range (0, 10), r.range (40, 80), r.range (40, 90), r.range (15, 40));
    setEnvelope (v, vcaEnv, 0, r.range (0, 6), r.range (40, 80), r.range (100, 127), r.range (15, 45));
    v[osc1Glide] = v[osc2Glide] = r.range (0, 35);
    v[bendRange] = r.chance (50) ? 2 : 12;
    v[pressureDestination] = r.chance (50) ? toCutoff : toLfo1Amount;
    // Unison is switched on for 40 out of 100 draws, with mode 2 to 4.
    if (r.chance (40))
    {
        v[unisonOn] = 1;
        v[unisonMode] = r.range (2, 4);
    }
}

void designSyncLead (Random& r, Voice& v)
{
    // Builds a full lead first, then overrides the second oscillator, the mix, envelope 3 and mod
    // slot 0.
    designLead (r, v);
    v[oscSync] = 1;
    // Replaces the lead's osc2 with a pitch 5 to 19 above osc1; for example, 30 + 19 = 49.
    v[osc2Freq] = juce::jlimit (0, 120, v[osc1Freq] + r.range (5, 19));
    v[oscMix] = r.range (90, 127);
    // Envelope 3 and, through slot 0, the mod wheel both move osc2's pitch.
    v[env3Destination] = toOsc2Freq;
    v[env3Amount] = centre + r.range (20, 70);
    setEnvelope (v, env3Env, 0, 0, r.range (30, 80), r.range (0, 30), r.range (20, 40));
    setModSlot (v, 0, fromModWheel, centre + r.range (20, 60), toOsc2Freq);
}

void designPad (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 36);
    v[osc2Freq] = v[osc1Freq] + (r.chance (40) ? 12 : 0);
    v[osc1Shape] = r.chance (50) ? shapeSaw : shapeSawTriangle;
    v[osc2Shape] = r.chance (50) ? shapeTriangle : pulseWidth (r);
    detune (r, v, 9);
    v[cutoff] = r.range (45, 95);
    v[resonance] = r.range (0, 40);
    v[filterEnvAmount] = centre + r.range (0, 50);
    setEnvelope (v, filterEnv, 0, r.range (50, 100), r.range (60, 100), r.range (50, 100), r.range (60, 100));
    setEnvelope (v, vcaEnv, 0, r.range (40, 100), r.range (60, 100), r.range (100, 127), r.range (60, 105));
    // Sends LFO index 1 to either width or cutoff. categoryOf files the pad as evolving when the
    // choice is cutoff.
    setLfo (v, 1, r.range (20, 60), 0, r.range (10, 40), r.chance (50) ? toOscAllWidth : toCutoff, 0);
    v[panSpread] = r.range (60, 127);
    v[noiseLevel] = r.chance (20) ? r.range (5, 25) : 0;
    if (r.chance (30))
        v[keyMode] = 1;   // both layers sound together
}

void designKeys (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 36);
    v[osc2Freq] = v[osc1Freq] + (r.chance (50) ? 12 : 0);
    v[osc1Shape] = r.chance (50) ? shapeTriangle : pulseWidth (r);
    v[osc2Shape] = r.chance (50) ? shapeTriangle : shapeSawTriangle;
    detune (r, v, 3);
    v[cutoff] = r.range (50, 85);
    v[resonance] = r.range (0, 25);
    v[filterEnvAmount] = centre + r.range (20, 60);
    v[filterVelocity] = r.range (40, 90);
    v[vcaVelocity] = r.range (60, 110);
    setEnvelope (v, filterEnv, 0, 0, r.range (40, 75), r.range (10, 50), r.range (25, 45));
    setEnvelope (v, vcaEnv, 0, 0, r.range (60, 90), r.range (0, 50), r.range (25, 50));
    v[panSpread] = r.range (20, 60);
}

// Runs the whole keys design first, then overrides the shapes, osc2's pitch, the filter's audio
// mod, the cutoff and the amp envelope.
void designBell (Random& r, Voice& v)
{
    designKeys (r, v);
    v[osc1Shape] = shapeTriangle;
    v[osc2Shape] = shapeTriangle;
    // Offsets added to osc1's pitch for osc2, clamped to 120.
    static constexpr std::array<int, 4> ratios { 19, 24, 28, 31 };
    v[osc2Freq] = juce::jlimit (0, 120, v[osc1Freq] + r.pick (ratios));
    v[filterAudioMod] = r.range (20, 70);
    v[cutoff] = r.range (80, 120);
    setEnvelope (v, vcaEnv, 0, 0, r.range (80, 105), 0, r.range (60, 90));
}

void designOrgan (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 36);
    // osc2 sits 12 or 19 above osc1.
    v[osc2Freq] = v[osc1Freq] + (r.chance (50) ? 12 : 19);
    v[osc1Shape] = r.chance (50) ? shapeSquare : shapeTriangle;
    v[osc2Shape] = shapeSquare;
    v[sub1] = r.range (40, 100);
    v[cutoff] = r.range (70, 120);
    v[filterKeyAmount] = 100;
    setEnvelope (v, vcaEnv, 0, 0, 0, 127, r.range (4, 12));
    // LFO index 1 adds a small pitch wobble (amount 4..12) to all oscillators.
    setLfo (v, 1, r.range (70, 100), 0, r.range (4, 12), toOscAllFreq, 0);
    v[panSpread] = r.range (30, 80);
}

void designBrass (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 36);
    v[osc2Freq] = v[osc1Freq];
    detune (r, v, 7);
    v[cutoff] = r.range (35, 65);
    v[resonance] = r.range (0, 25);
    v[filterEnvAmount] = centre + r.range (45, 85);
    v[filterVelocity] = r.range (20, 60);
    setEnvelope (v, filterEnv, 0, r.range (10, 28), r.range (40, 65), r.range (55, 85), r.range (20, 40));
    setEnvelope (v, vcaEnv, 0, r.range (4, 15), r.range (40, 70), r.range (100, 125), r.range (20, 40));
    v[pressureDestination] = toLfo1Amount;
    v[panSpread] = r.range (30, 70);
}

void designStrings (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 36);
    v[osc2Freq] = v[osc1Freq] + (r.chance (30) ? 12 : 0);
    v[osc1Shape] = shapeSaw;
    v[osc2Shape] = pulseWidth (r);
    detune (r, v, 8);
    v[cutoff] = r.range (65, 105);
    v[resonance] = r.range (0, 20);
    setEnvelope (v, vcaEnv, 0, r.range (30, 70), r.range (60, 90), r.range (105, 127), r.range (45, 75));
    setLfo (v, 1, r.range (30, 70), 0, r.range (15, 40), toOsc2Width, 0);
    setLfo (v, 2, r.range (75, 95), 0, r.range (2, 6), toOscAllFreq, 0);
    v[panSpread] = r.range (70, 127);
}

void designPluck (Random& r, Voice& v)
{
    v[osc1Freq] = r.range (24, 40);
    v[osc2Freq] = v[osc1Freq] + (r.chance (40) ? 12 : 0);
    v[osc1Shape] = r.chance (50) ? shapeSaw : pulseWidth (r);
    v[osc2Shape] = pulseWidth (r);
    detune (r, v, 4);
    v[cutoff] = r.range (35, 70);
    v[resonance] = r.range (10, 50);
    v[filterEnvAmount] = centre + r.range (60, 110);
    v[filterVelocity] = r.range (30, 70);
    setEnvelope (v, filterEnv, 0, 0, r.range (25, 50), 0, r.range (20, 40));
    setEnvelope (v, vcaEnv, 0, 0, r.range (40, 70), 0, r.range (25, 45));
    v[panSpread] = r.range (20, 80);
}

enum PercussionKind { kick, snare, hat, tom };

void designPercussion (Random& r, Voice& v, PercussionKind kind)
{
    // Only the tom's oscillators follow the keyboard; kick, snare and hat sound at fixed pitch.
    v[osc1Kbd] = v[osc2Kbd] = kind == tom ? 1 : 0;
    v[osc1Freq] = kind == kick ? r.range (10, 20) : r.range (30, 50);
    v[osc2Freq] = v[osc1Freq] + r.range (0, 7);
    v[osc1Shape] = shapeTriangle;
    v[osc2Shape] = kind == snare ? shapeSquare : shapeTriangle;
    // Noise by kind: hat 127, snare 60..110, kick 0..15, tom 0..30. The nested conditionals draw
    // only for the matching kind, so the kinds consume different numbers of draws.
    v[noiseLevel] = kind == kick ? r.range (0, 15) : kind == hat ? 127 : kind == snare ? r.range (60, 110) : r.range (0, 30);
    v[oscMix] = kind == hat ? 0 : 64;
    v[cutoff] = kind == hat ? r.range (110, 150) : r.range (50, 100);
    v[resonance] = r.range (0, 40);
    v[filterEnvAmount] = centre + r.range (20, 70);
    setEnvelope (v, filterEnv, 0, 0, r.range (15, 40), 0, r.range (10, 30));
    setEnvelope (v, vcaEnv, 0, 0, kind == hat ? r.range (10, 30) : r.range (30, 55), 0, r.range (10, 35));
    // Envelope 3 sweeps the pitch of all oscillators at each hit.
    v[env3Destination] = toOscAllFreq;
    v[env3Amount] = centre + r.range (30, 90);
    setEnvelope (v, env3Env, 0, 0, r.range (10, 30), 0, r.range (5, 20));
    v[vcaVelocity] = r.range (70, 120);
    // centre cancels the wheel-to-vibrato route that initVoice sets up.
    v[wheelAmount] = centre;
    v[panSpread] = 0;
}

void designEffect (Random& r, Voice& v)
{
    // Wide raw ranges throughout. Shapes, LFO shapes and destinations are drawn directly as
    // numbers, not from the named enums.
    v[osc1Freq] = r.range (12, 60);
    v[osc2Freq] = r.range (12, 60);
    v[osc1Shape] = r.range (0, 103);
    v[osc2Shape] = r.range (1, 103);
    v[noiseLevel] = r.range (0, 90);
    v[feedbackVolume] = r.range (0, 80);
    v[feedbackGain] = r.range (0, 90);
    v[filterAudioMod] = r.range (0, 90);
    v[cutoff] = r.range (30, 140);
    v[resonance] = r.range (40, 120);
    setLfo (v, 0, r.range (5, 140), r.range (0, 4), r.range (40, 120), r.range (1, 13), 0);
    setLfo (v, 1, r.range (1, 40), r.range (0, 4), r.range (20, 90), r.range (9, 17), 0);
    v[env3Destination] = r.range (1, 13);
    // This amount is drawn around centre, so it can fall either side of 127.
    v[env3Amount] = r.range (20, 234);
    v[env3Repeat] = r.range (0, 1);
    setEnvelope (v, env3Env, 0, r.range (0, 90), r.range (30, 110), r.range (0, 80), r.range (20, 90));
    setEnvelope (v, vcaEnv, 0, r.range (0, 80), r.range (40, 100), r.range (60, 127), r.range (40, 110));
    setModSlot (v, 0, fromNoise, centre + r.range (5, 40), r.chance (50) ? toCutoff : toPan);
    v[panSpread] = r.range (40, 127);
}

/** A pattern of 16 steps for a pitch track: a minor pentatonic line, two steps per semitone. */
void writePitchTrack (Random& r, Voice& v, int track)
{
    static constexpr std::array<int, 7> scale { 0, 3, 5, 7, 10, 12, 15 };
    // The pattern is shortened to 12 steps in 25 out of 100 draws; otherwise it uses every step of
    // the track.
    const int length = r.chance (25) ? 12 : sequencerStepsPerTrack;
    for (int s = 0; s < sequencerStepsPerTrack; ++s)
    {
        // A scale degree doubled, since two steps make one semitone; degree 7 becomes 14.
        int value = r.pick (scale) * 2;
        // Steps 0, 4, 8 and 12 are forced to 0 or 24, the root or its octave. A scale value has
        // already been drawn for them, so the draw count stays fixed.
        if (s % 4 == 0)
            value = r.chance (70) ? 0 : 24;
        // For length 12, steps 0 to 11 hold notes, step 12 holds the reset marker and steps 13 to
        // 15 are 0. At full length no step is reset or zeroed.
        if (s == length && length < sequencerStepsPerTrack)
            value = sequencerResetStep;   // the pattern restarts here
        v[(size_t) sequencerStepPosition (track, s)] = s > length ? 0 : value;
    }
}

/** A rising or pulsing shape for a modulation track. */
void writeShapeTrack (Random& r, Voice& v, int track)
{
    // Both bounds and the mode are drawn once per track. The loop then draws nothing more.
    const bool ramp = r.chance (50);
    const int low = r.range (0, 40), high = r.range (70, 120);
    for (int s = 0; s < sequencerStepsPerTrack; ++s)
        v[(size_t) sequencerStepPosition (track, s)] = ramp ? low + (high - low) * (s % 8) / 7 : (s % 2 == 0 ? high : low);
}

void designSequence (Random& r, Voice& v)
{
    // The base voice is a bass or a pluck, and the sequencer settings are laid over it.
    if (r.chance (50))
        designBass (r, v);
    else
        designPluck (r, v);

    v[seqOn] = 1;
    v[seqTrigger] = r.chance (70) ? 0 : 1;
    v[tempo] = r.range (90, 140);
    v[clockDivide] = r.chance (70) ? 6 : 2;
    // Track 0 plays pitch, tracks 1 and 2 move cutoff and then pan or resonance, and track 3 is
    // off; its steps stay 0 from initVoice.
    v[seqDestinationFirst] = toOscAllFreq;
    v[seqDestinationFirst + 1] = toCutoff;
    v[seqDestinationFirst + 2] = r.chance (50) ? toPan : toResonance;
    v[seqDestinationFirst + 3] = toOff;
    writePitchTrack (r, v, 0);
    writeShapeTrack (r, v, 1);
    writeShapeTrack (r, v, 2);
}

void designArpeggio (Random& r, Voice& v)
{
    // The base voice is a pluck or keys. The arpeggiator mode and clock divide are then drawn as
    // raw numbers.
    if (r.chance (50))
        designPluck (r, v);
    else
        designKeys (r, v);

    v[arpOn] = 1;
    v[arpMode] = r.range (0, 14);
    v[tempo] = r.range (90, 150);
    v[clockDivide] = r.range (2, 9);
}

// Dispatches only. Each design edits the voice in place and draws from r in its own fixed order.
void design (Archetype a, Random& r, Voice& v)
{
    switch (a)
    {
        case Archetype::bass:       designBass (r, v); break;
        case Archetype::acidBass:   designAcidBass (r, v); break;
        case Archetype::lead:       designLead (r, v); break;
        case Archetype::syncLead:   designSyncLead (r, v); break;
        case Archetype::pad:        designPad (r, v); break;
        case Archetype::keys:       designKeys (r, v); break;
        case Archetype::bell:       designBell (r, v); break;
        case Archetype::organ:      designOrgan (r, v); break;
        case Archetype::brass:      designBrass (r, v); break;
        case Archetype::strings:    designStrings (r, v); break;
        case Archetype::pluck:      designPluck (r, v); break;
        case Archetype::percussion: designPercussion (r, v, kick); break;
        case Archetype::effect:     designEffect (r, v); break;
        case Archetype::sequence:   designSequence (r, v); break;
        case Archetype::arpeggio:   designArpeggio (r, v); break;
    }
}

// Names: an adjective and a noun of the archetype, each name used once across the whole image.
constexpr std::array<const char*, 32> adjectives {
    "Warm", "Dark", "Bright", "Deep", "Soft", "Hard", "Fat", "Thin", "Round", "Wide", "Glassy", "Dusty",
    "Smooth", "Gritty", "Hollow", "Vintage", "Silver", "Golden", "Velvet", "Rusty", "Icy", "Liquid", "Rich",
    "Clean", "Dirty", "Lush", "Dry", "Airy", "Heavy", "Sharp", "Mellow", "Crisp"
};

// Gives percussion names that match the drawn kind. The final return is reached only for a value
// outside the four kinds.
std::vector<const char*> percussionNouns (PercussionKind kind)
{
    switch (kind)
    {
        case kick:  return { "Kick", "Kick Drum", "Thump" };
        case snare: return { "Snare", "Clap", "Rim" };
        case hat:   return { "Hat", "Hi Hat", "Shaker" };
        case tom:   return { "Tom", "Conga", "Zap Tom" };
    }
    return { "Perc" };
}

// Each list needs at least one entry, since NamePool picks from it and falls back on its first
// noun.
std::vector<const char*> nounsFor (Archetype a)
{
    switch (a)
    {
        case Archetype::bass:       return { "Bass", "Sub Bass", "Low End", "Saw Bass", "Pulse Bass", "Mono Bass", "Bottom" };
        case Archetype::acidBass:   return { "Acid Line", "Squelch", "Res Bass", "Rez Line", "Acid Bass" };
        case Archetype::lead:       return { "Lead", "Solo", "Mono Lead", "Saw Lead", "Whistle", "Square Ld", "Line" };
        case Archetype::syncLead:   return { "Sync Lead", "Sync", "Sync Solo", "Tear", "Rip" };
        case Archetype::pad:        return { "Pad", "Choir", "Haze", "Drift", "Cloud", "Wash", "Swell", "Veil" };
        case Archetype::keys:       return { "Keys", "Piano", "E Piano", "Clav", "Tines", "Keyboard" };
        case Archetype::bell:       return { "Bell", "Chime", "Bells", "Mallet", "Glock" };
        case Archetype::organ:      return { "Organ", "Drawbar", "Pipes", "Reed", "Combo Org" };
        case Archetype::brass:      return { "Brass", "Horns", "Stab", "Trumpet", "Brass Sec" };
        case Archetype::strings:    return { "Strings", "Ensemble", "Violins", "Cellos", "Str Sect" };
        case Archetype::pluck:      return { "Pluck", "Harp", "Pizz", "Koto", "Picked" };
        case Archetype::percussion: return { "Perc", "Hit", "Zap Drum", "Drum" };
        case Archetype::effect:     return { "Sweep", "Riser", "Laser", "Wind", "Siren", "Static", "Space", "Drone" };
        case Archetype::sequence:   return { "Seq", "Pattern", "Sequence", "Motor", "Stepper", "Loop" };
        case Archetype::arpeggio:   return { "Arp", "Arpeggio", "Cascade", "Runner", "Spiral" };
    }
    return { "Sound" };
}


// One pool serves every program and combo, so no name repeats anywhere in the image.
class NamePool
{
public:
    juce::String take (Random& r, const std::vector<const char*>& nouns)
    {
        // Tries up to 400 random pairs and rejects any that is longer than nameLength or already
        // used. These draws come from the shared Random, so editing a word list shifts every later
        // sound as well.
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            const juce::String name = juce::String (adjectives[(size_t) r.range (0, (int) adjectives.size() - 1)]) + " "
                                      + nouns[(size_t) r.range (0, (int) nouns.size() - 1)];
            if (name.length() <= nameLength && used.insert (name).second)
                return name;
        }

        // Every pair taken: number the noun instead.
        for (int n = 2;; ++n)
        {
            // When no random pair is free, uses the first noun with a number counting up from 2,
            // such as "Bass 2" then "Bass 3". This loop makes no random draws.
            const auto name = juce::String (nouns.front()) + " " + juce::String (n);
            if (used.insert (name).second)
                return name;
        }
    }

private:
    // Every name given out so far, compared by exact text.
    std::set<juce::String> used;
};

// The categories the factory sounds are filed under, all from the ones the category menus offer.
constexpr int keysCategory = categoryIndex ("Keys");
constexpr int organsCategory = categoryIndex ("Organs");
constexpr int stringsCategory = categoryIndex ("Strings");
constexpr int softLeadCategory = categoryIndex ("Soft Lead");
constexpr int brightLeadCategory = categoryIndex ("Bright Lead");
constexpr int resLeadCategory = categoryIndex ("Res Lead");
constexpr int syncCategory = categoryIndex ("Sync");
constexpr int softBassCategory = categoryIndex ("Soft Bass");
constexpr int brightBassCategory = categoryIndex ("Bright Bass");
constexpr int resBassCategory = categoryIndex ("Res Bass");
constexpr int subBassCategory = categoryIndex ("Sub Bass");
constexpr int brassCategory = categoryIndex ("Brass");
constexpr int instrumentsCategory = categoryIndex ("Instruments");
constexpr int evolutionCategory = categoryIndex ("Evolution");
constexpr int motionCategory = categoryIndex ("Motion");
constexpr int synthCategory = categoryIndex ("Synth");
constexpr int bellsCategory = categoryIndex ("Bells");
constexpr int sequenceCategory = categoryIndex ("Sequence");
constexpr int percussionCategory = categoryIndex ("Percussion");
constexpr int noiseCategory = categoryIndex ("Noise");
constexpr int soundFxCategory = categoryIndex ("Sound FX");

// True only when every index is above 0 and below numCategoryMenuEntries. The assertion below
// makes any name that categoryIndex maps outside that range fail the build. 0 also stays free for
// designCombo's "no override".
constexpr bool offeredByTheMenus (std::initializer_list<int> categories)
{
    for (const int c : categories)
        if (c <= 0 || c >= numCategoryMenuEntries)
            return false;
    return true;
}
static_assert (offeredByTheMenus ({ keysCategory, organsCategory, stringsCategory, softLeadCategory, brightLeadCategory,
                                    resLeadCategory, syncCategory, softBassCategory, brightBassCategory, resBassCategory,
                                    subBassCategory, brassCategory, instrumentsCategory, evolutionCategory, motionCategory,
                                    synthCategory, bellsCategory, sequenceCategory, percussionCategory, noiseCategory,
                                    soundFxCategory }));

/** How open the filter sounds: its cutoff plus half of what the filter envelope adds. */
int brightness (const Voice& v)
{
    // With cutoff 60 and filterEnvAmount 177: 60 + (177 − 127)/2 = 85. An amount below centre
    // lowers the result, and the division truncates toward zero.
    return v[cutoff] + (v[filterEnvAmount] - centre) / 2;
}

/** The category of a program, from its archetype and the layer A voice designed for it. Basses
    and leads are told apart by their filter and envelope, pads by how they move, effects by their
    noise. Reads the voice only, so the sounds stay the same whatever the categories. */
int categoryOf (Archetype archetype, const Voice& v)
{
    // designProgram calls this on layer A before the layer B variation and the split key mode are
    // applied, so neither affects the category.
    switch (archetype)
    {
        case Archetype::bass:
            // Resonance is tested first, so a resonant sub bass is filed as Res Bass. For example,
            // resonance 45, sub1 90 and cutoff 40 gives Res Bass.
            if (v[resonance] >= 40)
                return resBassCategory;
            if (v[sub1] >= 70 && v[cutoff] < 50)
                return subBassCategory;
            // For example, cutoff 60 with brightness 85 is at least 80, so Bright Bass; 79 or
            // below gives Soft Bass.
            return brightness (v) >= 80 ? brightBassCategory : softBassCategory;
        case Archetype::acidBass:   return resBassCategory;
        case Archetype::lead:
            // Resonance is tested first here too; after that, a brightness of 100 or more makes a
            // Bright Lead.
            if (v[resonance] >= 45)
                return resLeadCategory;
            return brightness (v) >= 100 ? brightLeadCategory : softLeadCategory;
        case Archetype::syncLead:   return syncCategory;
        case Archetype::pad:
            // A filter swept by the LFO or a slow swell evolves; the rest is a plain synth pad.
            return lfoDestination (v, 1) == toCutoff || envelopeAttack (v, vcaEnv) >= 80 ? evolutionCategory : synthCategory;
        case Archetype::keys:       return keysCategory;
        case Archetype::bell:       return bellsCategory;
        case Archetype::organ:      return organsCategory;
        case Archetype::brass:      return brassCategory;
        case Archetype::strings:    return stringsCategory;
        case Archetype::pluck:      return instrumentsCategory;
        case Archetype::percussion: return percussionCategory;
        // The test reads noiseLevel, which designEffect draws from 0..90, so noise-heavy effects
        // land in Noise.
        case Archetype::effect:     return v[noiseLevel] >= 60 ? noiseCategory : soundFxCategory;
        case Archetype::sequence:   return sequenceCategory;
        case Archetype::arpeggio:   return motionCategory;
    }
    return synthCategory;
}

/** The archetypes of one bank in slot order: similar sounds sit together. */
std::vector<Archetype> bankPlan()
{
    // Entries are laid out in this order, so bass fills slots 0–13, acid bass 14–19 and so on. The
    // counts sum to 128.
    const std::pair<Archetype, int> counts[] = {
        { Archetype::bass, 14 }, { Archetype::acidBass, 6 }, { Archetype::lead, 12 }, { Archetype::syncLead, 6 },
        { Archetype::pad, 14 }, { Archetype::keys, 10 }, { Archetype::bell, 6 }, { Archetype::organ, 6 },
        { Archetype::brass, 8 }, { Archetype::strings, 10 }, { Archetype::pluck, 10 }, { Archetype::percussion, 8 },
        { Archetype::effect, 6 }, { Archetype::sequence, 7 }, { Archetype::arpeggio, 5 }
    };

    std::vector<Archetype> plan;
    for (const auto& [archetype, count] : counts)
        plan.insert (plan.end(), (size_t) count, archetype);

    // Checks the plan against slotsPerBank. designFactoryImage indexes the plan by every slot
    // number, so the two must agree.
    jassert ((int) plan.size() == slotsPerBank);
    return plan;
}

/** Keeps every parameter within its range and writes a voice's 200 bytes; the name follows. */
void writeVoice (const Voice& v, juce::uint8* dest, int count)
{
    // Clamps each value to 0 through the table's maximum for that position, so a negative value
    // becomes 0 and a larger one becomes the maximum. count must not exceed numParameters.
    const auto& tables = ParameterTables::shared();
    for (int p = 0; p < count; ++p)
        dest[p] = (juce::uint8) juce::jlimit (0, (int) tables.maxValues[p], v[(size_t) p]);
}

void writeName (juce::uint8* record, const juce::String& name)
{
    // The name is written as codes at nameOffset within the record.
    writeNameCodes (record + nameOffset, name);
}

// The archetype is kept so that designCombo can find programs by kind.
struct DesignedProgram
{
    Archetype archetype;
    juce::Array<juce::uint8> record;
};

/** A program: layer A of the archetype, layer B a variation of it (an octave, a detune or a split bass). */
DesignedProgram designProgram (Archetype archetype, Random& r, NamePool& names)
{
    Voice a = initVoice();
    auto nouns = nounsFor (archetype);

    if (archetype == Archetype::percussion)
    {
        // Draws the kind from 0 to 3 through the enum values kick to tom, and swaps in that kind's
        // nouns.
        const auto kind = (PercussionKind) r.range (kick, tom);
        designPercussion (r, a, kind);
        nouns = percussionNouns (kind);
    }
    else
    {
        design (archetype, r, a);
    }

    // Taken before layer B exists and before the key mode may change, so the category reflects
    // layer A as designed.
    const int category = categoryOf (archetype, a);

    // Unless a variation below changes it, layer B is an exact copy of layer A.
    Voice b = a;
    // Four equally likely variations: 0 raises both oscillators an octave, capped at 120; 1 widens
    // the detune to spread 12; 2 builds a split bass only for leads and keys, leaving B identical
    // otherwise; 3 moves cutoff by −20..20 within 0..164.
    switch (r.range (0, 3))
    {
        case 0:  b[osc1Freq] = juce::jmin (b[osc1Freq] + 12, 120); b[osc2Freq] = juce::jmin (b[osc2Freq] + 12, 120); break;
        case 1:  detune (r, b, 12); break;
        case 2:  if (archetype == Archetype::lead || archetype == Archetype::keys)
                 {
                     b = initVoice();
                     designBass (r, b);
                     a[keyMode] = 2;   // split: bass below the split note
                 }
                 break;
        default: b[cutoff] = juce::jlimit (0, 164, b[cutoff] + r.range (-20, 20)); break;
    }

    DesignedProgram program { archetype, {} };
    // The record starts zeroed at programRecordSize, so any byte not written below stays 0.
    program.record.insertMultiple (0, 0, programRecordSize);
    auto* bytes = program.record.getRawDataPointer();
    writeVoice (a, bytes, numParameters);
    // Layer B takes only its first layerBParameters values, written at layerBOffset.
    writeVoice (b, bytes + layerBOffset, layerBParameters);
    // The category is the sound's, so layer B's block carries the same one as layer A's.
    bytes[categoryOffset] = (juce::uint8) category;
    bytes[layerBOffset + categoryOffset] = (juce::uint8) category;
    // The name is drawn last, after both layers have consumed their numbers.
    writeName (bytes, names.take (r, nouns));
    return program;
}

/** A combo: four voices taken from factory programs (layer A), voice 1 renamed after the combo. */
juce::Array<juce::uint8> designCombo (int c, Random& r, const std::vector<DesignedProgram>& programs, NamePool& names)
{
    // Returns pointers into programs, in program order. Those pointers stay valid only because the
    // vector is complete and no longer grows while combos are built.
    auto programsOf = [&programs] (std::initializer_list<Archetype> kinds)
    {
        std::vector<const DesignedProgram*> found;
        for (const auto& p : programs)
            for (auto k : kinds)
                if (p.archetype == k)
                    found.push_back (&p);
        return found;
    };
    // Needs a non-empty list. Every kind asked for below has a nonzero count in bankPlan, so each
    // list has entries.
    auto pickFrom = [&r] (const std::vector<const DesignedProgram*>& from) { return from[(size_t) r.range (0, (int) from.size() - 1)]; };

    const std::initializer_list<Archetype> polyKinds { Archetype::pad, Archetype::keys, Archetype::strings, Archetype::brass,
                                                              Archetype::organ, Archetype::bell, Archetype::pluck };
    const std::initializer_list<Archetype> upperKinds { Archetype::lead, Archetype::keys, Archetype::pluck, Archetype::bell };

    std::array<const DesignedProgram*, voicesPerCombo> voices {};
    std::vector<const char*> nouns;
    int category = 0;   // 0 files the combo as the sound of its first voice

    // The layout rotates with the combo index: 0, 3 and 6 give poly; 1 and 4 a stack; 2 and 7
    // sequences; and 5 sync. For example, combo 13 gives 13 % 8 = 5, a sync set.
    switch (c % 8)
    {
        case 0: case 3: case 6:     // one sound on all four voices, played as a four-voice poly
        {
            const auto* p = pickFrom (programsOf (polyKinds));
            voices = { p, p, p, p };
            nouns = { "Poly", "Chorus", "Unison", "Ensemble" };
            break;
        }
        case 1: case 4:             // bass, upper sound, pad and an arpeggio
            voices = { pickFrom (programsOf ({ Archetype::bass, Archetype::acidBass })), pickFrom (programsOf (upperKinds)),
                       pickFrom (programsOf ({ Archetype::pad, Archetype::strings })), pickFrom (programsOf ({ Archetype::arpeggio })) };
            nouns = { "Split", "Layers", "Stack", "Band", "Rig" };
            break;
        case 2: case 7:             // sequenced parts
            voices = { pickFrom (programsOf ({ Archetype::sequence })), pickFrom (programsOf ({ Archetype::sequence })),
                       pickFrom (programsOf ({ Archetype::percussion })), pickFrom (programsOf ({ Archetype::pad, Archetype::effect })) };
            nouns = { "Grooves", "Machine", "Patterns", "Seq Set" };
            category = sequenceCategory;
            break;
        default:                    // sync leads over a bass
            voices = { pickFrom (programsOf ({ Archetype::syncLead })), pickFrom (programsOf ({ Archetype::syncLead })),
                       pickFrom (programsOf ({ Archetype::bass })), pickFrom (programsOf ({ Archetype::pad })) };
            nouns = { "Sync Set", "Sync Stack", "Sync Rig", "Sync Mix" };
            category = syncCategory;
            break;
    }

    // Some combos use two or three voices only.
    const int usedVoices = (c % 5 == 2) ? 2 : (c % 5 == 4) ? 3 : 4;

    // usedVoices comes from c % 5: 2 gives two voices and 4 gives three, and blocks past
    // usedVoices stay zero. For example, combo 12 is a stack with 12 % 5 = 2, so only its bass and
    // upper voices are filled.
    juce::Array<juce::uint8> combo;
    combo.insertMultiple (0, 0, comboRecordSize);
    auto* bytes = combo.getRawDataPointer();

    for (int v = 0; v < usedVoices; ++v)
    {
        // The voice's parameters, its program's category among them.
        auto* block = bytes + v * voiceBlockSize;
        // Copies only the first numParameters bytes, which is layer A. The program's layer B and
        // name are not copied.
        std::memcpy (block, voices[(size_t) v]->record.getRawDataPointer(), (size_t) numParameters);

        // The same sound on several voices: spread them a little so they do not phase.
        if (v > 0 && voices[(size_t) v] == voices[0])
        {
            // Offsets the fine tunings: voice 1 gets −1/+1, voice 2 +2/−2 and voice 3 −3/+3,
            // clamped to 0..100. This runs for every voice of a poly combo, and elsewhere only
            // when pickFrom drew voice 0's program again.
            block[osc1Fine] = (juce::uint8) juce::jlimit (0, 100, (int) block[osc1Fine] + (v % 2 == 0 ? v : -v));
            block[osc2Fine] = (juce::uint8) juce::jlimit (0, 100, (int) block[osc2Fine] + (v % 2 == 0 ? -v : v));
        }
    }

    // Sequence and sync sets are filed as such; any other combo as the sound of its first voice.
    if (category != 0)
        bytes[categoryOffset] = (juce::uint8) category;
    // Combo names come from the same pool as program names, so they cannot repeat a program's
    // name.
    writeName (bytes, names.take (r, nouns));
    return combo;
}
} // namespace

// The same seed always produces the same image. All programs of all banks are designed first and
// the combos after them, because combos point into the finished programs list.
juce::MemoryBlock designFactoryImage (juce::uint64 seed)
{
    Random random (seed);
    NamePool names;
    const auto plan = bankPlan();

    std::vector<DesignedProgram> programs;
    std::array<std::unique_ptr<Bank_Program>, numProgramBanks> banks;

    for (int n = 0; n < numProgramBanks; ++n)
    {
        // Banks are named "Factory 0", "Factory 1" and so on.
        banks[(size_t) n] = std::make_unique<Bank_Program> ("Factory " + juce::String (n));
        for (int p = 0; p < slotsPerBank; ++p)
        {
            programs.push_back (designProgram (plan[(size_t) p], random, names));
            // The bank gets the record, and programs keeps its own entry for designCombo to draw
            // from.
            storeProgramInBank (*banks[(size_t) n], p, programs.back().record);
        }
    }

    Bank_Combo combos ("Factory Combos");
    // There is one combo per slot, with c also steering the layout and voice count inside
    // designCombo.
    for (int c = 0; c < slotsPerBank; ++c)
        storeComboInBank (combos, c, designCombo (c, random, programs, names));

    // Banks 0 to 3 are listed by hand, so this line has to be kept in step with numProgramBanks.
    const Bank_Program* const bankPointers[numProgramBanks] = { banks[0].get(), banks[1].get(), banks[2].get(), banks[3].get() };
    return buildTetraDataImage (bankPointers, combos, factoryDataFirstByte);
}
} // namespace FactorySoundDesigner
