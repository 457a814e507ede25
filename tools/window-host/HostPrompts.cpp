/*
 * Wraps the system prompts for the window host. Menus, questions and notices are counted or
 * logged, then handed to Prompts::system(). File choosers are answered from the fileChoices queue
 * by a call posted to the message loop. Each open returns a Closer; for a file chooser, calling it
 * before the posted call runs withholds the answer.
 */
#include "HostPrompts.h"

#include <memory>

Prompts::Closer HostPrompts::openMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                       std::function<void (int)> done)
{
    // menuOpen stays true until the menu's answer arrives, so the time since menuOpenedAt is how
    // long the current menu has been open.
    ++menusShown;
    menuOpen = true;
    menuOpenedAt = juce::Time::getMillisecondCounter();

    // The answer of a menu dismissed as the host ends can arrive after these prompts have gone.
    return Prompts::system().openMenu (menu, options, [self = juce::WeakReference<Prompts> (this),
                                                       done = std::move (done)] (int chosen)
    {
        // The weak reference is null once these prompts are deleted, so the flag is cleared only
        // on a live object; done runs in either case.
        if (auto* host = dynamic_cast<HostPrompts*> (self.get()))
            host->menuOpen = false;
        done (chosen);
    });
}

Prompts::Closer HostPrompts::openFileChooser (bool save, const juce::String& title, const juce::File&,
                                              const juce::String&, std::function<void (const juce::File&)> done)
{
    juce::File answer;
    // An empty queue answers a default juce::File, which is logged as a cancel.
    if (! fileChoices.empty())
    {
        answer = fileChoices.front();
        fileChoices.pop_front();
    }

    fileRequests.add ((save ? "save " : "open ") + title + " -> "
                      + (answer == juce::File() ? juce::String ("cancel") : answer.getFullPathName()));

    // Answered from the message loop, as a dialog's answer comes; closing it first withdraws it.
    auto open = std::make_shared<bool> (true);
    // The shared flag is held by both the posted call and the closer; if the closer runs first,
    // done is never called.
    juce::MessageManager::callAsync ([open, answer, done = std::move (done)]
    {
        if (*open)
            done (answer);
    });

    return [open] { *open = false; };
}

Prompts::Closer HostPrompts::openQuestion (const juce::String& title, const juce::String& message,
                                           const juce::String& okText, const juce::String& cancelText,
                                           std::function<void (bool)> done)
{
    // Logged before the system question opens, so the log shows it even while the question is
    // still unanswered.
    questions.add (title + ": " + message);
    return Prompts::system().openQuestion (title, message, okText, cancelText, std::move (done));
}

Prompts::Closer HostPrompts::openNotice (const juce::String& title, const juce::String& message,
                                         std::function<void()> done)
{
    notices.add (title + ": " + message);
    return Prompts::system().openNotice (title, message, std::move (done));
}
