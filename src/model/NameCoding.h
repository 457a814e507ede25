#pragma once

#include <juce_core/juce_core.h>

// The 16-character names of programs, combos and preset slots: how a text is written into name bytes
// and how name bytes are read back.

/** The code (20 to 159) a one-character text is written with; 32 (space) for any other text, an
    empty one or one of more than one character included. */
int nameCharCode (const juce::String& text);

/** The text cut to its first 16 characters or padded at its end with spaces to 16. */
juce::String fitName (const juce::String& text);

/** Writes the 16 codes of `text` (cut or padded first) into dest[0] to dest[15]. */
void writeNameCodes (juce::uint8* dest, const juce::String& text);

/** Reads the name at `offset` of a block of `size` bytes: a byte b from 1 to 255 adds the character
    with code point b, a zero byte adds nothing, and a position at or past the end counts as zero.
    Trailing spaces stay. */
juce::String readName (const juce::uint8* bytes, int size, int offset);

/** Fits `name` (in place) and writes its codes at `offset` of a record, growing the record with
    zeros when it is too short to hold the name. */
void storeRecordName (juce::Array<juce::uint8>& record, int offset, juce::String& name);
