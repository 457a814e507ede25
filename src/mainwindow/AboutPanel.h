#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The about box: over a translucent veil on the whole window, the picture naming the instrument
    with the version and the copyright line written on it, and below it the maker's logo. It is
    drawn unscaled with its picture's corner at (383, 150), whatever the window's size.

    It sends a change message when it is clicked and when its closing time has passed; its owner
    (the main window) then hides and deletes it. Message thread only. */
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    explicit AboutPanel (const juce::String& versionText);
    ~AboutPanel() override;

    /** Arms the closing timer: a change message follows after `ms` milliseconds. */
    void startClosingTimer (int ms);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    juce::String versionText;
    /** The picture's top-left corner in the box's (the window's) pixels. */
    juce::Point<int> corner;
    juce::Image mainPicture;
    juce::Image logoPicture;
    /** The closing timer runs. */
    bool timerArmed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
