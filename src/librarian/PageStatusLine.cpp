/*
 * Builds the pages' status label with a fixed font, colour and size, and gives its place a fixed
 * distance above a page's bottom; the page sets its text.
 */
#include "PageStatusLine.h"

namespace kervex::librarian::pagestatus
{
namespace
{
constexpr int lineX = 400;
constexpr int lineFromBottom = 30;
constexpr int lineWidth = 400;
constexpr int lineHeight = 24;
constexpr float textHeight = 15.0f;
const juce::Colour textColour { 0xffcebdbd };
} // namespace

std::unique_ptr<juce::Label> createLine()
{
    auto line = std::make_unique<juce::Label>();
    line->setFont (juce::Font (textHeight));
    line->setJustificationType (juce::Justification::centredLeft);
    line->setColour (juce::Label::textColourId, textColour);
    line->setEditable (false);
    line->setSize (lineWidth, lineHeight);
    return line;
}

juce::Rectangle<int> lineBounds (int pageHeight) noexcept
{
    // On a 600-pixel page the line's top is at y 570.
    return { lineX, pageHeight - lineFromBottom, lineWidth, lineHeight };
}
} // namespace kervex::librarian::pagestatus
