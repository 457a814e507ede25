#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KervexAudioProcessor;
class Lib_Manager_Comp;

/** The library manager window: a black window without a title bar or buttons, on the desktop,
    always on top, sized by its content (`Lib_Manager_Comp`), which it owns. Its name, the title
    that window managers list, is the title its content draws. It draws nothing and
    never lays its content out itself. Message thread only. */
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    /** Builds the window and its content on the processor. Not yet shown: the main window sizes,
        centres and shows it. */
    explicit Lib_Manager_Win (KervexAudioProcessor& processor);
    ~Lib_Manager_Win() override;

    /** Always-on-top off, then on, and shows the window (every request to open it). */
    void bringUp();

    /** The content. */
    Lib_Manager_Comp& content() const;

    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
