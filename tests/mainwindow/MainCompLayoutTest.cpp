// The main window's layout at every width: each panel's bounds and scale for the editor view, the
// sequencer view, the bank browser and the overlays, as a table of window sizes.

#include "editor/EditorPanel.h"
#include "editor/SeqPanel.h"
#include "engine/MIDI_Setup.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

using namespace windowtest;
using juce::Rectangle;

namespace
{
/** Every bound of one window size, worked out by hand from the design (s = width / 1148). */
struct LayoutCase
{
    int width, height;
    int keyboardTop;                  ///< int (682 s)
    Rectangle<int> keyboard;
    Rectangle<int> thumbnail;         ///< the editor panel in the sequencer view
    Rectangle<int> sequencerPanel;
    int editorAboveBrowser;           ///< int (170 s)
    Rectangle<int> browser;
    Rectangle<int> frame;
    Rectangle<int> list;
    Rectangle<int> okButton;
    Rectangle<int> bankButton0, bankButton3, fileButton, midiButton, presetsButton;
    juce::Point<int> loadedDataSwitch;
    Rectangle<int> categoryButton0, categoryButton27;
    // The keyboard panel's children.
    Rectangle<int> octaveStrip, velocitySetter, pitchWheel, modWheel, channelSelector;
};

const LayoutCase cases[] {
    { 1148, 702, 682, { 0, 682, 1148, 172 }, { 680, 223, 456, 264 }, { 0, 23, 1148, 684 }, 170,
      { 0, 23, 1148, 658 }, { 13, 174, 1122, 478 }, { 299, 214, 350, 416 }, { 913, 612, 70, 18 },
      { 199, 214, 70, 18 }, { 199, 322, 70, 18 }, { 299, 184, 70, 18 }, { 377, 184, 70, 18 }, { 455, 184, 70, 18 },
      { 543, 190 }, { 679, 214, 70, 18 }, { 913, 430, 70, 18 },
      { 28, 26, 188, 11 }, { 27, 38, 70, 120 }, { 140, 45, 24, 112 }, { 190, 45, 24, 112 }, { 60, 137, 50, 20 } },
    { 975, 596, 579, { 0, 579, 975, 146 }, { 577, 192, 387, 224 }, { 0, 23, 975, 580 }, 144,
      { 0, 23, 975, 555 }, { 11, 147, 953, 402 }, { 212, 187, 350, 338 }, { 826, 507, 70, 18 },
      { 112, 187, 70, 18 }, { 112, 295, 70, 18 }, { 212, 157, 70, 18 }, { 290, 157, 70, 18 }, { 368, 157, 70, 18 },
      { 456, 163 }, { 592, 187, 70, 18 }, { 826, 403, 70, 18 },
      { 23, 22, 159, 9 }, { 22, 32, 59, 101 }, { 118, 38, 20, 95 }, { 161, 38, 20, 95 }, { 50, 116, 42, 16 } },
    // Narrower than the browser's block: the block begins left of the browser.
    { 500, 400, 297, { 0, 297, 500, 74 }, { 296, 110, 198, 114 }, { 0, 23, 500, 297 }, 74,
      { 0, 23, 500, 273 }, { 5, 75, 490, 192 }, { -25, 115, 350, 130 }, { 589, 227, 70, 18 },
      { -125, 115, 70, 18 }, { -125, 223, 70, 18 }, { -25, 85, 70, 18 }, { 53, 85, 70, 18 }, { 131, 85, 70, 18 },
      { 219, 91 }, { 355, 115, 70, 18 }, { 589, 331, 70, 18 },
      { 12, 11, 82, 4 }, { 11, 16, 30, 52 }, { 60, 19, 10, 48 }, { 82, 19, 10, 48 }, { 26, 59, 21, 8 } },
    { 1377, 1017, 818, { 0, 818, 1377, 206 }, { 815, 262, 546, 316 }, { 0, 23, 1377, 820 }, 203,
      { 0, 23, 1377, 794 }, { 15, 208, 1347, 580 }, { 413, 248, 350, 520 }, { 1027, 750, 70, 18 },
      { 313, 248, 70, 18 }, { 313, 356, 70, 18 }, { 413, 218, 70, 18 }, { 491, 218, 70, 18 }, { 569, 218, 70, 18 },
      { 657, 224 }, { 793, 248, 70, 18 }, { 1027, 464, 70, 18 },
      { 33, 31, 225, 13 }, { 32, 45, 83, 143 }, { 167, 53, 28, 134 }, { 227, 53, 28, 134 }, { 71, 164, 59, 23 } },
};

float scaleOf (const LayoutCase& c)
{
    return (float) c.width / 1148.0f;
}
} // namespace

