#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/MIDI_Setup.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"
#include "model/Prompts.h"
#include "widgets/ProgBar.h"

using namespace MainWindowLayout;

namespace
{
/** `incomingNrpn` holds this in both number bytes while no NRPN number is being received. */
constexpr juce::uint8 noNrpnNumber = 255;
/** The settings block keeps the stored scale in thousandths. */
constexpr float storedScaleUnits = 1000.0f;
} // namespace

// Construction ------------------------------------------------------------------------------------

MainComp::MainComp (KervexAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), owner (processorToUse)
{
    auto& link = owner.midiState;

    // A transfer that ran when a previous window closed is abandoned; the new window starts on
    // layer A. Events posted while no window was there are stale: this window shows the state
    // itself (refreshAll below), and a stale mode report would even be sent back to the Tetra.
    link.transfer.active = false;
    link.transfer.storeIntoBank = false;
    link.transmitTimerRunning = false;
    link.layerOffset = 0;
    link.discardUnheardStateEvents();
    // No overlay is open in a new window: the host's program changes load their presets.
    link.presetOverlayShown = false;

    bankBrowser = std::make_unique<BankComp> (link);
    addChildComponent (*bankBrowser);
    bankBrowser->programList.addChangeListener (this);
    bankBrowser->comboList.addChangeListener (this);
    bankBrowser->okButton.addChangeListener (this);
    bankBrowser->addChangeListener (this);

    editorPanel = std::make_unique<EditorPanel> (owner);
    addChildComponent (*editorPanel);

    seqPanel = std::make_unique<SeqPanel> (owner);
    addChildComponent (*seqPanel);

    editorPanel->addChangeListener (this);
    seqPanel->addChangeListener (this);
    editorPanel->setVisible (true);
    editorShown = true;

    flashPanel = std::make_unique<FlashPanel> (owner);
    addChildComponent (*flashPanel);
    flashPanel->addChangeListener (this);

    keyboard = std::make_unique<KeyBrd> (owner);
    addChildComponent (*keyboard);
    keyboard->addChangeListener (this);
    keyboard->setAlwaysOnTop (true);
    keyboard->setVisible (true);

    titleBar = std::make_unique<AppBar> (link);
    titleBar->setVisible (true);
    addChildComponent (*titleBar);
    titleBar->setBounds (0, 0, designWidth, titleStripHeight);

    listenToTitleStrip();

    titleBar->channelLabel->text = channelLabelPrefix + juce::String (link.baseChannel.load());
    titleBar->channelLabel->repaint();

    link.incomingNrpn[0] = noNrpnNumber;
    link.incomingNrpn[1] = noNrpnNumber;
    view = ViewCommand::programEditor;

    listenToEditorButtons();

    refreshAll();

    // The resize this causes does nothing yet.
    setSize (designWidth, builtHeight);

    if (! link.windowOpenedBefore)
        showAboutBox (! aboutShown, aboutClosingTimeMs);

    applyMode (link.mode, false);
    link.windowOpenedBefore = true;

    link.requestGlobalDump();
    link.sendGlobalNrpn (kervex::link::modeGlobalNrpn, kervex::link::editorModeGlobalValue);

    constructed = true;
}

void MainComp::listenToTitleStrip()
{
    titleBar->addChangeListener (this);

    // FILE, EDIT, MIDI, Send, Recv, WRITE, BANKS, HOST, PROGRAM, MULTI and COMBO.
    for (auto& button : titleBar->buttons)
        button->addChangeListener (this);

    titleBar->menuButton->addChangeListener (this);
    titleBar->channelLabel->addChangeListener (this);
}

void MainComp::listenToEditorButtons()
{
    editorPanel->lcd->addChangeListener (this);
    editorPanel->assignButton->addChangeListener (this);
    editorPanel->sequencerButton->addChangeListener (this);
    seqPanel->programButton.addChangeListener (this);

    for (auto& button : editorPanel->layerButtons)
        button->addChangeListener (this);
}

// Destruction -------------------------------------------------------------------------------------

MainComp::~MainComp()
{
    auto& link = owner.midiState;

    // First out of the link's listeners, so no thread reaches this window while it is torn down,
    // and no update of it is pending.
    link.removeListener (this);
    cancelPendingUpdate();

    // The menus, choosers and questions this window opened close with it, and their answers are
    // dropped: none may reach a panel that is about to go.
    Prompts::current().dismissPromptsOf (*this);

    // A bank transfer does not outlive the window that runs it: its replies would otherwise keep
    // requesting slots for a progress window that no longer exists.
    endTransfer();
    stopTimer();

    // An overlay closed with the window leaves the host's program changes and renames working.
    dropHostSlotOverlay();
    bankBrowser.reset();
    editorPanel.reset();
    midiSetupWindow.reset();
    seqPanel.reset();
    titleBar.reset();
    aboutPanel.reset();
    progressWindow.reset();
    keyboard.reset();
    flashPanel.reset();
}

// Layout ------------------------------------------------------------------------------------------

