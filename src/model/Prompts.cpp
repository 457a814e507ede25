#include "Prompts.h"

#include <memory>

namespace
{
/** Shows the alert over every window (the library window stays on top of the others) and closes it
    when it is answered; `answered` gets the number of its button. The closer deletes it. */
Prompts::Closer showAlert (juce::AlertWindow* window, std::function<void (int)> answered)
{
    juce::Component::SafePointer<juce::Component> shown (window);
    window->setAlwaysOnTop (true);
    window->enterModalState (true, answered ? juce::ModalCallbackFunction::create (std::move (answered)) : nullptr, true);
    return [shown] { delete shown.getComponent(); };
}

struct SystemPrompts final : Prompts
{
    Closer openMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                     std::function<void (int)> done) override
    {
        juce::PopupMenu (menu).showMenuAsync (options, std::move (done));

        // JUCE offers no handle on one open menu; only one menu is open at a time, since a click
        // anywhere else dismisses it.
        return [] { juce::PopupMenu::dismissAllActiveMenus(); };
    }

    Closer openFileChooser (bool save, const juce::String& title, const juce::File& initial,
                            const juce::String& patterns, std::function<void (const juce::File&)> done) override
    {
        // The chooser lives until it has answered or is closed: deleting it closes its dialog.
        auto chooser = std::make_shared<std::unique_ptr<juce::FileChooser>>();
        *chooser = std::make_unique<juce::FileChooser> (title, initial, patterns);

        const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::warnAboutOverwriting
                               : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

        (*chooser)->launchAsync (flags, [chooser, done = std::move (done)] (const juce::FileChooser& answered)
        {
            const auto result = answered.getResult();
            // The chooser is released after its own callback has returned.
            juce::MessageManager::callAsync ([chooser] { chooser->reset(); });
            done (result);
        });

        return [chooser] { chooser->reset(); };
    }

    Closer openQuestion (const juce::String& title, const juce::String& message, const juce::String& okText,
                         const juce::String& cancelText, std::function<void (bool)> done) override
    {
        return showAlert (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
                              title, message, okText, cancelText, {}, juce::MessageBoxIconType::QuestionIcon, 2, nullptr),
                          [done = std::move (done)] (int button) { done (button == 1); });
    }

    Closer openNotice (const juce::String& title, const juce::String& message, std::function<void()> done) override
    {
        return showAlert (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
                              title, message, "OK", {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr),
                          [done = std::move (done)] (int) { if (done) done(); });
    }
};

/** True when a text box or combo box in `window` shows its own menu. Only one menu is open at a
    time, so that menu is then the one open. */
bool showsOwnMenu (const juce::Component& window)
{
    for (auto* child : window.getChildren())
    {
        if (auto* text = dynamic_cast<const juce::TextEditor*> (child);
            text != nullptr && text->isPopupMenuCurrentlyActive())
            return true;
        if (auto* combo = dynamic_cast<const juce::ComboBox*> (child); combo != nullptr && combo->isPopupActive())
            return true;
        if (showsOwnMenu (*child))
            return true;
    }
    return false;
}

// Reached from the message thread only.
Prompts* currentPrompts = nullptr;
} // namespace

Prompts::~Prompts()
{
    masterReference.clear();
}

bool Prompts::endPromptOf (const juce::WeakReference<Prompts>& prompts, int id)
{
    auto* living = prompts.get();
    return living != nullptr && living->endPrompt (id);
}

int Prompts::beginPrompt (juce::Component& owner)
{
    OpenPrompt prompt;
    prompt.id = ++lastPromptId;
    prompt.owner = &owner;
    openPrompts.push_back (std::move (prompt));
    return lastPromptId;
}

void Prompts::setCloser (int id, Closer close)
{
    for (auto& prompt : openPrompts)
        if (prompt.id == id)
            prompt.close = std::move (close);
}

bool Prompts::endPrompt (int id)
{
    for (auto it = openPrompts.begin(); it != openPrompts.end(); ++it)
    {
        if (it->id != id)
            continue;

        const bool ownerLives = it->owner != nullptr;
        openPrompts.erase (it);
        return ownerLives;
    }

    return false;
}

void Prompts::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        juce::Component& owner, MenuChosen chosen)
{
    const int id = beginPrompt (owner);
    setCloser (id, openMenu (menu, options, [self = juce::WeakReference<Prompts> (this), id,
                                             chosen = std::move (chosen)] (int result)
    {
        if (endPromptOf (self, id) && chosen)
            chosen (result);
    }));
}

void Prompts::chooseFile (bool save, const juce::String& title, const juce::File& initialFileOrFolder,
                          const juce::String& filePatterns, juce::Component& owner, FileChosen chosen)
{
    const int id = beginPrompt (owner);
    setCloser (id, openFileChooser (save, title, initialFileOrFolder, filePatterns,
                                    [self = juce::WeakReference<Prompts> (this), id,
                                     chosen = std::move (chosen)] (const juce::File& result)
    {
        if (endPromptOf (self, id) && chosen)
            chosen (result);
    }));
}

void Prompts::askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText,
                           const juce::String& cancelText, juce::Component& owner, Answered answered)
{
    const int id = beginPrompt (owner);
    setCloser (id, openQuestion (title, message, okText, cancelText,
                                 [self = juce::WeakReference<Prompts> (this), id,
                                  answered = std::move (answered)] (bool ok)
    {
        if (endPromptOf (self, id) && answered)
            answered (ok);
    }));
}

void Prompts::showNotice (const juce::String& title, const juce::String& message, juce::Component* owner)
{
    // A notice without an owner has nothing to answer and closes only when the user closes it.
    if (owner == nullptr)
    {
        openNotice (title, message, {});
        return;
    }

    const int id = beginPrompt (*owner);
    setCloser (id, openNotice (title, message, [self = juce::WeakReference<Prompts> (this), id]
    {
        endPromptOf (self, id);
    }));
}

void Prompts::dismissPromptsOf (const juce::Component& window)
{
    std::vector<Closer> closers;

    for (auto it = openPrompts.begin(); it != openPrompts.end();)
    {
        auto* owner = it->owner.getComponent();
        const bool belongs = owner == nullptr || owner == &window || window.isParentOf (owner);

        if (! belongs)
        {
            ++it;
            continue;
        }

        closers.push_back (std::move (it->close));
        it = openPrompts.erase (it);
    }

    // Removed first, so an answer that closing sends is dropped.
    for (auto& close : closers)
        if (close)
            close();

    // JUCE's own menus (a text box's right-click menu, a combo box's list) are not opened through
    // these prompts; they would stay on the desktop until JUCE noticed the lost focus.
    if (showsOwnMenu (window))
        juce::PopupMenu::dismissAllActiveMenus();
}

Prompts& Prompts::system()
{
    static SystemPrompts prompts;
    return prompts;
}

Prompts& Prompts::current()
{
    return currentPrompts != nullptr ? *currentPrompts : system();
}

Prompts::ScopedOverride::ScopedOverride (Prompts& replacement) : previous (currentPrompts)
{
    currentPrompts = &replacement;
}

Prompts::ScopedOverride::~ScopedOverride()
{
    currentPrompts = previous;
}
