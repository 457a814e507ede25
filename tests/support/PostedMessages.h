#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Runs the message loop until every message posted before this call has been delivered: a marker
    goes to the back of the queue and the loop runs until it arrives. It waits for messages, never
    for a length of time. Message thread only. */
inline void deliverPostedMessages()
{
    auto arrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });

    while (! *arrived)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}
