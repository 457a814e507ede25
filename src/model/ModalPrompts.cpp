/*
 * Routes menus, file choosers and alert boxes through a replaceable ModalPrompts object. current()
 * returns the innermost ScopedOverride's replacement, or the system prompts when none is active;
 * the system version blocks in JUCE's modal loops where the build permits them and otherwise
 * answers at once.
 */
#include "ModalPrompts.h"

namespace
{
struct SystemModalPrompts final : ModalPrompts
{
    int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        return juce::PopupMenu (menu).showMenu (options);
       #else
        juce::ignoreUnused (menu, options);
        // Without modal loops no item can be picked, so 0, the result for a dismissed menu, is
        // returned.
        return 0;
       #endif
    }

    bool chooseFile (bool save, const juce::String& title, const juce::File& initial,
                     const juce::String& patterns, juce::File& chosen) override
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser (title, initial, patterns);
        // With true, the save dialog asks before overwriting an existing file; chosen changes only
        // when a file was picked.
        const bool ok = save ? chooser.browseForFileToSave (true) : chooser.browseForFileToOpen();
        if (ok)
            chosen = chooser.getResult();
        return ok;
       #else
        juce::ignoreUnused (save, title, initial, patterns, chosen);
        return false;
       #endif
    }

    bool askOkCancel (const juce::String& title, const juce::String& message,
                      const juce::String& okText, const juce::String& cancelText) override
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                                   okText, cancelText, nullptr, nullptr);
       #else
        juce::ignoreUnused (title, message, okText, cancelText);
        return false;
       #endif
    }

    void showNotice (const juce::String& title, const juce::String& message) override
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, title, message);
       #else
        // Without modal loops the notice is shown asynchronously and the call returns before it is
        // dismissed.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
       #endif
    }
};

// Reached from the message thread only.
ModalPrompts* currentPrompts = nullptr;
} // namespace

ModalPrompts& ModalPrompts::system()
{
    static SystemModalPrompts prompts;
    return prompts;
}

ModalPrompts& ModalPrompts::current()
{
    return currentPrompts != nullptr ? *currentPrompts : system();
}

// The previous override is kept and restored on destruction, so overrides must end in the reverse
// order they began.
ModalPrompts::ScopedOverride::ScopedOverride (ModalPrompts& replacement) : previous (currentPrompts)
{
    currentPrompts = &replacement;
}

ModalPrompts::ScopedOverride::~ScopedOverride()
{
    currentPrompts = previous;
}
