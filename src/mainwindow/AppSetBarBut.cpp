/*
 * Reports presses of the menu button. A mouse release calls click, which stores the menu command
 * in `commandCode` before broadcasting, so a listener reading it in its callback sees the command.
 */
#include "AppSetBarBut.h"

#include "mainwindow/MainWindowLayout.h"

using namespace MainWindowLayout;

AppSetBarBut::AppSetBarBut (MidiCntrState& linkState) : link (linkState)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    click();
}

void AppSetBarBut::click()
{
    commandCode = menuButtonCommand;
    sendChangeMessage();
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    // Only the bars: the strip's colour shows around them.
    g.setColour (juce::Colour (menuBarColour));
    for (const int top : menuBarTops)
        g.fillRect (menuBarX, top, menuBarWidth, menuBarHeight);
}
