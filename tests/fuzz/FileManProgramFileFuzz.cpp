// The program file reader: any bytes, as a chosen program file, through FileMan::loadSingleProgram.

#include "FileManFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& chooser = filefuzz::chooserFor (".t4p");
    chooser.write (data, size);

    FileMan files;
    bool loaded = false;
    files.loadSingleProgram (chooser.asker, [&] (bool answer) { loaded = answer; });

    filefuzz::check (files.fileData.size() == (int) size);
    if (loaded)
        filefuzz::check (files.program != nullptr && files.program->data.size() == 400 && files.program->name.length() <= 16);

    return 0;
}
