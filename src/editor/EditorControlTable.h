#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

class QorCont;

// The 117 value controls of the program editor: for each its caption, place and size on the
// 1148 x 684 design, range, form, value text kind, list width and section. Control i edits record
// position i, so the rows are in record order, not in screen order. The parameter editor and its
// enlarged view build their controls from this table.
namespace EditorControlTable
{
/** One control. `y` is the caption line, as QorCont::configure takes it (the control's top edge
    lies 16 pixels above). */
struct Row
{
    /** Empty for the controls that show no caption. */
    const char* caption;
    int x;
    int y;
    int width;
    int height;
    int minimum;
    int maximum;
    /** A ControlType. */
    int type;
    /** A ValueTextKind, as passed with a value to parameterValueText. */
    int formatId;
    int listWidth;
    /** The framed section the control belongs to, or noSection. */
    int section;
};

inline constexpr int numControls = 117;
inline constexpr int numSections = 11;
inline constexpr int noSection = -1;

/** The row of every control, indexed by control number (= record position). */
const std::array<Row, numControls>& rows() noexcept;

/** Configures `control` as control `index` (paramIndex = index) from its row; leaves its section,
    background and visibility to the owner. Does nothing for an index outside the table. */
void configure (QorCont& control, int index);

/** Configures `control` as control `index` (paramIndex = index) from `row`, which may differ from
    the control's own table row; leaves its section, background and visibility to the owner. */
void configure (QorCont& control, int index, const Row& row);

// Groups of controls that the panels treat apart.

/** Attack of the filter envelope, the amp envelope and envelope 3; decay, sustain and release
    follow it. The envelope editors mirror these four controls. */
inline constexpr int filterEnvelopeAttack = 28;
inline constexpr int ampEnvelopeAttack = 36;
inline constexpr int envelope3Attack = 66;
inline constexpr int controlsPerEnvelope = 4;

/** The split point (a note 0 to 120), also shown on the split strip, and the key mode. Both are
    drawn straight on the panel's background and never take a layer offset. */
inline constexpr int splitPoint = 99;
inline constexpr int keyMode = 100;

/** True for the split point and the key mode, whose one value serves every layer: their edits
    and their shown values never take a layer offset. */
inline constexpr bool takesNoLayerOffset (int index) noexcept
{
    return index == splitPoint || index == keyMode;
}

/** The tempo, the one control whose range does not start at 0. */
inline constexpr int tempo = 101;

/** The four sequence destinations: placed outside the panel, in no section; the sequencer
    editor shows and edits them with controls of its own. */
inline constexpr int firstSequenceDestination = 107;
inline constexpr int lastSequenceDestination = 110;

/** The assignment lists of the four knobs, shown only in assign mode. */
inline constexpr int firstKnobAssignment = 111;
inline constexpr int lastKnobAssignment = 114;

/** The fill of the section boxes, which the controls take as their background. */
inline const juce::Colour sectionFillColour { 0xff232323 };
} // namespace EditorControlTable
