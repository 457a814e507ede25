#pragma once

#include <juce_core/juce_core.h>

// The panels that the main window opens over the editor and the look shared by the message box
// and the host preset slot overlay.
namespace PanelKind
{
/** The write dialog; no argument. */
inline constexpr int writeDialog = 100;
/** The about box; the argument is its closing time in ms (0: no timer). */
inline constexpr int aboutBox = 102;
/** The bank browser; no argument. */
inline constexpr int bankBrowser = 103;
/** The host preset slot overlay; the argument is the preset slot 0 to 127. */
inline constexpr int hostSlotOverlay = 107;
} // namespace PanelKind

/** The message box's text when a command would send to the Tetra while no MIDI output is open;
    `command` names what to do again ("transfer", "write"). */
inline juce::String noMidiOutputMessage (const juce::String& command)
{
    return "No MIDI output is open: choose the Tetra's port in MIDI setup, then " + command + " again.";
}

namespace PanelLayout
{
/** The id of every OK and CANCEL button of the message box and the host slot overlay. */
inline constexpr int dialogButtonId = 999;
inline constexpr int dialogButtonWidth = 60;
inline constexpr int dialogButtonHeight = 24;
/** OK and CANCEL sit this far right of the box's left edge. */
inline constexpr int okButtonX = 368;
inline constexpr int cancelButtonX = 280;

inline constexpr int messageBoxWidth = 460;
inline constexpr int messageBoxHeight = 100;
inline constexpr int messageTextY = 10;
inline constexpr int messageButtonsY = 64;

inline constexpr int hostSlotBoxWidth = 500;
inline constexpr int hostSlotBoxHeight = 200;
inline constexpr int hostSlotLabelY = 50;
inline constexpr int hostSlotButtonsY = 164;
inline constexpr int hostSlotHeadingY = 15;
inline constexpr int hostSlotHintY = 85;
inline constexpr int textLineHeight = 24;
} // namespace PanelLayout