// Each case sets the size through the host's editor and re-checks every bound, so the layout must
// follow each resize in turn. The cases do not depend on the size that came before.
TEST (MainWindowLayout, EditorViewPlacesTheStripTheEditorAndTheKeyboardAtEveryWidth)
{
    ConnectedWindow w;
    auto& main = w.open();
    main.showAboutBox (false, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        w.editor->setSize (c.width, c.height);
        // For example, 975 wide gives s ≈ 0.8493. The keyboard then starts at int (682 × 0.8493) =
        // 579, so the editor above it is 579 − 23 = 556 high.
        const auto s = scaleOf (c);

        // The MIDI link carries the same scale as the panels, so both must be updated by one
        // resize.
        EXPECT_FLOAT_EQ (w.link.uiScale, s);
        EXPECT_EQ (main.getBounds(), Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (main.titleBar->getBounds(), Rectangle<int> (0, 0, c.width, 23));

        auto& keys = *main.keyboard;
        EXPECT_EQ (keys.getBounds(), c.keyboard);
        EXPECT_FLOAT_EQ (keys.uiScale, s);
        EXPECT_EQ (keys.octaveStrip->getBounds(), c.octaveStrip);
        // The octave strip is the only keyboard child drawn smaller, at 0.7 of the window scale.
        // The product is formed in double and then narrowed, so the float comparison matches to
        // the last bit.
        EXPECT_FLOAT_EQ (keys.octaveStrip->uiScale, (float) ((double) s * 0.7));
        EXPECT_EQ (keys.velocitySetter->getBounds(), c.velocitySetter);
        EXPECT_EQ (keys.pitchWheel->getBounds(), c.pitchWheel);
        EXPECT_EQ (keys.modWheel->getBounds(), c.modWheel);
        EXPECT_EQ (keys.channelSelector->getBounds(), c.channelSelector);
        for (float childScale : { keys.velocitySetter->uiScale, keys.pitchWheel->uiScale, keys.modWheel->uiScale,
                                  keys.channelSelector->uiScale })
            EXPECT_FLOAT_EQ (childScale, s);

        auto& editor = *main.editorPanel;
        // In this view the editor fills the space between the 23-pixel title strip and the
        // keyboard top. At 1148 wide that is 682 − 23 = 659 pixels high.
        EXPECT_EQ (editor.getBounds(), Rectangle<int> (0, 23, c.width, c.keyboardTop - 23));
        EXPECT_FLOAT_EQ (editor.uiScale, s);
        EXPECT_TRUE (editor.isVisible());
        // Its controls sit at their design places, scaled.
        const auto& control = *editor.controls[1];
        // The check uses the panel's own scaling helper on the control's design bounds. A change
        // in how bounds are rounded therefore fails here only if the layout stops using that
        // helper.
        EXPECT_EQ (control.getBounds(), EditorPanelLayout::scaled (control.designBounds, s));
        EXPECT_FALSE (main.seqPanel->isVisible());
        EXPECT_FALSE (main.bankBrowser->isVisible());
    }
}

// The view is switched once before the loop, and each resize must keep the sequencer layout rather
// than fall back to the editor view.
TEST (MainWindowLayout, SequencerViewShowsTheTracksWithTheEditorAsAThumbnail)
{
    ConnectedWindow w;
    auto& main = w.open();
    main.showAboutBox (false, 0);
    main.showView (ViewCommand::sequencer);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        w.editor->setSize (c.width, c.height);
        const auto s = scaleOf (c);

        auto& page = *main.seqPanel;
        EXPECT_TRUE (page.isVisible());
        EXPECT_EQ (page.getBounds(), c.sequencerPanel);
        EXPECT_FLOAT_EQ (page.uiScale, s);

        auto& editor = *main.editorPanel;
        EXPECT_EQ (editor.getBounds(), c.thumbnail);
        // The thumbnail is the editor drawn at 456 of its 1148 design pixels. At 1148 wide its
        // scale is 456 / 1148 ≈ 0.397, matching its 456-pixel width in the table.
        EXPECT_FLOAT_EQ (editor.uiScale, s * 456.0f / 1148.0f);
        EXPECT_TRUE (editor.isVisible());
        // The thumbnail lies over the sequencer panel, whose bounds overlap it, so it has to stay
        // on top to be seen.
        EXPECT_TRUE (editor.isAlwaysOnTop());
        EXPECT_EQ (main.keyboard->getBounds(), c.keyboard);
    }

    // In the one-track view the editor keeps the thumbnail's bounds, but neither its scale nor its
    // visibility changes: it stays out of sight behind the large track.
    w.editor->setSize (1148, 702);
    auto& page = *main.seqPanel;
    // The edit button's press posts messages. They are delivered in turn at the button, its track
    // and the page, so the switch has reached the page before singleTrackView is checked.
    page.editButtons[2]->pressAt (5, 5);
    page.editButtons[2]->dispatchPendingMessages();
    page.tracks[2]->dispatchPendingMessages();
    page.dispatchPendingMessages();
    ASSERT_TRUE (page.singleTrackView);
    EXPECT_FALSE (main.editorPanel->isVisible());

    const auto scaleBefore = main.editorPanel->uiScale;
    // The resize goes to the second case's size, so the expected bounds can be taken from that
    // case's thumbnail.
    w.editor->setSize (975, 596);
    EXPECT_EQ (main.editorPanel->getBounds(), cases[1].thumbnail);
    EXPECT_FLOAT_EQ (main.editorPanel->uiScale, scaleBefore);
    EXPECT_FALSE (main.editorPanel->isVisible());
}

