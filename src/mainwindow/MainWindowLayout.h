#pragma once

#include "engine/EngineConstants.h"
#include "widgets/QorBut.h"

#include <juce_graphics/juce_graphics.h>

// The design of the main window: every place is in design units of a window 1148 wide, scaled by
// the UI scale (window width / 1148) unless said otherwise. Colours are ARGB.
namespace MainWindowLayout
{
inline constexpr int designWidth = kervex::editor::wideWidth;
/** The main window's own size when it is built; the editor shell then gives it the window's. */
inline constexpr int builtHeight = 676;

// Title strip: 23 high and never scaled; the panels below it start at its height.
inline constexpr int titleStripHeight = 23;
/** The strip's own size when built, before the main window widens it. */
inline constexpr int titleStripBuiltWidth = 1024;
inline constexpr juce::uint32 titleStripColour = 0xff2e3335;

struct TitleButton
{
    const char* caption;
    int id;
    int style;
    int x;
    int width;
};

inline constexpr int titleButtonY = 4;
inline constexpr int titleButtonHeight = 16;
inline constexpr int numTitleButtons = 11;
/** In build order; the ids are the title-bar commands, 48 and 49 also the `TetraMode`s. */
inline constexpr TitleButton titleButtons[numTitleButtons] {
    { "PROGRAM", 48, ButtonStyle::modeButton, 49, 70 },
    { "COMBO", 49, ButtonStyle::modeButton, 122, 70 },
    { "MULTI", 100, ButtonStyle::modeButton, 195, 70 },
    { "BANKS", 99, ButtonStyle::panelButton, 273, 50 },
    { "HOST", 729, ButtonStyle::panelButton, 326, 50 },
    { "FILE", 75, ButtonStyle::panelButton, 384, 50 },
    { "EDIT", 73, ButtonStyle::panelButton, 437, 50 },
    { "MIDI", 77, ButtonStyle::panelButton, 490, 50 },
    { "Send", 701, ButtonStyle::panelButton, 543, 50 },
    { "Recv", 71, ButtonStyle::panelButton, 596, 50 },
    { "WRITE", 969, ButtonStyle::panelButton, 654, 50 },
};

/** The commands of the title-bar buttons and of the editor's and sequencer's command buttons: each
    button's id is its command. */
namespace TitleCommand
{
inline constexpr int program = 48;
inline constexpr int combo = 49;
inline constexpr int receive = 71;
inline constexpr int edit = 73;
inline constexpr int file = 75;
inline constexpr int midi = 77;
inline constexpr int editorView = 97;
inline constexpr int sequencerView = 98;
inline constexpr int banks = 99;
inline constexpr int multi = 100;
inline constexpr int assignOn = 190;
inline constexpr int assignOff = 191;
inline constexpr int firstLayer = 200;
inline constexpr int lastLayer = 203;
inline constexpr int send = 701;
inline constexpr int host = 729;
inline constexpr int write = 969;
} // namespace TitleCommand

/** Item ids of the title strip's menus. */
namespace TitleMenuItem
{
inline constexpr int copy = 1;
inline constexpr int paste = 2;
inline constexpr int load = 1;
inline constexpr int save = 2;
inline constexpr int about = 3;
inline constexpr int currentPreset = 1;
inline constexpr int fxBankPreset = 2;
} // namespace TitleMenuItem

/** Item ids of the editor display's program and combo menus: the banks from `firstBankItem`, the
    programs or combos of the shown bank from `firstSlotItem`. */
namespace DisplayMenuItem
{
inline constexpr int firstBankItem = 100000;
inline constexpr int firstSlotItem = 1000;
} // namespace DisplayMenuItem

/** The channel menu's items and the layer buttons' captions in multi mode. */
inline constexpr const char* channelItemPrefix = "Channel ";
inline constexpr const char* layerChannelPrefix = "Chan. ";

/** A mode button (style 135) shows on or off through its inner button's colour. */
inline constexpr juce::uint32 modeButtonOnColour = 0xffdcb598;
inline constexpr juce::uint32 modeButtonOffColour = 0xffacaaae;

inline constexpr juce::uint32 titleLabelTextColour = 0xffffffff;
inline constexpr const char* titleLabelTypeface = "Arial";
inline constexpr int channelLabelBounds[4] = { 772, 3, 60, 17 };
inline constexpr float channelLabelFontHeight = 12.0f;
inline constexpr juce::uint32 channelLabelFill = 0xff000000;
inline constexpr juce::uint32 channelLabelBorder = 0xff9f9f9f;
inline constexpr const char* channelLabelPrefix = "Chan: ";
inline constexpr int statusLabelBounds[4] = { 852, 2, 300, 15 };
inline constexpr float statusLabelFontHeight = 13.0f;
inline constexpr juce::uint32 statusLabelFill = 0xff2e3335;

// The three-bar menu button: 36 x 36, placed so that it hangs 3 pixels above the strip.
inline constexpr int menuButtonBounds[4] = { 6, -3, 36, 36 };
inline constexpr juce::uint32 menuBarColour = 0xff999999;
inline constexpr int menuBarX = 8;
inline constexpr int menuBarTops[3] = { 8, 14, 20 };
inline constexpr int menuBarWidth = 20;
inline constexpr int menuBarHeight = 3;
/** What the menu button leaves in its command code: open the library manager window. */
inline constexpr int menuButtonCommand = 128;

// The Tetra's on-line state, shown by the title strip, the keyboard panel and the MIDI setup window.
inline constexpr const char* onlineText = "DSI:  TETRA ON-LINE";
inline constexpr const char* offlineText = "OFF-LINE";

// Keyboard panel: the drawer lies at the bottom; closed, only its bar lies inside a window of
// design height 702.
inline constexpr int keyboardTop = 682;
inline constexpr int keyboardHeight = 172;

// Editor panel in the sequencer view: a thumbnail at the right of the tracks.
inline constexpr int thumbnailX = 680;
inline constexpr int thumbnailY = 200;
inline constexpr int thumbnailWidth = 456;
inline constexpr int thumbnailHeight = 264;
/** The hidden bank browser's size. */
inline constexpr int hiddenBrowserSize = 10;
/** The editor panel's height while the bank browser lies below it. */
inline constexpr int editorAboveBrowserHeight = 170;

// Bank browser: only its margins scale; its block of buttons and lists keeps its design size and is
// centred in the window's width.
inline constexpr int browserFrameMargin = 13;
inline constexpr int browserBlockTop = 174;
inline constexpr int browserBlockWidth = 550;
inline constexpr int browserButtonWidth = 70;
inline constexpr int browserButtonHeight = 18;
inline constexpr int browserRowHeight = 26;
inline constexpr int browserListWidth = 350;
inline constexpr int browserCategoryColumns = 4;
inline constexpr int browserCategoryRows = 7;

/** Where the bank browser and its controls go: the browser in the window, everything else in the
    browser's own pixels. */
struct BankBrowserPlaces
{
    juce::Rectangle<int> browser;
    juce::Rectangle<int> frame;
    juce::Rectangle<int> bankButtons[4];
    juce::Rectangle<int> fileButton, midiButton, presetsButton;
    /** The "Use Loaded Data" switch keeps its size. */
    juce::Point<int> loadedDataSwitch;
    /** The program list, or the combo list in its place. */
    juce::Rectangle<int> list;
    /** Button c + 4 r in column c, row r. */
    juce::Rectangle<int> categoryButtons[browserCategoryColumns * browserCategoryRows];
    juce::Rectangle<int> okButton;
};

/** The bank browser's places in a window `width` wide whose keyboard panel lies at `keyboardTop`. */
BankBrowserPlaces bankBrowserPlaces (int width, int keyboardTop, float scale);

// About box: drawn unscaled at a fixed corner, over a veil on the whole window.
inline constexpr const char* versionText = "3.1.0";
inline constexpr int aboutClosingTimeMs = 2000;
inline constexpr int aboutCornerX = 383;
inline constexpr int aboutCornerY = 150;
inline constexpr juce::uint32 aboutVeilColour = 0x66000000;
inline constexpr juce::uint32 aboutTextColour = 0xffffffff;
inline constexpr float aboutFontHeight = 13.0f;
/** Places relative to the corner: the picture, the version line, the copyright line, the logo. */
inline constexpr int aboutPictureBounds[4] = { 0, 0, 382, 200 };
inline constexpr int aboutVersionBounds[4] = { 30, 5, 300, 30 };
inline constexpr int aboutCopyrightBounds[4] = { 35, 170, 300, 30 };
inline constexpr int aboutLogoBounds[4] = { 15, 250, 350, 145 };
inline constexpr const char* copyrightLine = "\xc2\xa9 Kervex. All rights reserved.";

// Window-tool strip of the library manager window.
inline constexpr int windowToolWidth = 70;
inline constexpr int windowToolHeight = 22;
inline constexpr int windowMarkY = 2;

/** Bounds from a four-entry table. */
inline juce::Rectangle<int> boundsOf (const int (&b)[4])
{
    return { b[0], b[1], b[2], b[3] };
}
} // namespace MainWindowLayout

/** What a window-tool strip asks of the window that holds it. */
namespace WindowToolCode
{
inline constexpr int minimise = 120;
inline constexpr int toggleFullScreen = 121;
inline constexpr int hide = 122;
} // namespace WindowToolCode
