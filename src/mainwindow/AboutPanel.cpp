#include "AboutPanel.h"

#include "mainwindow/MainWindowLayout.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

using namespace MainWindowLayout;

AboutPanel::AboutPanel (const juce::String& version)
    : versionText (version),
      corner (aboutCornerX, aboutCornerY),
      mainPicture (loadWidgetArt (ArtCatalogue::aboutPicture)),
      logoPicture (loadWidgetArt (ArtCatalogue::makerLogo))
{
}

AboutPanel::~AboutPanel() = default;

void AboutPanel::startClosingTimer (int ms)
{
    timerArmed = true;
    startTimer (ms);
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutPanel::timerCallback()
{
    timerArmed = false;
    // The JUCE timer repeats, so it is stopped here to send just one message per arming.
    stopTimer();
    sendChangeMessage();
}

void AboutPanel::paint (juce::Graphics& g)
{
    // Turns a design bounds array into a rectangle shifted by the picture's corner, so every part
    // moves with it.
    const auto at = [this] (const int (&b)[4]) { return boundsOf (b).translated (corner.x, corner.y); };

    g.fillAll (juce::Colour (aboutVeilColour));

    g.setOpacity (1.0f);
    const auto picture = at (aboutPictureBounds);
    g.drawImage (mainPicture, picture.getX(), picture.getY(), picture.getWidth(), picture.getHeight(),
                 0, 0, mainPicture.getWidth(), mainPicture.getHeight());

    g.setColour (juce::Colour (aboutTextColour));
    g.setFont (arialFont (aboutFontHeight));
    g.drawText ("Version " + versionText, at (aboutVersionBounds), juce::Justification::left, true);
    // Decoded as UTF-8 so any character beyond ASCII is drawn as intended.
    g.drawText (juce::String (juce::CharPointer_UTF8 (copyrightLine)), at (aboutCopyrightBounds), juce::Justification::centred, true);

    const auto logo = at (aboutLogoBounds);
    g.drawImage (logoPicture, logo.getX(), logo.getY(), logo.getWidth(), logo.getHeight(),
                 0, 0, logoPicture.getWidth(), logoPicture.getHeight());
}
