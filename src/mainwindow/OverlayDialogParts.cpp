/*
 * Supplies the drawing and widget factories that both overlay boxes share, so they get the same
 * colours, font and button size. paintFrame paints in a fixed order, and each layer covers the one
 * before it. The makers return owned widgets, and the caller adds them and keeps them alive.
 */
#include "OverlayDialogParts.h"

#include "PanelConstants.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/QorBut.h"

namespace
{
const juce::Colour dimColour { 0x55000000 };
const juce::Colour shadowColour { 0x56000000 };
const juce::Colour boxColour { 0xff000000 };
const juce::Colour outlineColour { 0xff777777 };
const juce::Colour labelTextColour { 0xfffcf5f5 };
constexpr float cornerSize = 10.0f;
constexpr float outlineThickness = 2.0f;
constexpr int shadowOffset = 10;
constexpr float textHeight = 18.0f;
} // namespace

void OverlayDialogParts::paintFrame (juce::Graphics& g, juce::Rectangle<int> component, juce::Rectangle<int> box)
{
    // The dim layer goes down first, over the whole component, so the shadow and the box are drawn
    // on top of it rather than being tinted by it.
    g.setColour (dimColour);
    g.fillRect (component);

    g.setColour (shadowColour);
    // The shadow is the box shifted 10 px right and down. It is painted before the face, so only
    // its offset edge shows. A box at (170, 250) casts its shadow at (180, 260).
    g.fillRoundedRectangle (box.translated (shadowOffset, shadowOffset).toFloat(), cornerSize);

    g.setColour (boxColour);
    g.fillRoundedRectangle (box.toFloat(), cornerSize);

    // The outline is drawn last so that it lies over the rim of the filled face.
    g.setColour (outlineColour);
    g.drawRoundedRectangle (box.toFloat(), cornerSize, outlineThickness);
}

std::unique_ptr<juce::Label> OverlayDialogParts::makeTextLabel (const juce::String& text)
{
    // The label gets an empty component name and shows the given text.
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (arialFont (textHeight));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, labelTextColour);
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

std::unique_ptr<QorBut> OverlayDialogParts::makeButton (const juce::String& caption, int x, int y)
{
    using namespace PanelLayout;
    // The fixed dialog id and the 60 x 24 size come from PanelLayout, so every OK and CANCEL
    // button made here matches in look and size.
    auto button = std::make_unique<QorBut> (caption, dialogButtonId, ButtonStyle::dialogButton);
    button->configure (x, y, dialogButtonWidth, dialogButtonHeight, true);
    return button;
}

void OverlayDialogParts::drawCentredLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (juce::Colours::white);
    g.setFont (arialFont (textHeight));
    g.drawText (text, area, juce::Justification::centred, true);
}
