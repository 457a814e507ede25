/*
 * Turns presses into drag or repeat modes, and turns pointer x or timer steps into a value clamped
 * by setLimitedValue. That function repaints and notifies on every change. paint draws the bar
 * picture and overlays each pressed arrow. It then masks the bar right of the value in black and
 * prints the value in milliseconds.
 */
#include "RateSlider.h"

#if ! KERVEX_CONTROL_BUILD

#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

namespace
{
// The pressed look of each arrow is copied from this part of the pressed picture.
constexpr int arrowCopyWidth = ArtCatalogue::rateSliderArrowWidth;
constexpr int rightArrowCopyX = ArtCatalogue::rateSliderRightArrowX;

const juce::Colour rateTextColour { 0xfffff2ff };
} // namespace

RateSlider::RateSlider()
{
    barImage = loadWidgetArt (ArtCatalogue::rateSliderBar);
    pressedImage = loadWidgetArt (ArtCatalogue::rateSliderPressed);
    // Computed once from the current maximum; a later change to maximum does not update it.
    pixelsPerUnit = (float) barWidth / maximum;
    setSize (ArtCatalogue::rateSliderBar.width, ArtCatalogue::rateSliderBar.height);
}

RateSlider::~RateSlider()
{
    // Stops the repeat so no callback reaches a destroyed slider.
    stopTimer();
}

void RateSlider::setLimitedValue (float n)
{
    // Clamps to 0 to maximum; the message goes out even when the clamped value equals the old one.
    value = n < 0.0f ? 0.0f : juce::jmin (n, maximum);
    repaint();
    sendChangeMessage();
}

void RateSlider::pressAt (int x)
{
    leftArrowPressed = rightArrowPressed = dragging = false;

    // The press itself does not step; the first step comes after one 100 ms interval.
    if (x <= leftArrowRight)
    {
        leftArrowPressed = true;
        repeatStep = -1;
        startTimer (repeatIntervalMs);
    }
    else if (x >= rightArrowLeft)
    {
        rightArrowPressed = true;
        repeatStep = 1;
        startTimer (repeatIntervalMs);
    }
    else
    {
        dragging = true;
    }
}

void RateSlider::dragTo (int x)
{
    if (! dragging)
        return;

    // Whole milliseconds: with 0.2 pixels per unit, a pointer 50 pixels into the bar gives 250.
    // Points left of the bar truncate toward zero and clamp to 0.
    setLimitedValue ((float) (int) ((float) (x - barLeft) / pixelsPerUnit));
}

void RateSlider::timerCallback()
{
    // Each tick adds repeatStep and drops any fraction.
    setLimitedValue ((float) (int) (value + (float) repeatStep));
}

void RateSlider::releaseAt()
{
    leftArrowPressed = rightArrowPressed = false;
    stopTimer();
    repaint();
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x);
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x);
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    releaseAt();
}

void RateSlider::paint (juce::Graphics& g)
{
    const auto& picture = ArtCatalogue::rateSliderBar;
    const auto h = picture.height;

    g.fillAll (juce::Colours::white);
    g.setOpacity (1.0f);
    g.drawImage (barImage, 0, 0, picture.width, h, 0, 0, picture.width, h);

    if (leftArrowPressed)
        g.drawImage (pressedImage, 0, 0, arrowCopyWidth, h, 0, 0, arrowCopyWidth, h);
    if (rightArrowPressed)
        g.drawImage (pressedImage, rightArrowCopyX, 0, arrowCopyWidth, h, rightArrowCopyX, 0, arrowCopyWidth, h);

    // Black hides the bar right of the value.
    const auto p = (int) (value * pixelsPerUnit);
    g.setColour (juce::Colours::black);
    g.fillRect (barLeft + p, 1, barWidth - p, h - 2);

    g.setColour (rateTextColour);
    g.setFont (arialFont (13.0f));
    g.drawText (juce::String ((int) value) + " ms", juce::Rectangle<int> (28, 0, 140, h), juce::Justification::centred, true);
}

#endif
