#pragma once

#include "editor/EditorControlTable.h"
#include "mainwindow/ViewCommand.h"
#include "widgets/WidgetEventCode.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The design of the parameter editor and its enlarged section view: the framed sections, the
// places of the children besides the 117 value controls, colours, fonts, button ids and request
// codes. All places are in design pixels of the 1148 x 684 panel, scaled as a whole.
namespace EditorPanelLayout
{
inline constexpr int designWidth = 1148;
inline constexpr int designHeight = 684;

struct Box
{
    int x, y, width, height;
};

/** A framed section: its box and its title ("" draws none). */
struct Section
{
    Box box;
    const char* title;
};

/** Section 10 lies above the panel's top edge: its controls (the split point and the key mode)
    sit in the layer-button row, and only the enlarged view shows the box. */
inline constexpr std::array<Section, EditorControlTable::numSections> sections { {
    { { 13, 11, 562, 154 }, "OSCILLATORS" },
    { { 13, 174, 562, 154 }, "LOW PASS FILTER" },
    { { 13, 337, 562, 154 }, "AMP" },
    { { 13, 500, 562, 154 }, "ENVELOPE 3" },
    { { 587, 174, 200, 317 }, "MODULATORS" },
    { { 798, 174, 200, 317 }, "CONTROLS" },
    { { 1008, 366, 128, 124 }, "UNISON" },
    { { 587, 500, 549, 154 }, "LFO" },
    { { 885, 11, 250, 154 }, "" },
    { { 1008, 174, 128, 183 }, "PUSH IT!" },
    { { 885, -98, 282, 62 }, "" },
} };

inline constexpr int filterSection = 1;
inline constexpr int sequencerSection = 8;
inline constexpr int pushItSection = 9;
inline constexpr int splitSection = 10;

/** A note chosen on the split strip above this is taken as this. */
inline constexpr int highestSplitNote = 120;

/** Section 9's title in assign mode. */
inline constexpr const char* assignTitle = "ASSIGN PARAMS";

// Children besides the value controls.
inline constexpr Box filterEnvelopeBounds { 342, 176, 226, 82 };
inline constexpr Box ampEnvelopeBounds { 342, 339, 226, 82 };
inline constexpr Box envelope3Bounds { 342, 502, 226, 82 };
inline constexpr Box splitStripBounds { 598, 142, 269, 18 };
inline constexpr Box assignButtonBounds { 1025, 329, 95, 18 };
inline constexpr Box sequencerButtonBounds { 910, 20, 96, 24 };
/** Layer button k lies layerButtonStride further right than button k - 1. */
inline constexpr Box firstLayerButtonBounds { 606, 106, 60, 20 };
inline constexpr int layerButtonStride = 65;
inline constexpr int numLayerButtons = 4;
inline constexpr Box layerLabelBounds { 583, 62, 90, 34 };
/** The LCD keeps its own size (that of its picture). */
inline constexpr Box lcdBounds { 674, 56, 188, 41 };
/** The area that holds section 9's title, repainted when the assign mode changes. */
inline constexpr Box assignTitleArea { 1016, 160, 115, 30 };

/** Title and badge pictures (their sizes are fixed in ArtCatalogue) and where they are drawn. */
inline constexpr int logoX = 615;
inline constexpr int logoY = 15;
inline constexpr int badgeX = 368;
inline constexpr int badgeY = 590;

// Buttons: their captions and the ids the main window acts on.
inline constexpr const char* assignCaption = "Assign Params";
inline constexpr const char* pushItCaption = "Push It!";
inline constexpr const char* sequencerCaption = "SEQUENCER";
inline constexpr const char* layerButtonCaptions[numLayerButtons] = { "Layer A", "Layer B", "Voice 3", "Voice 4" };
/** The assign button carries the id of the command that leaves the current mode. */
inline constexpr int enterAssignModeId = 190;
inline constexpr int leaveAssignModeId = 191;
inline constexpr int sequencerViewId = ViewCommand::sequencer;
inline constexpr int firstLayerButtonId = 200;

/** The panel's change message asks for the enlarged view of section requestCode - this. */
inline constexpr int sectionRequestBase = 100;

// Looks.
inline constexpr juce::uint32 panelBackground = 0xff2e3335;
inline constexpr juce::uint32 ringColour = 0xff606060;
inline constexpr juce::uint32 sectionOutline = 0xffe4e4e4;
inline constexpr juce::uint32 titleColour = 0xffffffff;
inline constexpr juce::uint32 layerLabelColour = 0xffdcba45;
/** Fourteen ring outlines around one centre behind the sections, 300 to 1600 across. */
inline constexpr float ringCentre = 600.0f;
inline constexpr int ringCount = 14;
inline constexpr float firstRingDiameter = 300.0f;
inline constexpr float ringDiameterStep = 100.0f;
inline constexpr float lineThickness = 2.0f;
inline constexpr float cornerSize = 10.0f;
inline constexpr const char* fontName = "Arial";
inline constexpr float titleFontHeight = 14.0f;
/** The title's start and baseline, relative to the section box. */
inline constexpr int titleIndent = 8;
inline constexpr int titleBaseline = 16;
inline constexpr float layerLabelFontHeight = 30.0f;
inline constexpr float assignFontHeight = 12.0f;
inline constexpr float sequencerFontHeight = 13.0f;
inline constexpr float layerButtonFontHeight = 12.0f;

/** A design box times the scale, each value truncated. */
inline juce::Rectangle<int> scaled (Box b, float scale)
{
    return { (int) ((float) b.x * scale), (int) ((float) b.y * scale), (int) ((float) b.width * scale),
             (int) ((float) b.height * scale) };
}

inline juce::Rectangle<int> scaled (juce::Rectangle<float> b, float scale)
{
    return { (int) (b.getX() * scale), (int) (b.getY() * scale), (int) (b.getWidth() * scale),
             (int) (b.getHeight() * scale) };
}

/** A framed section's rounded box at `box` (pixels): the section fill, then the outline, with the
    corner and the line thickness at `scale`. */
inline void drawSectionBox (juce::Graphics& g, juce::Rectangle<float> box, float scale)
{
    g.setColour (EditorControlTable::sectionFillColour);
    g.fillRoundedRectangle (box, cornerSize * scale);
    g.setColour (juce::Colour (sectionOutline));
    g.drawRoundedRectangle (box, cornerSize * scale, lineThickness * scale);
}
} // namespace EditorPanelLayout

