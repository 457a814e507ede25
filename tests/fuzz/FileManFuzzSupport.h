#pragma once

// What the file service's fuzz harnesses share: the input is written to a file and handed to the
// loader under test as the user's choice, so each run goes through the whole reading path (the
// chooser, whole-file reading, the scan and the decoders) as a file chosen by a user would.

#include "librarian/FileMan.h"
#include "model/ModalPrompts.h"

#include <cstdint>
#include <cstdlib>

namespace filefuzz
{
/** Answers every file chooser with the one file that holds the input; shows nothing else. */
class InputFileChooser final : public ModalPrompts
{
public:
    explicit InputFileChooser (const juce::String& extension)
        : file (inputFolder().getNonexistentChildFile ("fuzz-input", extension, false))
    {
    }

    /** A memory-backed folder where there is one, so the runs are not held up by the disk. */
    static juce::File inputFolder()
    {
        const juce::File sharedMemory ("/dev/shm");
        return sharedMemory.isDirectory() && sharedMemory.hasWriteAccess()
                 ? sharedMemory
                 : juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    ~InputFileChooser() override { file.deleteFile(); }

    /** Replaces the file's contents with the input (an empty input leaves an empty file). */
    void write (const std::uint8_t* data, std::size_t size)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        if (size > 0)
            out.write (data, size);
    }

    int showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override { return 0; }

    bool chooseFile (bool, const juce::String&, const juce::File&, const juce::String&, juce::File& chosen) override
    {
        chosen = file;
        return true;
    }

    bool askOkCancel (const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
    {
        return false;
    }

    void showNotice (const juce::String&, const juce::String&) override {}

    const juce::File file;
};

/** The chooser for the harness, installed for the life of the process. */
inline InputFileChooser& chooserFor (const char* extension)
{
    static InputFileChooser chooser (extension);
    static ModalPrompts::ScopedOverride installed (chooser);
    return chooser;
}

/** Stops the run: a property the reader promises does not hold. */
inline void check (bool holds)
{
    if (! holds)
        std::abort();
}
} // namespace filefuzz
