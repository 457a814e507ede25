#pragma once

#include "model/Prompts.h"

#include <deque>

/** Prompts that show nothing: each menu, file chooser or question takes the next scripted answer
    (a dismissed menu, a cancelled chooser or a Cancel answer once the script is used up) and is
    recorded with every notice for the test to inspect. Like the real prompts, none answers while
    it is being opened: the answers arrive when the test calls `answerPrompts` (a notice's is its
    OK), unless the prompt's window dismissed it before. Install it for a test with Prompts::ScopedOverride. */
class ScriptedPrompts final : public Prompts
{
public:
    struct MenuItem
    {
        int itemId = 0;
        juce::String text;
        bool isSeparator = false;
        bool isEnabled = false;
        bool isTicked = false;
    };

    /** A menu as it was offered: its top-level items in order and where it was to appear. */
    struct OfferedMenu
    {
        std::vector<MenuItem> items;
        juce::Component* targetComponent = nullptr;
        juce::Rectangle<int> targetScreenArea;
    };

    struct FileRequest
    {
        bool save = false;
        juce::String title;
        juce::File initialFileOrFolder;
        juce::String filePatterns;
    };

    /** A question or a notice as it was shown. */
    struct Message
    {
        juce::String title;
        juce::String text;
        juce::String okText;
        juce::String cancelText;
    };

    /** Ids returned by the next menus, in order; 0 dismisses a menu. */
    std::deque<int> menuChoices;

    /** Files returned by the next choosers, in order; a default juce::File cancels one. */
    std::deque<juce::File> fileChoices;

    /** Answers to the next questions, in order; true is the OK answer. */
    std::deque<bool> questionAnswers;

    std::vector<OfferedMenu> offeredMenus;
    std::vector<FileRequest> fileRequests;
    std::vector<Message> questions;
    std::vector<Message> notices;

    /** Delivers the answers of the prompts opened so far, in the order they opened, and of those
        that the answers open in turn, until none waits. Returns how many were answered. */
    int answerPrompts();

    /** Delivers the answer of the prompt that has waited longest, and of none opened by it. False
        when none waits. */
    bool answerOldest();

    /** What `menuAnswer` returns when the menu's handler received nothing. */
    static constexpr int notAnswered = -100;

    /** Opens a menu through `open`, handing it a handler, answers the prompts and returns what the
        handler received. */
    int menuAnswer (const std::function<void (MenuChosen)>& open);

    /** The number of answers waiting for `answerPrompts`. */
    int waitingAnswers() const noexcept { return (int) waiting.size(); }

    Closer openMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                     std::function<void (int)> done) override;
    Closer openFileChooser (bool save, const juce::String& title, const juce::File& initialFileOrFolder,
                            const juce::String& filePatterns, std::function<void (const juce::File&)> done) override;
    Closer openQuestion (const juce::String& title, const juce::String& message, const juce::String& okText,
                         const juce::String& cancelText, std::function<void (bool)> done) override;
    Closer openNotice (const juce::String& title, const juce::String& message, std::function<void()> done) override;

private:
    struct WaitingAnswer
    {
        int ticket = 0;
        std::function<void()> deliver;
    };

    /** Queues an answer and returns the closer that withdraws it. */
    Closer queue (std::function<void()> deliver);

    std::deque<WaitingAnswer> waiting;
    int lastTicket = 0;
};
