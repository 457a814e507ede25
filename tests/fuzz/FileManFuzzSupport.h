#pragma once

// What the file service's fuzz harnesses share: the input is written to a file and handed to the
// loader under test as the user's choice, so each run goes through the whole reading path (the
// chooser, whole-file reading, the scan and the decoders) as a file chosen by a user would.

#include "librarian/FileMan.h"
#include "model/Prompts.h"

#include <cstdint>
#include <cstdlib>

namespace filefuzz
{
/** Prompts that answer before the call that opened them returns, so a load has finished when its
    call returns: every menu with `menuChoice`, every open chooser (and, with `savesToo`, every save
    chooser) with `file`, every question with No, every notice with its OK. */
class AtOnceAnswers : public Prompts
{
public:
    AtOnceAnswers (juce::File chosenFile, int menuChoiceToGive, bool answerSavesToo)
        : file (std::move (chosenFile)), menuChoice (menuChoiceToGive), savesToo (answerSavesToo)
    {
    }

    Closer openMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> done) override
    {
        done (menuChoice);
        return {};
    }

    Closer openFileChooser (bool save, const juce::String&, const juce::File&, const juce::String&,
                            std::function<void (const juce::File&)> done) override
    {
        done (save && ! savesToo ? juce::File() : file);
        return {};
    }

    Closer openQuestion (const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                         std::function<void (bool)> done) override
    {
        done (false);
        return {};
    }

    Closer openNotice (const juce::String&, const juce::String&, std::function<void()> done) override
    {
        if (done)
            done();
        return {};
    }

    const juce::File file;
    /** The component that asks for the files. */
    juce::Component asker;

private:
    const int menuChoice;
    const bool savesToo;
};

/** Answers every file chooser with the one file that holds the input; shows nothing else. */
class InputFileChooser final : public AtOnceAnswers
{
public:
    explicit InputFileChooser (const juce::String& extension)
        : AtOnceAnswers (inputFolder().getNonexistentChildFile ("fuzz-input", extension, false), 0, true)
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
};

/** The chooser for the harness, installed for the life of the process. */
inline InputFileChooser& chooserFor (const char* extension)
{
    static InputFileChooser chooser (extension);
    static Prompts::ScopedOverride installed (chooser);
    return chooser;
}

/** Stops the run: a property the reader promises does not hold. */
inline void check (bool holds)
{
    if (! holds)
        std::abort();
}
} // namespace filefuzz
