#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The seam for the two modal prompts of the platform: popup menus and the file chooser dialog.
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

    static ModalPrompts& current();

    /** JUCE's popup menus and native file chooser. */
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
