/*
 * Builds and paints the transfer overlay. createChildren computes the centred panel and adds the
 * track, fill, caption and cancel button at fixed offsets inside it. paint dims the whole overlay
 * and lays dark rounded frames behind the track and the caption. paint checks each child for null,
 * so before createChildren it only dims.
 */
#include "ProgBar.h"

#include "widgets/ArialSubstitute.h"

namespace
{
const juce::Colour dimming { 0x55000000 };
const juce::Colour frameColour { 0xff050606 };
constexpr float trackCorner = 10.0f;
constexpr float captionCorner = 5.0f;

constexpr juce::uint32 trackColour = 0xff767681;
constexpr juce::uint32 trackOnColour = 0xff9b9ba6;
constexpr juce::uint32 fillColour = 0xff37a6c8;
constexpr juce::uint32 fillOnColour = 0xff113f48;
constexpr juce::uint32 captionTextColour = 0xfffcf5f5;

constexpr int progressCaptionWidth = 88;
constexpr int captionHeight = 24;
constexpr float captionFontHeight = 18.0f;
constexpr int cancelOffsetX = 319;
constexpr int cancelWidth = 60;
constexpr int cancelHeight = 24;

void colourButton (juce::TextButton& button, juce::uint32 colour, juce::uint32 onColour)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
}
} // namespace

void ProgBar::createChildren (int parentWidth, int parentHeight)
{
    // A parent of 800 x 600 puts the panel at (200, 280).
    panel = { (parentWidth - panelWidth) / 2, (parentHeight - panelHeight) / 2, panelWidth, panelHeight };
    const auto x = panel.getX();
    const auto y = panel.getY();

    track = std::make_unique<juce::TextButton>();
    colourButton (*track, trackColour, trackOnColour);
    track->setBounds (x, y, trackWidth, trackHeight);
    addAndMakeVisible (track.get());

    // Added after the track, so it lies in front of it; its width starts at 0 for the owner to
    // widen.
    fill = std::make_unique<juce::TextButton>();
    colourButton (*fill, fillColour, fillOnColour);
    // Its right end is drawn flat, so a partial fill meets the track without a rounded end.
    fill->setConnectedEdges (juce::Button::ConnectedOnRight);
    fill->setBounds (x, y, 0, trackHeight);
    addAndMakeVisible (fill.get());

    caption = std::make_unique<juce::Label> (juce::String(), "-");
    caption->setFont (arialFont (captionFontHeight, juce::Font::bold));
    caption->setJustificationType (juce::Justification::centred);
    caption->setColour (juce::Label::textColourId, juce::Colour (captionTextColour));
    // Sits in the row just below the panel, as does the cancel button, which starts 319 pixels in
    // and ends at 379, inside the 384-pixel track width.
    caption->setBounds (x, y + panelHeight, progressCaptionWidth, captionHeight);
    addAndMakeVisible (caption.get());

    cancelButton = std::make_unique<QorBut> ("CANCEL", cancelButtonId, ButtonStyle::dialogButton);
    cancelButton->configure (x + cancelOffsetX, y + panelHeight, cancelWidth, cancelHeight, true);
    addAndMakeVisible (cancelButton.get());
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (dimming);

    g.setColour (frameColour);
    if (track != nullptr)
        g.fillRoundedRectangle (track->getBounds().toFloat(), trackCorner);
    if (caption != nullptr)
        g.fillRoundedRectangle (caption->getBounds().toFloat(), captionCorner);
}
