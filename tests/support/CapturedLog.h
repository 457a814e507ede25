#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/** JUCE's log while it lives: every line written, on any thread, is kept instead. It must outlive
    whatever may still write (a sender thread stops with its port holder). */
class CapturedLog final : public juce::Logger
{
public:
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        lines.add (message);
    }

    /** The lines written since the last call that contain `text` (every line for none); the
        others are let go too. */
    juce::StringArray take (const juce::String& text = {})
    {
        const std::lock_guard<std::mutex> guard (mutex);
        juce::StringArray taken;

        for (const auto& line : lines)
            if (line.contains (text))
                taken.add (line);

        lines.clear();
        return taken;
    }

private:
    std::mutex mutex;
    juce::StringArray lines;
};
