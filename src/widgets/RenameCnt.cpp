/*
 * A dark-filled container that deletes its child components when it is destroyed.
 */
#include "RenameCnt.h"

RenameCnt::~RenameCnt()
{
    // deleteAllChildren deletes each child component still attached.
    deleteAllChildren();
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}
