#pragma once

#include "model/ModalPrompts.h"

#include <deque>

/** Modal prompts that show nothing: each menu, file chooser or question takes the next scripted
    answer (a dismissed menu, a cancelled chooser or a Cancel answer once the script is used up) and
    is recorded with every notice for the test to inspect. Install it for a test with
    ModalPrompts::ScopedOverride. */
class ScriptedModalPrompts final : public ModalPrompts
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

    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override;

    bool chooseFile (bool save,
                     const juce::String& title,
                     const juce::File& initialFileOrFolder,
                     const juce::String& filePatterns,
                     juce::File& chosen) override;

    bool askOkCancel (const juce::String& title,
                      const juce::String& message,
                      const juce::String& okText,
                      const juce::String& cancelText) override;

    void showNotice (const juce::String& title, const juce::String& message) override;
};
