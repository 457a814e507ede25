/*
 * Answers each modal prompt at once from its scripted queue, using up one answer per prompt after
 * recording what was asked in the matching vector; notices are only recorded.
 */
#include "ScriptedModalPrompts.h"

int ScriptedModalPrompts::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    OfferedMenu offered;
    offered.targetComponent = options.getTargetComponent();
    offered.targetScreenArea = options.getTargetScreenArea();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Records only the top-level items, because the iterator is built without asking it to
        // descend into submenus.
        offered.items.push_back ({ item.itemID, item.text, item.isSeparator, item.isEnabled, item.isTicked });
    }

    offeredMenus.push_back (std::move (offered));

    // With the script used up, the menu returns 0, the same id a test would script for a
    // dismissal; a scripted id is returned without checking it against the items offered.
    if (menuChoices.empty())
        return 0;

    const int choice = menuChoices.front();
    menuChoices.pop_front();
    return choice;
}

bool ScriptedModalPrompts::chooseFile (bool save,
                                       const juce::String& title,
                                       const juce::File& initialFileOrFolder,
                                       const juce::String& filePatterns,
                                       juce::File& chosen)
{
    fileRequests.push_back ({ save, title, initialFileOrFolder, filePatterns });

    if (fileChoices.empty())
        return false;

    const auto answer = fileChoices.front();
    fileChoices.pop_front();

    // A scripted default File counts as a cancel and leaves `chosen` as it was; it still uses up
    // its place in the script.
    if (answer == juce::File())
        return false;

    chosen = answer;
    return true;
}

bool ScriptedModalPrompts::askOkCancel (const juce::String& title,
                                        const juce::String& message,
                                        const juce::String& okText,
                                        const juce::String& cancelText)
{
    questions.push_back ({ title, message, okText, cancelText });

    // With no answers left, the question gets the Cancel answer.
    if (questionAnswers.empty())
        return false;

    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

void ScriptedModalPrompts::showNotice (const juce::String& title, const juce::String& message)
{
    // A notice takes no answer and is stored with empty OK and Cancel texts.
    notices.push_back ({ title, message, {}, {} });
}
