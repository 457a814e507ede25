/*
 * Draws the librarian's key button and passes pointer entry, exit and presses to its registered
 * listeners together with the button's id. The key picture has a fixed size whatever the
 * component's size: a 100-wide body from the left edge and a 5-wide cap at the right edge, centred
 * vertically, with the caption drawn centred over the whole component.
 */
#include "LibBut.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/ArtCatalogue.h"
#include "widgets/WidgetArt.h"

namespace
{
// Only the starting size: paint neither scales nor stretches the key to the component's bounds.
constexpr int initialWidth = 60;
constexpr int initialHeight = 40;
/** The key is drawn 100 x 24, its end cap 5 wide, whatever the button's size. */
constexpr int keyWidth = 100;
constexpr int keyHeight = 24;
constexpr int capWidth = 5;
const juce::Colour captionColour { 0xfff7f7f7 };
} // namespace

LibBut::LibBut (const juce::String& captionText, int id)
    : caption (captionText),
      buttonId (id),
      bodyImage (loadWidgetArt (ArtCatalogue::libButtonBody)),
      capImage (loadWidgetArt (ArtCatalogue::libButtonCap))
{
    setSize (initialWidth, initialHeight);
}

LibBut::~LibBut() = default;

void LibBut::addListener (LibButListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Call>
void LibBut::callListeners (Call call)
{
    // The count starts at size() and is decremented before each test, so index 0 is the last one
    // called and an empty array calls nothing.
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    callListeners ([this] (LibButListener& l) { l.libButEntered (*this, buttonId); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    callListeners ([this] (LibButListener& l) { l.libButExited (*this, buttonId); });
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    callListeners ([this] (LibButListener& l) { l.libButClicked (*this, buttonId); });
}

void LibBut::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // Centres the 24-pixel key: at height 40, y = (40 - 24) / 2 = 8. A button shorter than 24
    // gives a negative y, and the key overhangs the top.
    const int y = (getHeight() - keyHeight) / 2;

    // The whole source image is scaled into 100 x 24. At the initial width 60 the body runs past
    // the right edge and is clipped there, and the cap at x = 55 is drawn over it.
    g.drawImage (bodyImage, 0, y, keyWidth, keyHeight, 0, 0, bodyImage.getWidth(), bodyImage.getHeight());
    g.drawImage (capImage, w - capWidth, y, capWidth, keyHeight, 0, 0, capImage.getWidth(), capImage.getHeight());

    // With no caption, the font and colour are never set.
    if (caption.isEmpty())
        return;

    g.setColour (captionColour);
    g.setFont (arialFont (textHeight));
    // The final true shortens a caption that is too wide for the bounds with an ellipsis.
    g.drawText (caption, getLocalBounds(), juce::Justification::centred, true);
}
