#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "WindowManagerAtoms.h"

// JUCE's message manager and singletons live for the whole test run.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    announceWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