// The enlarged view of one section.
namespace FlashPanelLayout
{
/** The view's fixed scale, whatever the window's. */
inline constexpr float scale = 1.2f;
/** The top of the shown box in the view; the box is centred across the view's width. */
inline constexpr int boxTop = 100;
/** The dimmed veil over the window. */
inline constexpr juce::uint32 veil = 0x77000000;

inline constexpr const char* sequencerTitle = "SEQUENCER";
inline constexpr const char* pushItTitle = "PUSH IT!  &  ASSIGN PARAMS";
/** Section widths before the general growth, and the growth. */
inline constexpr int pushItWidth = 280;
inline constexpr int lfoWidth = 560;
inline constexpr int lfoSection = 7;
inline constexpr int boxGrowth = 5;
inline constexpr int splitSectionExtraWidth = 200;
inline constexpr int splitSectionExtraHeight = 30;
/** The title's baseline below the box top (design pixels). */
inline constexpr int titleBaseline = 18;

/** A control's place relative to its box: this far right of and below its panel place. */
inline constexpr int controlShiftX = 3;
inline constexpr int controlShiftY = 20;
/** A control's stored top lies this far above the caption line its table row gives. */
inline constexpr int captionLineOffset = 16;
/** The knob assignment lists move beside controls 96 to 98: right by this, down by the first
    step and then knobListStepY more per list. */
inline constexpr int knobListShiftX = 140;
inline constexpr int knobListShiftY = 25;
inline constexpr int knobListStepY = 3;

/** The split point and the key mode are configured again in the view, inside section 10's box. */
inline constexpr EditorControlTable::Row splitRow { "Split", 1056, -76, 50, 32, 0, 120, ControlType::list, 777, 110, 10 };
inline constexpr EditorControlTable::Row keyModeRow { "Stack A/B", 940, -76, 66, 32, 0, 2, ControlType::list, 119, 120, 10 };

/** Control 59 is wider in the view. */
inline constexpr int wideAmountControl = 59;
inline constexpr int wideAmountX = 1073;
inline constexpr int wideAmountWidth = 65;

/** The envelope editor of sections 1 to 3, relative to the shown box (scaled by the view). It
    moves right with the controls, so it keeps clear of the caption beside it as in the editor. */
inline constexpr int envelopeX = 332;
inline constexpr int envelopeY = 4;
/** The split strip of section 10, relative to the shown box; drawn larger than the view. */
inline constexpr int splitStripX = 18;
inline constexpr int splitStripY = 50;
inline constexpr float splitStripScale = 1.7f;
} // namespace FlashPanelLayout
