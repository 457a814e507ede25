#pragma once

// Shared by the libFuzzer harnesses: JUCE set up once, one test platform (a temporary application
// data folder, the in-memory MIDI backend with a "Tetra" in and out, a clock the harness moves), and
// the way a harness reports a broken invariant (libFuzzer keeps the input that did it).

#include "engine/MidiCntrState.h"
#include "support/SinkMidiDevices.h"
#include "support/TestPlatform.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz
{
/** The application-data folder in memory (/dev/shm) where there is one, else in the temporary
    folder: the file harnesses write a file for every input. Deleted when the process ends. */
class FuzzAppDataFolder final : public AppDataFolder
{
public:
    FuzzAppDataFolder()
    {
        const juce::File memory ("/dev/shm");
        const auto parent = memory.isDirectory() ? memory : juce::File::getSpecialLocation (juce::File::tempDirectory);
        folder = parent.getChildFile ("kervex-fuzz-" + juce::Uuid().toString());
        folder.createDirectory();
    }

    juce::File getFolder() const override { return folder; }

private:
    juce::File folder;
};

/** The platform every input of a harness uses: the test platform's MIDI backend (with a "Tetra"
    in and out), clock and display, and the folder above. JUCE is set up with it; both live until
    the process ends, when both the folder above and the test platform's own folder are deleted. */
struct FuzzPlatform
{
    FuzzPlatform()
    {
        test.midi.addInputDevice ("Tetra");
        test.midi.addOutputDevice ("Tetra");
        test.clock.set (1000.0);
    }

    PlatformServices services() { return PlatformServices { folder, test.midi, test.clock, test.display }; }
    /** The same with MIDI devices whose one output ("Sink") drops what it is given. */
    PlatformServices servicesWithSink() { return PlatformServices { folder, sink, test.clock, test.display }; }

    TestPlatform test;
    FuzzAppDataFolder folder;
    SinkDevices sink;
};

inline FuzzPlatform& platform()
{
    static auto* juceSetUp = new juce::ScopedJuceInitialiser_GUI();
    static FuzzPlatform* shared = []
    {
        auto* p = new FuzzPlatform();
        std::atexit ([]
        {
            shared->folder.getFolder().deleteRecursively();
            shared->test.folder.getFolder().deleteRecursively();
        });
        return p;
    }();
    juce::ignoreUnused (juceSetUp);
    return *shared;
}

/** A MIDI link as the processor builds it, on the harness's platform; it lives until the process
    ends. */
inline MidiCntrState& link()
{
    static auto* shared = []
    {
        auto* l = new MidiCntrState (platform().services());
        l->presetBank.fillWithDefaults();
        l->initialise();
        return l;
    }();
    return *shared;
}

/** Stops the run: libFuzzer reports the input as a crash. */
[[noreturn]] inline void fail (const std::string& what)
{
    std::fprintf (stderr, "broken invariant: %s\n", what.c_str());
    std::abort();
}

inline void check (bool holds, const char* what)
{
    if (! holds)
        fail (what);
}

inline juce::MemoryBlock blockOf (const std::string& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

/** A valid form with the fuzzer's bytes in it: cut at a length and with bytes written over it at
    an offset, both chosen by the fuzzer. Reaches what lies deep in a long valid form without the
    fuzzer having to build it. */
inline juce::MemoryBlock damaged (const juce::MemoryBlock& valid, FuzzedDataProvider& provider)
{
    const auto length = provider.ConsumeIntegralInRange<size_t> (0, valid.getSize());
    const auto offset = provider.ConsumeIntegralInRange<size_t> (0, length);
    const auto bytes = provider.ConsumeRemainingBytesAsString();

    juce::MemoryBlock out (valid.getData(), length);
    out.copyFrom (bytes.data(), (int) offset, juce::jmin (bytes.size(), length - offset));
    return out;
}
} // namespace fuzz
