#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The seam for the modal prompts of the platform: popup menus, the file chooser dialog and the
// message boxes that ask a question or tell of a failure.
// They are shown on the message thread only; the current implementation is JUCE's, and tests
// install a scripted one for the length of a test with `ModalPrompts::ScopedOverride`.
class ModalPrompts
{
public:
    virtual ~ModalPrompts() = default;

    /** Shows the menu modally and returns the id of the chosen item, 0 when dismissed. */
    virtual int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;

    /** Asks for a file to open (save false) or to write (save true). Returns false when cancelled. */
    virtual bool chooseFile (bool save,
                             const juce::String& title,
                             const juce::File& initialFileOrFolder,
                             const juce::String& filePatterns,
                             juce::File& chosen) = 0;

    /** Asks a question with two answers and waits; true for the first (OK) answer. */
    virtual bool askOkCancel (const juce::String& title,
                              const juce::String& message,
                              const juce::String& okText,
                              const juce::String& cancelText) = 0;

    /** Tells the user something (a warning) and waits until the box is closed. */
    virtual void showNotice (const juce::String& title, const juce::String& message) = 0;

    static ModalPrompts& current();

    /** JUCE's popup menus, native file chooser and alert windows. */
    static ModalPrompts& system();

    class ScopedOverride
    {
    public:
        explicit ScopedOverride (ModalPrompts& replacement);
        ~ScopedOverride();

    private:
        ModalPrompts* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };
};
