#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The host preset bank: 128 preset slots that the host sees as its programs, the edit buffer that
    holds the program or combo being edited, and the copy-and-paste clipboard. A component that is
    never shown.

    A preset slot is 1000 bytes: four 200-byte layer blocks (layer or voice v at v × 200, its name at
    v × 200 + 184) followed by 200 zero bytes. For a program, block 0 is layer A and block 1 layer B;
    for a combo, block v holds bytes 0 to 199 of voice v. The edit buffer has the same layout. */
class VirBank : public juce::Component
{
public:
    /** Zeroed slots and a zeroed 1000-byte edit buffer; the owner fills them with `fillWithDefaults`. */
    VirBank();
    ~VirBank() override;

    /** Every slot becomes the default preset slot and the edit buffer a copy of slot 0. */
    void fillWithDefaults();

    /** The default preset slot: the first 200 bytes of the default program in all four blocks, then
        200 zero bytes. */
    static juce::MemoryBlock defaultPresetSlot();

    /** The 1000 bytes of slot s, or nullptr for s outside 0 to 127. A writable slot handed out
        counts as a write (`slotsWritten`). */
    juce::uint8* slot (int s) noexcept;
    const juce::uint8* slot (int s) const noexcept;

    /** Counts a write to the slots; whoever writes `slots` other than through `slot` calls it. A
        copy of part of them (the names published for hosts) looks again once the count moved. */
    void slotsWritten() noexcept { slotsRevision.fetch_add (1, std::memory_order_relaxed); }
    juce::uint32 getSlotsRevision() const noexcept { return slotsRevision.load (std::memory_order_relaxed); }

    /** The 128 preset slots, slot s at s × 1000 (128,000 bytes). */
    juce::MemoryBlock slots;
    /** The program or combo being edited, 1000 bytes. */
    juce::Array<juce::uint8> editBuffer;
    /** Set once something has been copied; never cleared. */
    bool clipboardFilled = false;
    /** The copied record. */
    juce::Array<juce::uint8> clipboard;

private:
    std::atomic<juce::uint32> slotsRevision { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirBank)
};

/** The name of preset slot s (layer A's); an empty text for s outside 0 to 127. */
juce::String presetNameInBank (const VirBank& presetBank, int s);

/** Writes the name, cut or padded to 16 characters, into the name bytes of preset slot s; nothing
    else changes. Slots outside 0 to 127 write nothing. */
void setPresetNameInBank (VirBank& presetBank, int s, const juce::String& name);

/** Copies a record of at least 200 bytes into the clipboard and sets the flag; a shorter record
    leaves the clipboard empty and the flag as it was. */
void setClipboard (VirBank& presetBank, const juce::uint8* record, int recordSize);
void setClipboard (VirBank& presetBank, const juce::Array<juce::uint8>& record);

/** The name of the clipboard record; an empty text when it holds fewer than 200 bytes. */
juce::String recordName (const VirBank& presetBank);

/** The name of the sound in block v (0 to 3) of the edit buffer; bytes past its end count as zero. */
juce::String layerProgramName (const VirBank& presetBank, int v);

/** A 1024-byte combo record from the edit buffer: for each block v, its 200 bytes (0 where the edit
    buffer is shorter) followed by 56 zero bytes. */
juce::Array<juce::uint8> layersToCombo (const VirBank& presetBank);
juce::Array<juce::uint8> layersToCombo (const juce::Array<juce::uint8>& editBuffer);

/** Writes bytes 0 to 199 of each voice of a combo record (0 where it is shorter) into the four
    blocks of the edit buffer, growing it when needed; bytes 800 to 999 stay. */
void comboToLayers (VirBank& presetBank, const juce::uint8* combo, int comboSize);
void comboToLayers (VirBank& presetBank, const juce::Array<juce::uint8>& combo);

/** Writes a program record's first 400 bytes (0 where it is shorter) into edit buffer bytes 0 to
    399, growing it when needed; bytes 400 on stay. */
void copyProgramData (VirBank& presetBank, const juce::uint8* program, int programSize);
void copyProgramData (VirBank& presetBank, const juce::Array<juce::uint8>& program);
