#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

/** Records what a listener of a change-broadcasting widget sees: one entry per delivered change
    message, read from the widget by `read` at delivery time. Tests deliver pending messages at once
    with `deliver`, so nothing waits on the message loop. */
template <typename Entry>
class ChangeRecorder final : public juce::ChangeListener
{
public:
    ChangeRecorder (juce::ChangeBroadcaster& broadcasterToWatch, std::function<Entry()> readEntry)
        : broadcaster (broadcasterToWatch), read (std::move (readEntry))
    {
        broadcaster.addChangeListener (this);
    }

    ~ChangeRecorder() override { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { entries.push_back (read()); }

    /** Delivers a pending change message now and returns what was recorded since the last call. */
    std::vector<Entry> deliver()
    {
        broadcaster.dispatchPendingMessages();
        auto delivered = std::move (entries);
        entries.clear();
        return delivered;
    }

private:
    juce::ChangeBroadcaster& broadcaster;
    std::function<Entry()> read;
    std::vector<Entry> entries;
};

/** A change message without a payload to read. */
struct Notified
{
    bool operator== (const Notified&) const { return true; }
};
