/*
 * Scripted prompts that answer later: each open call records the request, takes its answer from
 * the script at once and queues a callback under a new ticket. answerPrompts then runs the
 * callbacks oldest first, and the closer each call returns drops its prompt if it has not been
 * answered yet.
 */
#include "ScriptedPrompts.h"

Prompts::Closer ScriptedPrompts::queue (std::function<void()> deliver)
{
    // Tickets rise with each call on this object, so each closer finds only its own entry.
    const int ticket = ++lastTicket;
    waiting.push_back ({ ticket, std::move (deliver) });

    // The closer refers to this object. Called after its prompt was answered, or a second time, it
    // finds nothing and does nothing.
    return [this, ticket]
    {
        for (auto it = waiting.begin(); it != waiting.end(); ++it)
        {
            if (it->ticket == ticket)
            {
                waiting.erase (it);
                return;
            }
        }
    };
}

int ScriptedPrompts::answerPrompts()
{
    int answered = 0;

    // Prompts that the callbacks open while this runs are answered too and counted in the total,
    // so the loop ends only when no prompt is left.
    while (answerOldest())
        ++answered;

    return answered;
}

bool ScriptedPrompts::answerOldest()
{
    if (waiting.empty())
        return false;

    // The callback is taken out and popped before it is called, so it can open new prompts or call
    // a closer without disturbing the queue.
    auto deliver = std::move (waiting.front().deliver);
    waiting.pop_front();
    deliver();
    return true;
}

int ScriptedPrompts::menuAnswer (const std::function<void (MenuChosen)>& open)
{
    // Stays notAnswered if `open` queued nothing or the queued callback never called back.
    int received = notAnswered;
    open ([&received] (int id) { received = id; });
    answerPrompts();
    return received;
}

Prompts::Closer ScriptedPrompts::openMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                           std::function<void (int)> done)
{
    OfferedMenu offered;
    offered.targetComponent = options.getTargetComponent();
    offered.targetScreenArea = options.getTargetScreenArea();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        offered.items.push_back ({ item.itemID, item.text, item.isSeparator, item.isEnabled, item.isTicked });
    }

    offeredMenus.push_back (std::move (offered));

    // The choice is fixed when the menu opens, not when it is answered: an id pushed onto
    // menuChoices after openMenu does not reach this menu.
    int choice = 0;
    if (! menuChoices.empty())
    {
        choice = menuChoices.front();
        menuChoices.pop_front();
    }

    return queue ([done = std::move (done), choice] { done (choice); });
}

Prompts::Closer ScriptedPrompts::openFileChooser (bool save, const juce::String& title,
                                                  const juce::File& initialFileOrFolder,
                                                  const juce::String& filePatterns,
                                                  std::function<void (const juce::File&)> done)
{
    fileRequests.push_back ({ save, title, initialFileOrFolder, filePatterns });

    // A default File, whether scripted or left because the script is used up, is passed to `done`
    // as it is.
    juce::File answer;
    if (! fileChoices.empty())
    {
        answer = fileChoices.front();
        fileChoices.pop_front();
    }

    return queue ([done = std::move (done), answer] { done (answer); });
}

Prompts::Closer ScriptedPrompts::openQuestion (const juce::String& title, const juce::String& message,
                                               const juce::String& okText, const juce::String& cancelText,
                                               std::function<void (bool)> done)
{
    questions.push_back ({ title, message, okText, cancelText });

    bool answer = false;
    if (! questionAnswers.empty())
    {
        answer = questionAnswers.front();
        questionAnswers.pop_front();
    }

    return queue ([done = std::move (done), answer] { done (answer); });
}

Prompts::Closer ScriptedPrompts::openNotice (const juce::String& title, const juce::String& message,
                                             std::function<void()> done)
{
    notices.push_back ({ title, message, {}, {} });
    // Unlike the other prompts, `done` may be empty for a notice.
    return queue ([done = std::move (done)] { if (done) done(); });
}
