#pragma once

// Every picture of the widget set: its file in resources/ and its size in pixels, with the frame
// layout of the strips. The art generator draws each picture at this size and the widgets load it
// from the compiled-in data by the same file name, so this list is the one place both agree on.
// Plain constants only, so the generator can use it without the rest of the system.

namespace ArtCatalogue
{
struct Picture
{
    const char* fileName;
    int width;
    int height;
};

// Value control.
inline constexpr Picture listValueBox { "list_value_box.png", 200, 18 };
inline constexpr Picture listArrow { "list_arrow.png", 14, 18 };
/** Only its left 100 columns are drawn, stretched to the control's width. */
inline constexpr Picture listFrame { "list_frame.png", 113, 17 };
inline constexpr int listFrameUsedWidth = 100;
/** Off state at x 0 and on state at x 36, each 37 wide (the cells share column 36). */
inline constexpr Picture switchStates { "switch_states.png", 74, 20 };
inline constexpr int switchCellWidth = 37;
inline constexpr int switchOnX = 36;
/** 55 frames of 56 x 56; frame n starts at x = 58 n. */
inline constexpr Picture knobStrip { "knob_strip.png", 3188, 56 };
inline constexpr int knobFrameCount = 55;
inline constexpr int knobFrameSize = 56;
inline constexpr int knobFrameStride = 58;
/** The knob turns this many degrees from one frame to the next. */
inline constexpr double knobDegreesPerFrame = 5.35;

// Envelope editor and LCD.
inline constexpr Picture envelopePanel { "envelope_panel.png", 218, 73 };
inline constexpr Picture glassOverlay { "glass_overlay.png", 210, 65 };
inline constexpr Picture lcdBackground { "lcd_background.png", 188, 41 };

// Buttons and labels.
/** The LED of a toggle button; its left 15 columns are drawn. */
inline constexpr Picture buttonLedOff { "button_led_off.png", 20, 11 };
inline constexpr Picture buttonLedOn { "button_led_on.png", 20, 11 };
inline constexpr int buttonLedUsedWidth = 15;
/** Off LED at x 0 and on LED at x 15, each 14 x 9. */
inline constexpr Picture switchLed { "switch_led.png", 28, 9 };
inline constexpr int switchLedCellWidth = 14;
inline constexpr int switchLedOnX = 15;
/** A category button face: the upper half is drawn, the lower half is the pressed face. */
inline constexpr Picture categoryButton { "category_button.png", 100, 36 };

// The shared images of the MIDI link state.
inline constexpr Picture panelStrip { "panel_strip.png", 1440, 78 };
inline constexpr Picture whiteKeyUp { "key_white_up.png", 25, 152 };
inline constexpr Picture whiteKeyDown { "key_white_down.png", 25, 152 };
inline constexpr Picture blackKeyUp { "key_black_up.png", 16, 100 };
inline constexpr Picture blackKeyDown { "key_black_down.png", 16, 100 };

// Check box and millisecond slider of the MIDI setup window (used by the instrument build only).
inline constexpr Picture checkTicked { "check_ticked.png", 20, 11 };
inline constexpr Picture checkUnticked { "check_unticked.png", 20, 11 };
inline constexpr Picture checkPressed { "check_pressed.png", 20, 11 };
/** Arrow zones x 0..17 and 183..199 around a value bar from x 18 to x 182. */
inline constexpr Picture rateSliderBar { "rate_slider_bar.png", 200, 18 };
inline constexpr Picture rateSliderPressed { "rate_slider_pressed.png", 200, 18 };
/** The value bar starts at x 18 and is 164 wide; the arrow buttons are 18 wide, the left one at
    x 0 and the right one where the bar ends, at x 182. */
inline constexpr int rateSliderBarX = 18;
inline constexpr int rateSliderBarWidth = 164;
inline constexpr int rateSliderArrowWidth = 18;
inline constexpr int rateSliderRightArrowX = rateSliderBarX + rateSliderBarWidth;

// Keyboard strips and wheels.
/** A miniature keyboard of 25 pixels to the octave. */
inline constexpr Picture keyStrip { "key_strip.png", 269, 18 };
inline constexpr int keyStripOctaveWidth = 25;
inline constexpr Picture numberBox { "number_box.png", 27, 13 };
/** 35 frames of 55 x 200; frame f starts at x = 54 f (the last one is cut 3 columns short). */
inline constexpr Picture wheelStrip { "wheel_strip.png", 1888, 200 };
inline constexpr int wheelFrameCount = 35;
inline constexpr int wheelFrameWidth = 55;
inline constexpr int wheelFrameStride = 54;

// Program and combo grid: the texture laid over the list at a quarter opacity, and the scroll thumb.
inline constexpr Picture gridBackground { "grid_background.png", 246, 360 };
inline constexpr Picture gridThumb { "grid_thumb.png", 14, 31 };

// Sequencer track: the screen behind the sixteen bars, stretched over the whole track.
inline constexpr Picture sequencerTrack { "seq_track_background.png", 458, 155 };

// Parameter editor: the title drawn at the top of the panel and the badge in the envelope 3 section.
inline constexpr Picture editorLogo { "editor_logo.png", 245, 31 };
inline constexpr Picture editorBadge { "editor_badge.png", 179, 52 };

// Keyboard panel: the drawer's bar, stretched over the panel's width, and the well behind each wheel.
inline constexpr Picture keyboardBar { "keyboard_bar.png", 100, 20 };
inline constexpr Picture wheelWell { "wheel_well.png", 81, 206 };

// Window chrome: the about box's picture naming the instrument and the maker's logo, and the
// window-tool strip's three marks (the close mark in columns 0 to 15), plain and with symbols.
inline constexpr Picture aboutPicture { "about_picture.png", 584, 304 };
inline constexpr Picture makerLogo { "maker_logo.png", 389, 162 };
inline constexpr Picture windowMarks { "window_marks.png", 53, 17 };
inline constexpr Picture windowMarksLit { "window_marks_lit.png", 53, 17 };
inline constexpr int windowMarkCellWidth = 16;
// Library buttons: the body is drawn from its left end, scaled to half size; the right end cap
// closes it at the button's right edge.
inline constexpr Picture libButtonBody { "lib_button_body.png", 200, 48 };
inline constexpr Picture libButtonCap { "lib_button_cap.png", 10, 48 };

// Program library list: the scroll thumb, drawn at its own size beside the rows.
inline constexpr Picture libraryThumb { "library_thumb.png", 25, 43 };

inline constexpr Picture all[] {
    listValueBox, listArrow, listFrame, switchStates, knobStrip,
    envelopePanel, glassOverlay, lcdBackground,
    buttonLedOff, buttonLedOn, switchLed, categoryButton,
    panelStrip, whiteKeyUp, whiteKeyDown, blackKeyUp, blackKeyDown,
    checkTicked, checkUnticked, checkPressed, rateSliderBar, rateSliderPressed,
    keyStrip, numberBox, wheelStrip,
    gridBackground, gridThumb,
    sequencerTrack,
    editorLogo, editorBadge,
    keyboardBar, wheelWell,
    aboutPicture, makerLogo, windowMarks, windowMarksLit,
    libButtonBody, libButtonCap,
    libraryThumb
};
} // namespace ArtCatalogue
