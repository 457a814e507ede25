// The combo file reader: any bytes, as a chosen combo file, through FileMan::loadSingleCombo.

#include "FileManFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& chooser = filefuzz::chooserFor (".t4_c");
    chooser.write (data, size);

    FileMan files;
    bool loaded = false;
    files.loadSingleCombo (chooser.asker, [&] (bool answer) { loaded = answer; });

    filefuzz::check (files.fileData.size() == (int) size);
    if (loaded)
        filefuzz::check (files.combo != nullptr && files.combo->data.size() == 1024 && files.combo->name.length() <= 16);

    return 0;
}
