#include "HostPrompts.h"

int HostPrompts::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    ++menusShown;
    menuOpen = true;
    menuOpenedAt = juce::Time::getMillisecondCounter();
    const int chosen = ModalPrompts::system().showMenu (menu, options);
    menuOpen = false;
    return chosen;
}

bool HostPrompts::chooseFile (bool save, const juce::String& title, const juce::File&,
                              const juce::String&, juce::File& chosen)
{
    juce::File answer;
    if (! fileChoices.empty())
    {
        answer = fileChoices.front();
        fileChoices.pop_front();
    }

    fileRequests.add ((save ? "save " : "open ") + title + " -> "
                      + (answer == juce::File() ? juce::String ("cancel") : answer.getFullPathName()));
    if (answer == juce::File())
        return false;

    chosen = answer;
    return true;
}

bool HostPrompts::askOkCancel (const juce::String& title, const juce::String& message,
                               const juce::String& okText, const juce::String& cancelText)
{
    questions.add (title + ": " + message);
    return ModalPrompts::system().askOkCancel (title, message, okText, cancelText);
}

void HostPrompts::showNotice (const juce::String& title, const juce::String& message)
{
    notices.add (title + ": " + message);
    ModalPrompts::system().showNotice (title, message);
}
