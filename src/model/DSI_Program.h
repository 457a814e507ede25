#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One Tetra program: the 400-byte program record and its name. A component that is never shown.

    Record layout: bytes 0 to 199 layer A (byte p holds parameter p of the parameter table), with the
    category index in byte 117 and the name codes in bytes 184 to 199; bytes 200 to 383 layer B
    (parameters 0 to 183); bytes 384 to 399 zero. */
class DSI_Program : public juce::Component
{
public:
    /** The default program: 400 zero bytes, tempo (byte 101) 30, the name "----------". */
    DSI_Program();
    ~DSI_Program() override;

    /** Cuts the caller's text to 16 characters or pads it with spaces, keeps it as `name` and writes
        its codes into bytes 184 to 199. The caller's text is left cut or padded. */
    void setName (juce::String& newName);
    /** The same for a text the caller keeps as it is. */
    void setName (const juce::String& newName) override;

    /** Takes a block of exactly 400 bytes as the record; any other size leaves the record unchanged.
        The name is not rebuilt. */
    void setRawData (const juce::MemoryBlock& block);

    /** Unpacks a packed block chosen by its length: 293 bytes give a 256-byte record, 439 a 400-byte
        record (384 unpacked bytes, then zeros), 1171 a 1024-byte record. Any other length leaves
        the record unchanged. The name is not rebuilt. */
    void unpackSysExData (const juce::uint8* packed, int count);
    void unpackSysExData (const juce::Array<juce::uint8>& packed);

    /** Decodes a program dump taken by its length alone: 446 bytes (stored dump), 444 bytes (edit
        buffer dump) or 400 bytes (the raw record). Rebuilds the name and returns true; any other
        length returns false and leaves the program unchanged. */
    bool decodeDump (const void* bytes, int size);

    /** Rebuilds `name` from bytes 184 to 199. */
    void readNameFromData();

    juce::String name;
    juce::Array<juce::uint8> data;
    /** Number of program dumps a bank file loader collected in `data`; set by that loader. */
    int dumpCount = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DSI_Program)
};

/** Fills `out` with a program dump of a record's first 384 bytes (bytes past `recordSize` count as
    zero): with `stored` set the stored form F0 01 26 02, bank, program (446 bytes), else the edit
    buffer form F0 01 26 03 (444 bytes); then the packed bytes and F7. */
void packProgramDump (juce::Array<juce::uint8>& out, const juce::uint8* record, int recordSize,
                      bool stored, int bank, int program);