TEST (MainWindowLayout, TheBankBrowserLiesUnderAShortEditorInBothModes)
{
    // Each mode gets a fresh window. The mode is set on the link before open(), so the browser is
    // built for that mode.
    for (const auto mode : { tetraProgramMode, tetraComboMode })
    {
        SCOPED_TRACE (mode);
        ConnectedWindow w;
        w.link.mode = mode;
        auto& main = w.open();
        main.showAboutBox (false, 0);

        // Shown as the panel operation shows it.
        main.bankBrowserShown = true;
        // The flag, the visibility and a layout pass are all set here by hand. The layout reads
        // the flag, and the visibility checks below need the component shown.
        main.bankBrowser->setVisible (true);
        main.layoutPanels();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.width);
            w.editor->setSize (c.width, c.height);
            auto& browser = *main.bankBrowser;

            // The editor above the browser is int (170 s) high, and the int cast truncates. At
            // 1377 wide, 170 × 1377 / 1148 ≈ 203.9 gives 203, not 204.
            EXPECT_EQ (main.editorPanel->getBounds(), Rectangle<int> (0, 23, c.width, c.editorAboveBrowser));
            EXPECT_EQ (browser.getBounds(), c.browser);
            EXPECT_TRUE (browser.isAlwaysOnTop());
            EXPECT_EQ (browser.frameBounds, c.frame);

            // Combo mode shows the combo list and program mode shows the program list. Only one of
            // the two is visible at a time, and it takes the list bounds of the case.
            auto& shown = mode == tetraComboMode ? browser.comboList : browser.programList;
            auto& hidden = mode == tetraComboMode ? browser.programList : browser.comboList;
            EXPECT_TRUE (shown.isVisible());
            EXPECT_FALSE (hidden.isVisible());
            EXPECT_EQ (shown.getBounds(), c.list);
            EXPECT_EQ (browser.okButton.getBounds(), c.okButton);
            EXPECT_TRUE (browser.okButton.isVisible());

            // The places of the browser's bank, file and category buttons and of its switch.
            const auto places = MainWindowLayout::bankBrowserPlaces (c.width, c.keyboardTop, scaleOf (c));
            EXPECT_EQ (places.bankButtons[0], c.bankButton0);
            EXPECT_EQ (places.bankButtons[3], c.bankButton3);
            EXPECT_EQ (places.fileButton, c.fileButton);
            EXPECT_EQ (places.midiButton, c.midiButton);
            EXPECT_EQ (places.presetsButton, c.presetsButton);
            EXPECT_EQ (places.loadedDataSwitch, c.loadedDataSwitch);
            EXPECT_EQ (places.categoryButtons[0], c.categoryButton0);
            EXPECT_EQ (places.categoryButtons[27], c.categoryButton27);
            // Neighbouring category buttons sit 78 pixels apart across and 36 down. The offset is
            // the same at every width, as are the 70 × 18 button sizes in the table.
            EXPECT_EQ (places.categoryButtons[5], c.categoryButton0.translated (78, 36)) << "column 1, row 1";
        }

        // Hiding it gives the editor its place back.
        main.hideBankBrowser();
        EXPECT_FALSE (main.bankBrowser->isVisible());
        // A hidden browser is parked at a 10 × 10 box under the title strip. The editor gets back
        // the full height down to the keyboard top at the last size tried, 1377 wide, whose
        // keyboard starts at 818.
        EXPECT_EQ (main.bankBrowser->getBounds(), Rectangle<int> (0, 23, 10, 10));
        EXPECT_EQ (main.editorPanel->getBounds(), Rectangle<int> (0, 23, 1377, 818 - 23));
    }
}

TEST (MainWindowLayout, OverlaysCoverTheWholeWindow)
{
    ConnectedWindow w;
    auto& main = w.open();

    // The MIDI setup window, as its own operation opens it; the about box of the first opening.
    main.midiSetupWindow = std::make_unique<MIDI_Setup>();
    // The setup window is added, flagged and laid out by hand, the way its own operation does it.
    // This lets the loop check that layoutPanels stretches it to the whole window.
    main.addAndMakeVisible (*main.midiSetupWindow);
    main.midiSetupWindow->setTopLeftPosition (0, 0);
    main.midiSetupShown = true;
    main.layoutPanels();
    // The about box is not dismissed in this test, so it exists and must also cover the window at
    // every size.
    ASSERT_NE (main.aboutPanel, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        w.editor->setSize (c.width, c.height);
        EXPECT_EQ (main.midiSetupWindow->getBounds(), Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (main.aboutPanel->getBounds(), Rectangle<int> (0, 0, c.width, c.height));
    }
}
