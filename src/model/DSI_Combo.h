#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One Tetra combo: the 1024-byte combo record and its name. A component that is never shown.

    Record layout: four 256-byte voice blocks, voice v at v × 256; bytes 0 to 199 of a block are
    that voice's parameters in table order, bytes 200 to 255 are carried unchanged. The combo's
    category is byte 117 and its name bytes 184 to 199 (voice 1's). */
class DSI_Combo : public juce::Component
{
public:
    /** The default combo: 1024 zero bytes, voice 1's tempo (byte 101) 30, the name "Untitled ". */
    DSI_Combo();
    ~DSI_Combo() override;

    /** Cuts the caller's text to 16 characters or pads it with spaces, keeps it as `name` and writes
        its codes into bytes 184 to 199. The caller's text is left cut or padded. */
    void setName (juce::String& newName);
    /** The same for a text the caller keeps as it is. */
    void setName (const juce::String& newName) override;

    /** Unpacks 1171 packed bytes into the 1024-byte record; any other length leaves it unchanged. */
    void unpackSysExData (const juce::uint8* packed, int count);
    void unpackSysExData (const juce::Array<juce::uint8>& packed);

    /** Decodes a combo taken by its length alone: 1024 bytes (the raw record), 1176 (edit buffer
        dump), 1177 (stored dump) or 1178 bytes (six header bytes). Rebuilds the name and returns
        true; any other length returns false and leaves the combo unchanged. */
    bool decodeDump (const void* bytes, int size);

    /** Rebuilds `name` from bytes 184 to 199. */
    void readNameFromData();

    juce::String name;
    juce::Array<juce::uint8> data;
    /** Number of combo dumps a combo bank file command collected in `data`; set by that command. */
    int dumpCount = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DSI_Combo)
};
