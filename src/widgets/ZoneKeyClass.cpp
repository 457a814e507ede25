/*
 * Draws the key-strip image at the current UI scale and shades the keys on one side of the split
 * note, and turns a mouse release inside the component into a change message with
 * splitStripClicked in eventCode for the owner to read. mouseUp only forwards to releaseAt, so
 * pixel positions can be fed in directly.
 */
#include "ZoneKeyClass.h"

#include "widgets/KeyStripGeometry.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

ZoneKeyClass::ZoneKeyClass()
    : stripImage (loadWidgetArt (ArtCatalogue::keyStrip))
{
    setSize (KeyStripGeometry::designWidth, KeyStripGeometry::designHeight);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::setSplitNote (int note)
{
    splitNote = juce::jlimit (KeyStripGeometry::lowestNote, KeyStripGeometry::highestNote, note);
    repaint();
}

void ZoneKeyClass::releaseAt (int x, int y)
{
    // Edges count as inside, so a release at x equal to getWidth still sends; a release dragged
    // off the strip sends nothing.
    if (x < 0 || x > getWidth() || y < 0 || y > getHeight())
        return;

    eventCode = WidgetEventCode::splitStripClicked;
    sendChangeMessage();
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.x, e.y);
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    using namespace KeyStripGeometry;
    const auto s = uiScale;
    // Shading covers only the height drawStrip returns, not the whole component.
    const auto stripHeight = drawStrip (g, stripImage, s);

    // The member may have been written directly: only notes 0 to 127 have a place on the strip.
    const auto x = noteX (juce::jlimit (lowestNote, highestNote, splitNote), s);
    g.setColour (shadeColour);

    if (side == ZoneSide::shadeBelow)
        g.fillRect (0, 0, x, stripHeight);
    else if (side == ZoneSide::shadeAbove)
        g.fillRect (x, 0, getWidth() - x, stripHeight);
}
