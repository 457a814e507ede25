#pragma once

#include "model/Prompts.h"

#include <deque>

/** The window host's prompts: menus, questions and notices are the system's own (real popup menus
    and alert windows that X input answers); the file chooser, which this machine lacks, takes the
    next file that the driver queued (a cancel when none is), answered from the message loop as a
    dialog would. Every file request, question and notice is logged for the driver. Message thread
    only. */
class HostPrompts final : public Prompts
{
public:
    Closer openMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                     std::function<void (int)> done) override;
    Closer openFileChooser (bool save, const juce::String& title, const juce::File& initialFileOrFolder,
                            const juce::String& filePatterns, std::function<void (const juce::File&)> done) override;
    Closer openQuestion (const juce::String& title, const juce::String& message, const juce::String& okText,
                         const juce::String& cancelText, std::function<void (bool)> done) override;
    Closer openNotice (const juce::String& title, const juce::String& message, std::function<void()> done) override;

    /** Files handed to the next choosers, in order; a default juce::File cancels one. */
    std::deque<juce::File> fileChoices;

    /** "open <title>" or "save <title>" per chooser shown, then the answer. */
    juce::StringArray fileRequests;
    juce::StringArray questions;
    juce::StringArray notices;
    /** The number of menus shown so far, whether one is open now and since when (ms counter). */
    int menusShown = 0;
    bool menuOpen = false;
    juce::uint32 menuOpenedAt = 0;
};