void MainComp::layoutPanels()
{
    auto& link = owner.midiState;
    const int width = getWidth();
    const int height = getHeight();
    const auto s = (float) width / (float) designWidth;
    link.uiScale = s;

    titleBar->setSize (width, titleStripHeight);

    keyboard->setUiScale (s);
    const int keyboardTop = keyboard->getY();

    // Overlays cover the whole window; the modal about box stays in front of the keyboard, which
    // the layout has just brought forward.
    if (midiSetupShown && midiSetupWindow != nullptr)
        midiSetupWindow->setSize (width, height);
    if (aboutPanel != nullptr)
    {
        aboutPanel->setSize (width, height);
        aboutPanel->toFront (false);
    }

    if (bankBrowserShown)
    {
        editorPanel->setBounds (0, titleStripHeight, width, (int) ((float) editorAboveBrowserHeight * s));
        layoutBankBrowser (width, keyboardTop, s);
    }
    else if (view == ViewCommand::programEditor)
    {
        seqPanel->setVisible (false);
        editorPanel->setBounds (0, titleStripHeight, width, keyboardTop - titleStripHeight);
        editorPanel->setUiScale (s);
        if (! editorPanel->isVisible())
            editorPanel->setVisible (true);
    }

    if (view == ViewCommand::sequencer)
    {
        // The panel follows the scale, so that it covers the editor area at every width.
        seqPanel->setBounds (0, titleStripHeight, (int) ((float) EditorPanelLayout::designWidth * s),
                             (int) ((float) EditorPanelLayout::designHeight * s));
        if (seqPanel->singleTrackView)
            seqPanel->layoutWithSideControls (s);
        else
            seqPanel->layoutWithTopControls (s);
        seqPanel->repaint();
        seqPanel->setVisible (true);

        editorPanel->setBounds ((int) ((float) thumbnailX * s), (int) ((float) thumbnailY * s + (float) titleStripHeight),
                                (int) ((float) thumbnailWidth * s), (int) ((float) thumbnailHeight * s));

        if (! seqPanel->singleTrackView)
        {
            editorPanel->setUiScale (s * (float) thumbnailWidth / (float) designWidth);
            editorPanel->setAlwaysOnTop (true);
            editorPanel->setVisible (true);
        }
    }

    layoutShownPanels();
}

void MainComp::layoutBankBrowser (int width, int keyboardTop, float scale)
{
    auto& browser = *bankBrowser;
    const auto places = bankBrowserPlaces (width, keyboardTop, scale);
    const bool comboMode = owner.midiState.mode == tetraComboMode;

    browser.frameBounds = places.frame;

    auto& shownList = comboMode ? browser.comboList : browser.programList;
    auto& hiddenList = comboMode ? browser.programList : browser.comboList;
    hiddenList.setVisible (false);
    shownList.setBounds (places.list);
    shownList.setVisible (true);

    const auto place = [] (QorBut& button, juce::Rectangle<int> bounds, bool shown)
    {
        button.configure (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), true);
        button.setVisible (shown);
    };

    // The bank buttons are for program banks: hidden in combo mode.
    for (int n = 0; n < (int) browser.bankButtons.size(); ++n)
        place (*browser.bankButtons[(size_t) n], places.bankButtons[n], ! comboMode);

    place (browser.fileButton, places.fileButton, true);
    place (browser.midiButton, places.midiButton, true);
    place (browser.presetsButton, places.presetsButton, true);
    browser.useLoadedDataSwitch.setTopLeftPosition (places.loadedDataSwitch);

    for (int c = 0; c < BankComp::numCategoryButtons; ++c)
        place (*browser.categoryButtons[(size_t) c], places.categoryButtons[c], c < BankComp::shownCategoryButtons);

    place (browser.okButton, places.okButton, true);

    browser.setBounds (places.browser);
    browser.repaint();
    browser.setAlwaysOnTop (false);
    browser.setAlwaysOnTop (true);
}

void MainComp::resized()
{
    if (! constructed)
        return;

    layoutPanels();
    storeGeometry();
}

void MainComp::storeGeometry()
{
    // Each value whole in its own four bytes, so that none overwrites another.
    auto& settings = owner.midiState.settingsBlock;
    const auto window = getBounds();
    const auto keys = keyboard->getBounds();

    settings.writeInt32 (PluginSettingsBlock::windowXPosition, window.getX());
    settings.writeInt32 (PluginSettingsBlock::windowYPosition, window.getY());
    settings.writeInt32 (PluginSettingsBlock::windowWidthPosition, window.getWidth());
    settings.writeInt32 (PluginSettingsBlock::windowHeightPosition, window.getHeight());
    settings.writeInt32 (PluginSettingsBlock::keyboardPanelXPosition, keys.getX());
    settings.writeInt32 (PluginSettingsBlock::keyboardPanelYPosition, keys.getY());
    settings.writeInt32 (PluginSettingsBlock::keyboardPanelWidthPosition, keys.getWidth());
    settings.writeInt32 (PluginSettingsBlock::keyboardPanelHeightPosition, keys.getHeight());
    settings.writeInt32 (PluginSettingsBlock::scalePosition, (juce::int32) (owner.midiState.storedScale * storedScaleUnits));
    settings.writeInt32 (PluginSettingsBlock::editorPanelWidthPosition, editorPanel->getWidth());
    settings.writeInt32 (PluginSettingsBlock::editorPanelHeightPosition, editorPanel->getHeight());
}
