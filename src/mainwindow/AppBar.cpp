/*
 * Builds the title strip once: the menu button, the title-bar buttons from the `titleButtons`
 * table and the two labels, each at its fixed design place. styleLabel gives both labels the
 * shared typeface and text colour; they differ only in font size, alignment, frame and fill. The
 * strip paints only its background, listeners attach to the children, and buttonWithId finds a
 * title-bar button by its command id.
 */
#include "AppBar.h"

using namespace MainWindowLayout;

namespace
{
void styleLabel (QorLabel& label, float fontHeight, juce::Justification justification, int frame, juce::uint32 fill)
{
    label.typeface = titleLabelTypeface;
    label.fontHeight = fontHeight;
    label.textColour = juce::Colour (titleLabelTextColour);
    label.justification = justification;
    label.frameStyle = frame;
    label.backgroundColour = juce::Colour (fill);
    // Opaque because the fill covers the whole label, so nothing beneath it needs drawing.
    label.setOpaque (true);
}
} // namespace

AppBar::AppBar (MidiCntrState& linkState) : link (linkState)
{
    // The menu button opens the library manager window, so it is shown.
    menuButton = std::make_unique<AppSetBarBut> (link);
    menuButton->setSize (menuButtonBounds[2], menuButtonBounds[3]);
    addAndMakeVisible (*menuButton);
    menuButton->setBounds (boundsOf (menuButtonBounds));

    // Buttons are made in table order, so `buttons[i]` matches `titleButtons[i]`.
    for (int i = 0; i < numTitleButtons; ++i)
    {
        const auto& design = titleButtons[i];
        auto& button = buttons[(size_t) i];
        button = std::make_unique<QorBut> (design.caption, design.id, design.style);
        addAndMakeVisible (*button);
        button->configure (design.x, titleButtonY, design.width, titleButtonHeight, true);
    }

    channelLabel = std::make_unique<QorLabel>();
    styleLabel (*channelLabel, channelLabelFontHeight, juce::Justification::centred, LabelFrame::filledWithBorder, channelLabelFill);
    // Only the channel label gets a border colour, which its bordered frame style draws.
    channelLabel->borderColour = juce::Colour (channelLabelBorder);
    channelLabel->setBounds (boundsOf (channelLabelBounds));
    addAndMakeVisible (*channelLabel);

    statusLabel = std::make_unique<QorLabel>();
    styleLabel (*statusLabel, statusLabelFontHeight, juce::Justification::left, LabelFrame::filled, statusLabelFill);
    statusLabel->setBounds (boundsOf (statusLabelBounds));
    addAndMakeVisible (*statusLabel);

    setSize (titleStripBuiltWidth, titleStripHeight);
}

AppBar::~AppBar() = default;

void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (titleStripColour));
}

QorBut* AppBar::buttonWithId (int id) const noexcept
{
    // A linear search over the built buttons: the first matching id wins, and an unknown id gives
    // nullptr.
    for (const auto& button : buttons)
        if (button->id == id)
            return button.get();

    return nullptr;
}
