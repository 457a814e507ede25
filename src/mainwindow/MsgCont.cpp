/*
 * Builds the message box overlay from the window size: a box centred by integer division, a label
 * and an OK button at fixed offsets inside it, and a CANCEL button that is added but stays hidden.
 * The component then covers the whole window, and paint draws the shared dimmed frame beneath the
 * children.
 */
#include "MsgCont.h"

#include "OverlayDialogParts.h"
#include "PanelConstants.h"
#include "widgets/QorBut.h"

using namespace PanelLayout;

// Integer division centres the box: in an 800 x 600 window the 460 x 100 box sits at (170, 250). A
// window narrower than 460 gives a negative x.
MsgCont::MsgCont (const juce::String& text, int windowWidth, int windowHeight)
    : boxX ((windowWidth - messageBoxWidth) / 2),
      boxHeight (messageBoxHeight),
      boxY ((windowHeight - messageBoxHeight) / 2),
      boxWidth (messageBoxWidth)
{
    textLabel = OverlayDialogParts::makeTextLabel (text);
    textLabel->setBounds (boxX, boxY + messageTextY, boxWidth, textLineHeight);
    addAndMakeVisible (*textLabel);

    okButton = OverlayDialogParts::makeButton ("OK", boxX + okButtonX, boxY + messageButtonsY);
    addAndMakeVisible (*okButton);

    // Built for a question the box never asks: added, but hidden.
    cancelButton = OverlayDialogParts::makeButton ("CANCEL", boxX + cancelButtonX, boxY + messageButtonsY);
    addChildComponent (*cancelButton);

    setBounds (0, 0, windowWidth, windowHeight);
}

MsgCont::~MsgCont() = default;

void MsgCont::paint (juce::Graphics& g)
{
    OverlayDialogParts::paintFrame (g, getLocalBounds(), box());
}
