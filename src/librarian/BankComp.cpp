#include "BankComp.h"

namespace
{
const juce::Colour dimming { 0x55000000 };
const juce::Colour frameFill { 0xff15222a };
const juce::Colour frameOutline { 0xffe4e4e4 };
constexpr float frameCorner = 10.0f;
constexpr float frameThickness = 2.0f;
} // namespace

BankComp::BankComp (MidiCntrState& link)
    : owner (link),
      okButton ("OK", 0, ButtonStyle::dialogButton),
      programList (link, false),
      comboList (link, true)
{
    okButton.configure (0, 0, 0, 0, false);
    addChildComponent (okButton);
    addChildComponent (programList);
    addChildComponent (comboList);
}

BankComp::~BankComp() = default;

void BankComp::paint (juce::Graphics& g)
{
    g.fillAll (dimming);

    const auto frame = frameBounds.toFloat();
    g.setColour (frameFill);
    g.fillRoundedRectangle (frame, frameCorner);
    g.setColour (frameOutline);
    g.drawRoundedRectangle (frame, frameCorner, frameThickness);
}
