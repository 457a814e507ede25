#pragma once

// The millisecond slider of the latency panel; the instrument build only.
#if ! KERVEX_CONTROL_BUILD

#include "widgets/ArtCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A millisecond slider with an arrow button at each end: a drag in the bar sets the value from the
    pointer, a held arrow steps it by one every 100 ms. Each change (even at a bound) sends a change
    message; the owner reads `value`. Mouse input arrives through pressAt, dragTo and releaseAt,
    the repeat through timerCallback. Message thread only. */
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    void pressAt (int x);
    void dragTo (int x);
    void releaseAt();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** The left arrow zone ends here; the bar runs from barLeft for barWidth pixels; the right
        arrow zone starts at rightArrowLeft, one column into the right arrow's picture. */
    static constexpr int barLeft = ArtCatalogue::rateSliderBarX;
    static constexpr int barWidth = ArtCatalogue::rateSliderBarWidth;
    static constexpr int leftArrowRight = barLeft - 1;
    static constexpr int rightArrowLeft = ArtCatalogue::rateSliderRightArrowX + 1;
    static constexpr int repeatIntervalMs = 100;

    float value = 0.0f;
    float maximum = 1000.0f;
    float pixelsPerUnit = (float) barWidth / 1000.0f;
    int repeatStep = 1;
    bool leftArrowPressed = false;
    bool rightArrowPressed = false;
    bool dragging = false;

private:
    void setLimitedValue (float n);

    juce::Image barImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};

#endif
