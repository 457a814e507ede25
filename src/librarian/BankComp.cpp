/*
 * A browser panel of bank, category and command buttons, a switch and two lists, all of them
 * children that report to it as a change listener. changeListenerCallback turns each click into a
 * filter on one of the lists, in the mode the link is in, or into a code stored in `command` and
 * broadcast to the panel's own listeners. paint dims the whole area and draws the frame at
 * `frameBounds`.
 */
#include "BankComp.h"

#include "engine/MidiCntrState.h"
#include "librarian/BankListLook.h"
#include "model/ParameterVocabulary.h"

namespace
{
const juce::Colour browserDimming { 0x55000000 };
const juce::Colour browserFrameFill { 0xff15222a };
const juce::Colour browserFrameOutline { 0xffe4e4e4 };
constexpr float browserFrameCorner = 10.0f;
constexpr float browserFrameThickness = 2.0f;

// All three command buttons share this id; changeListenerCallback tells them apart by comparing
// the source pointer.
constexpr int commandButtonId = 6;
/** Category 0 ("- Not Assigned -") is offered as this caption. */
constexpr const char* unassignedCaption = "-----";

const juce::Colour switchCaptionColour { 0xfffefefe };
constexpr float switchCaptionHeight = 10.0f;
constexpr int switchX = 54, switchY = 21, switchWidth = 100, switchHeight = 15;
} // namespace

BankComp::BankComp (MidiCntrState& link)
    : owner (link),
      okButton ("OK", 0, ButtonStyle::dialogButton),
      fileButton ("FILE", commandButtonId, ButtonStyle::panelButton),
      midiButton ("MIDI", commandButtonId, ButtonStyle::panelButton),
      presetsButton ("PRESETS", commandButtonId, ButtonStyle::panelButton),
      programList (link, false),
      comboList (link, true)
{
    // Each button is configured once here (for its size); the main window's layout places it.
    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        bankButtons[(size_t) n] = std::make_unique<QorBut> (BankListLook::bankCaptions[n], n, ButtonStyle::panelButton);
        auto& button = *bankButtons[(size_t) n];
        button.configure (0, 0, 0, 0, false);
        addChildComponent (button);
        button.addChangeListener (this);
    }

    for (auto* button : { &fileButton, &midiButton, &presetsButton })
    {
        button->configure (0, 0, 0, 0, false);
        addChildComponent (*button);
        button->addChangeListener (this);
    }

    okButton.configure (0, 0, 0, 0, false);
    addChildComponent (okButton);
    okButton.addChangeListener (this);

    useLoadedDataSwitch.caption = "Use Loaded Data";
    useLoadedDataSwitch.state = false;
    useLoadedDataSwitch.textColour = switchCaptionColour;
    useLoadedDataSwitch.fontHeight = switchCaptionHeight;
    useLoadedDataSwitch.setBounds (switchX, switchY, switchWidth, switchHeight);
    addAndMakeVisible (useLoadedDataSwitch);
    useLoadedDataSwitch.addChangeListener (this);

    for (auto* list : { &programList, &comboList })
    {
        addChildComponent (*list);
        list->addChangeListener (this);
        BankListLook::apply (*list);
    }

    for (int c = 0; c < numCategoryButtons; ++c)
    {
        categoryButtons[(size_t) c] = std::make_unique<QorBut> (juce::String(), 0, ButtonStyle::panelButton);
        auto& button = *categoryButtons[(size_t) c];
        addChildComponent (button);
        button.addChangeListener (this);

        // Only the first shownCategoryButtons buttons get a caption and are shown; the rest stay
        // hidden with empty text, and changeListenerCallback looks only at the shown ones.
        if (c < shownCategoryButtons)
            button.text = c == 0 ? juce::String (unassignedCaption) : juce::String (kCategoryNames[(size_t) c]);

        // Configured after the caption, which the inner button takes.
        button.configure (0, 0, 0, 0, false);
        button.setVisible (c < shownCategoryButtons);
    }
}

BankComp::~BankComp()
{
    // The children are members: they go with the browser. Its listeners go first.
    removeAllChangeListeners();
}

void BankComp::announce (int code)
{
    // Stored before the broadcast so a listener reading `command` sees this click's code; JUCE
    // sends the change message asynchronously, so two clicks in one turn may leave only the last
    // code.
    command = code;
    sendChangeMessage();
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // Read once per click; in neither program nor combo mode a category click does nothing.
    const int mode = owner.mode;

    for (int c = 0; c < shownCategoryButtons; ++c)
    {
        if (source != categoryButtons[(size_t) c].get())
            continue;

        // The filter is the browser's own: nothing is announced.
        if (mode == tetraProgramMode)
            programList.showPrograms (GridLayout::categoryMode, c);
        else if (mode == tetraComboMode)
            comboList.showCombos (GridLayout::categoryMode, c);
        return;
    }

    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        if (source != bankButtons[(size_t) n].get())
            continue;

        // Hidden in combo mode; a click that still arrives there does nothing.
        if (mode == tetraProgramMode)
        {
            // The list is set to show bank n before the announcement, so a listener handling
            // chooseBank finds the choice already on programList.
            programList.programMode = GridLayout::bankMode;
            programList.programValue = n;
            announce (BankCommand::chooseBank);
        }
        return;
    }

    // Any other source, the OK button and the two lists among them, announces nothing here.
    if (source == &fileButton)
        announce (BankCommand::file);
    else if (source == &midiButton)
        announce (BankCommand::midi);
    else if (source == &presetsButton)
        announce (BankCommand::presets);
    else if (source == &useLoadedDataSwitch)
        announce (BankCommand::toggleUseLoadedData);
}

void BankComp::paint (juce::Graphics& g)
{
    // The translucent fill covers the whole bounds, dimming everything behind the browser; the
    // framed panel is drawn over it.
    g.fillAll (browserDimming);

    const auto frame = frameBounds.toFloat();
    g.setColour (browserFrameFill);
    g.fillRoundedRectangle (frame, browserFrameCorner);
    g.setColour (browserFrameOutline);
    // The outline is stroked along the fill's edge with the same corner radius, so the two meet
    // exactly.
    g.drawRoundedRectangle (frame, browserFrameCorner, browserFrameThickness);
}
