/*
 * Builds the host preset slot overlay the way the message box is built, but in a larger box and
 * with both OK and CANCEL visible. presetSlot holds the slot that showSlot named last. paint draws
 * the shared frame, then two fixed text lines above and below the label.
 */
#include "UpdHostCont.h"

#include "OverlayDialogParts.h"
#include "PanelConstants.h"
#include "widgets/QorBut.h"

using namespace PanelLayout;

// In an 800 x 600 window the 500 x 200 box sits at (150, 200).
UpdHostCont::UpdHostCont (int slot, const juce::String& slotName, int windowWidth, int windowHeight)
    : presetSlot (slot),
      boxX ((windowWidth - hostSlotBoxWidth) / 2),
      boxHeight (hostSlotBoxHeight),
      boxY ((windowHeight - hostSlotBoxHeight) / 2),
      boxWidth (hostSlotBoxWidth)
{
    slotLabel = OverlayDialogParts::makeTextLabel ({});
    // showSlot writes into the label, so it runs only after the label exists; it also sets
    // presetSlot again.
    showSlot (slot, slotName);
    slotLabel->setBounds (boxX, boxY + hostSlotLabelY, boxWidth, textLineHeight);
    addAndMakeVisible (*slotLabel);

    okButton = OverlayDialogParts::makeButton ("OK", boxX + okButtonX, boxY + hostSlotButtonsY);
    addAndMakeVisible (*okButton);

    cancelButton = OverlayDialogParts::makeButton ("CANCEL", boxX + cancelButtonX, boxY + hostSlotButtonsY);
    addAndMakeVisible (*cancelButton);

    setBounds (0, 0, windowWidth, windowHeight);
}

UpdHostCont::~UpdHostCont() = default;

void UpdHostCont::showSlot (int slot, const juce::String& slotName)
{
    presetSlot = slot;
    // The label counts slots from 1, so slot 0 named Pad reads "1: Pad".
    slotLabel->setText (juce::String (slot + 1) + ": " + slotName, juce::dontSendNotification);
}

void UpdHostCont::paint (juce::Graphics& g)
{
    OverlayDialogParts::paintFrame (g, getLocalBounds(), box());
    OverlayDialogParts::drawCentredLine (g, "Current Host FX program:", { boxX, boxY + hostSlotHeadingY, boxWidth, textLineHeight });
    OverlayDialogParts::drawCentredLine (g, "Select the Host FX Program slot to be updated!",
                                         { boxX, boxY + hostSlotHintY, boxWidth, textLineHeight });
}
