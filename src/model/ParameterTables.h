#pragma once

#include "model/ModelConstants.h"
#include "model/ValueTextKind.h"

#include <juce_core/juce_core.h>

/** One row of the parameter table: a record position's long name, NRPN number, largest value and
    display kind. */
struct ParameterRow
{
    const char* longName;
    int nrpn;
    juce::int16 maximum;
    ValueTextKind displayKind;
};

/** The row of record position 0 to 199, or nullptr for any other position. */
const ParameterRow* parameterRow (int position) noexcept;

/** The parameter tables of a Tetra program, indexed by record position (the order of the dump data):
    the NRPN number of each position and its inverse, the largest value and the display kind.

    The MIDI link state (`MidiCntrState`) owns one set: it derives from this class (or holds it and
    forwards), runs both builders once as the first step of its set-up, and never changes the arrays
    afterwards, so any thread may read them without a lock. Stateless readers that have no
    `MidiCntrState` at hand use `ParameterTables::shared()`, built on first use.

    Layered parameter numbers: a position plus 0 (layer A), 200 (layer B, positions 0 to 183), or
    512, 768, 1024, 1280 (combo voices 1 to 4). */
class ParameterTables
{
public:
    /** NRPN number of each of the 200 record positions. */
    juce::Array<int> nrpnOrder;
    /** Record position of each NRPN number 0 to 255. */
    juce::Array<int> nrpnInverse;
    /** Largest value of each position; a normalised host value is the value divided by it. */
    juce::Array<juce::int16> maxValues;
    /** Display kind of each position, passed with a value to `parameterValueText`. */
    juce::Array<ValueTextKind> displayKinds;

    /** Appends the 200 entries of `nrpnOrder` and the 256 of `nrpnInverse`; runs on empty arrays. */
    void buildParameterOrderTable();
    /** Appends the 200 entries of `maxValues` and `displayKinds`; runs on empty arrays. */
    void buildParameterPropertyTables();

    /** NRPN number of a layered parameter number. */
    int parameterIndexToNrpn (int layeredNumber) const noexcept;
    /** Layered parameter number of an NRPN number. */
    int nrpnToParameterIndex (int nrpn) const noexcept;

    /** A fully built set, made once on first use. */
    static const ParameterTables& shared();
};
