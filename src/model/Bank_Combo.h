#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The combo bank: 128 combo records back to back, combo c at c × 1024 (131,072 bytes when full;
    the MIDI link's bank is always full). A component that is never shown. */
class Bank_Combo : public juce::Component
{
public:
    /** An empty bank with the given name. */
    explicit Bank_Combo (const juce::String& bankName);
    ~Bank_Combo() override;

    /** Replaces the bank with the combo bank of a Tetra Data image. Combos that a short image lacks
        come from the factory data. */
    void loadFromTetraData (const juce::MemoryBlock& image);

    juce::String name;
    juce::Array<juce::uint8> data;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bank_Combo)
};

/** The name of combo c; an empty text for a slot outside 0 to 127 or past the bank's end. */
juce::String comboNameInBank (const Bank_Combo& bank, int c);

/** Writes 1024 bytes into slot c: byte i of the record, or 0 where it is shorter. A slot past the
    bank's end first grows the bank with zeros up to it. Slots outside 0 to 127 store nothing. */
void storeComboInBank (Bank_Combo& bank, int c, const juce::uint8* record, int recordSize);
void storeComboInBank (Bank_Combo& bank, int c, const juce::Array<juce::uint8>& record);

/** Writes the low 8 bits of the category into byte 117 of combo c. A slot past the bank's end first
    grows the bank with zeros up to the slot's end. Slots outside 0 to 127 write nothing. */
void setComboCategoryInBank (Bank_Combo& bank, int c, int category);

/** Replaces the bank with the factory combos. */
void loadFactoryCombos (Bank_Combo& bank);

/** Fills `out` with one combo dump of the 1024 bytes at c × 1024 of `bankBytes` (bytes at or past
    `count` count as zero): with `stored` set the stored form F0 01 26 22 and the low 8 bits of c
    (1177 bytes), else the edit buffer form F0 01 26 37 (1176 bytes); then the 1171 packed bytes
    and F7. */
void packComboDump (juce::Array<juce::uint8>& out, const juce::uint8* bankBytes, int count, bool stored, int c);
