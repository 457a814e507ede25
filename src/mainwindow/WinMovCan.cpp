/*
 * A small window tool strip that shows only a close mark, which is lit while the pointer is over
 * it. Press and release both record the hide code, and every release passes that code to each
 * listener, whatever the pointer position. The highlight turns on at the first mouse move and off
 * on exit.
 */
#include "WinMovCan.h"

#include "mainwindow/MainWindowLayout.h"
#include "widgets/WidgetArt.h"

using namespace MainWindowLayout;

WinMovCan::WinMovCan()
    : plainImage (loadWidgetArt (ArtCatalogue::windowMarks)),
      highlightImage (loadWidgetArt (ArtCatalogue::windowMarksLit))
{
    setSize (windowToolWidth, windowToolHeight);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener (winToolListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    // A listener that is added twice is still called once per release.
    listeners.addIfNotAlreadyThere (listener);
}

void WinMovCan::pressAt()
{
    pressedCode = WindowToolCode::hide;
}

void WinMovCan::releaseAt()
{
    releasedCode = WindowToolCode::hide;

    // The last added first; a listener may hide the window, never delete the strip.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->winToolCommand (this, WindowToolCode::hide);
}

void WinMovCan::pointerMoved()
{
    // Moves after the first are ignored, so a hover repaints only once.
    if (closeHighlighted)
        return;

    closeHighlighted = true;
    repaint();
}

void WinMovCan::pointerLeft()
{
    // Exit always clears the highlight and repaints, even when the mark was not lit.
    closeHighlighted = false;
    repaint();
}

void WinMovCan::mouseMove (const juce::MouseEvent&)
{
    pointerMoved();
}

void WinMovCan::mouseEnter (const juce::MouseEvent&) {}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    pointerLeft();
}

void WinMovCan::mouseDown (const juce::MouseEvent&)
{
    pressAt();
}

void WinMovCan::mouseDrag (const juce::MouseEvent&) {}

void WinMovCan::mouseUp (const juce::MouseEvent&)
{
    releaseAt();
}

void WinMovCan::paint (juce::Graphics& g)
{
    // Only the close mark, the first cell of the pictures.
    const auto cell = ArtCatalogue::windowMarkCellWidth;
    const auto height = ArtCatalogue::windowMarks.height;
    g.setOpacity (1.0f);
    g.drawImage (plainImage, 0, windowMarkY, cell, height, 0, 0, cell, height);

    // The lit picture is drawn over the plain one rather than instead of it.
    if (closeHighlighted)
        g.drawImage (highlightImage, 0, windowMarkY, cell, height, 0, 0, cell, height);
}
