#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The container of the main window's rename box: it owns the children added to it and deletes
    them when it is destroyed. Message thread only. */
class RenameCnt : public juce::Component
{
public:
    RenameCnt() = default;
    ~RenameCnt() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
