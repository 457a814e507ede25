#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** A bank of 128 program records back to back, program p at p × 400 (51,200 bytes when full). The
    MIDI link's four banks A to D are always full; a bank read from a file may hold fewer programs.
    A component that is never shown. */
class Bank_Program : public juce::Component
{
public:
    /** An empty bank with the given name. */
    explicit Bank_Program (const juce::String& bankName);
    ~Bank_Program() override;

    /** Replaces the bank with program bank n (0 to 3) of a Tetra Data image. Programs that a short
        image lacks come from the factory data. Any other n changes nothing. */
    void loadFromTetraData (int n, const juce::MemoryBlock& image);

    /** Fills the bank from a program bank file, a sequence of 446-byte program dumps. 57,088 to
        57,533 bytes: the bank becomes the 128 programs. Fewer than 446 bytes: nothing changes.
        Otherwise each whole dump i (at most 128) replaces slot i and the other slots stay. */
    void decodeProgramDumps (const juce::uint8* bytes, int size);
    void decodeProgramDumps (const juce::MemoryBlock& fileBytes);

    /** Counts a write to `data`; every function that writes it calls it. A copy of part of the
        bank (the names published for hosts) looks again once the count moved. */
    void written() noexcept { revision.fetch_add (1, std::memory_order_relaxed); }
    juce::uint32 getRevision() const noexcept { return revision.load (std::memory_order_relaxed); }

    juce::String name;
    juce::Array<juce::uint8> data;

private:
    std::atomic<juce::uint32> revision { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bank_Program)
};

/** The name of program p; an empty text for a slot outside 0 to 127 or past the bank's end. */
juce::String programNameInBank (const Bank_Program& bank, int p);

/** Writes 400 bytes into slot p: byte i of the record, or 0 where it is shorter. A slot past the
    bank's end first grows the bank with zeros up to it. Slots outside 0 to 127 store nothing. */
void storeProgramInBank (Bank_Program& bank, int p, const juce::uint8* record, int recordSize);
void storeProgramInBank (Bank_Program& bank, int p, const juce::Array<juce::uint8>& record);

/** Writes the low 8 bits of the category into byte 117 of program p. A slot past the bank's end
    first grows the bank with zeros up to the slot's end. Slots outside 0 to 127 write nothing. */
void setProgramCategoryInBank (Bank_Program& bank, int p, int category);

/** Replaces the bank with factory program bank n (0 to 3); any other n changes nothing. */
void loadFactoryProgramBank (Bank_Program& bank, int n);
