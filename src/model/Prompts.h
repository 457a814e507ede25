#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The seam for the prompts of the platform: popup menus, the file chooser dialog and the message
// boxes that ask a question or tell of a failure.
//
// None of them waits: each is opened for an owner (the component that asked) and its answer comes
// later through a callback, so a host's close request is never held up by an open menu or dialog.
// The answer reaches the callback only while the owner still exists and its window has not
// dismissed the prompt: a window going away calls `dismissPromptsOf`, which closes what was opened
// for it and drops those answers. A callback may also run before the call that opened the prompt
// returns (an implementation that answers at once), so callers do nothing after opening one.
//
// Message thread only. The current implementation is JUCE's; tests install a scripted one for the
// length of a test with `Prompts::ScopedOverride`.
class Prompts
{
public:
    /** Receives the id of the chosen item, 0 when the menu was dismissed. */
    using MenuChosen = std::function<void (int)>;
    /** Receives the chosen file, juce::File() when the chooser was cancelled. */
    using FileChosen = std::function<void (const juce::File&)>;
    /** Receives true for the first (OK) answer. */
    using Answered = std::function<void (bool)>;

    virtual ~Prompts();

    /** Shows the menu; `chosen` receives the choice once it closes. */
    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   juce::Component& owner, MenuChosen chosen);

    /** Asks for a file to open (save false) or to write (save true). */
    void chooseFile (bool save, const juce::String& title, const juce::File& initialFileOrFolder,
                     const juce::String& filePatterns, juce::Component& owner, FileChosen chosen);

    /** Asks a question with two answers. */
    void askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText,
                      const juce::String& cancelText, juce::Component& owner, Answered answered);

    /** Tells the user something (a warning) without waiting. With an owner, the notice is an open
        prompt until the user closes it or the owner's window dismisses its prompts. */
    void showNotice (const juce::String& title, const juce::String& message, juce::Component* owner = nullptr);

    /** Closes every prompt still open whose owner is `window`, lies inside it or has gone; their
        answers never arrive. The menu of a text box or combo box inside `window` (JUCE's own,
        not opened here) closes as well. Windows call it as they close. */
    void dismissPromptsOf (const juce::Component& window);

    /** The number of prompts opened and not yet answered or dismissed. */
    int openPromptCount() const noexcept { return (int) openPrompts.size(); }

    static Prompts& current();

    /** JUCE's popup menus, native file chooser and alert windows. */
    static Prompts& system();

    class ScopedOverride
    {
    public:
        explicit ScopedOverride (Prompts& replacement);
        ~ScopedOverride();

    private:
        Prompts* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    /** Closes an open prompt at once; empty when the implementation has nothing to close. */
    using Closer = std::function<void()>;

    /** The implementations, reached through the calls above (public so that one implementation
        can hand a prompt on to another): each shows its prompt and later calls `done` once, and
        returns what closes it early. */
    virtual Closer openMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                             std::function<void (int)> done) = 0;
    virtual Closer openFileChooser (bool save, const juce::String& title, const juce::File& initialFileOrFolder,
                                    const juce::String& filePatterns, std::function<void (const juce::File&)> done) = 0;
    virtual Closer openQuestion (const juce::String& title, const juce::String& message, const juce::String& okText,
                                 const juce::String& cancelText, std::function<void (bool)> done) = 0;
    virtual Closer openNotice (const juce::String& title, const juce::String& message, std::function<void()> done) = 0;

private:
    struct OpenPrompt
    {
        int id = 0;
        juce::Component::SafePointer<juce::Component> owner;
        Closer close;
    };

    /** Registers a prompt for `owner` and returns its id. */
    int beginPrompt (juce::Component& owner);
    /** Stores the closer of a prompt that is still open. */
    void setCloser (int id, Closer close);
    /** Ends the prompt: true when it was still open and its owner exists, so its answer goes on. */
    bool endPrompt (int id);

    /** Ends the prompt for an answer that may arrive after these prompts have gone (a host's
        prompts end with it, while JUCE still delivers a dismissed menu's answer). */
    static bool endPromptOf (const juce::WeakReference<Prompts>& prompts, int id);

    std::vector<OpenPrompt> openPrompts;
    int lastPromptId = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Prompts)
};
