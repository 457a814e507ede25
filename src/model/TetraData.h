#pragma once

#include <juce_core/juce_core.h>

class Bank_Program;
class Bank_Combo;

// The Tetra Data layout shared by the factory image and the user file: a first byte (0 in the
// factory image, "*" in the user file), "Tetra  Data >", the four program banks and the combo bank
// each between its opening and closing marker, and "< Tetra  Data". Readers find the banks by their
// fixed offsets and never examine the markers.

/** Builds an image of the four program banks and the combo bank. Each bank contributes exactly its
    full size (a short bank is padded with zeros, so the offsets always hold); a missing program
    bank is written as zeros. */
juce::MemoryBlock buildTetraDataImage (const Bank_Program* const programBanks[4], const Bank_Combo& comboBank,
                                       juce::uint8 firstByte);

/** Replaces `out` with `numRecords` records of `recordSize` bytes from `offset` of a Tetra Data
    image. A record that lies wholly inside the image comes from it; a record a short image lacks
    comes from the same place in the factory image, so nothing is read past the image's end. */
void readTetraDataRecords (const juce::MemoryBlock& image, int offset, int recordSize, int numRecords,
                           juce::Array<juce::uint8>& out);
