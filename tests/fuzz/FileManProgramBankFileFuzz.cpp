// The program bank file reader: any bytes, as a chosen program bank file, through
// FileMan::loadProgramBank, and the dumps it found into a bank as the bank commands use them.

#include "FileManFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& chooser = filefuzz::chooserFor (".t4b");
    chooser.write (data, size);

    FileMan files;
    bool loaded = false;
    files.loadProgramBank (chooser.asker, [&] (bool answer) { loaded = answer; });
    filefuzz::check (files.program != nullptr && files.program->dumpCount >= 0);

    if (! loaded)
        return 0;

    const int count = files.program->dumpCount;
    filefuzz::check (count > 0 && files.fileData.size() == count * 446 && files.fileData == files.program->data);
    for (int i = 0; i < count; ++i)
        filefuzz::check (files.fileData[i * 446] == 0xF0 && files.fileData[i * 446 + 445] == 0xF7);

    // Into an empty bank, so every slot the dumps reach is one they filled.
    Bank_Program bank ("Program Bank A");
    bank.decodeProgramDumps (files.fileData.getRawDataPointer(), files.fileData.size());
    filefuzz::check (bank.data.size() == juce::jmin (count, 128) * 400);

    return 0;
}
