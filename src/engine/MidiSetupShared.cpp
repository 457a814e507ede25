/*
 * Gives a label the fixed look of the MIDI setup panels, so each caption there is styled by one
 * call.
 */
#include "MidiSetupShared.h"

void styleFixedLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour,
                      const juce::Rectangle<int>& bounds)
{
    // Setting the text without notification keeps listeners from seeing a change during setup.
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (MidiSetupLook::typeface, fontHeight, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, colour);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label.setBounds (bounds);
}
