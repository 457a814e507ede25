// The combo bank file reader: any bytes, as a chosen combo bank file, read whole by
// FileMan::loadWholeFile and scanned for its 1177-byte dumps, each decoded as a combo.

#include "FileManFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& chooser = filefuzz::chooserFor (".t4cb");
    chooser.write (data, size);

    FileMan files;
    bool chosen = false;
    files.browseForFile (98, 9, {}, chooser.asker, [&] (bool answer) { chosen = answer; });
    if (! chosen)
        return 0;

    const auto contents = files.loadWholeFile (files.chosenPath);
    filefuzz::check (contents.size() == (int) size);

    int count = 0;
    const auto dumps = collectSysExDumps (contents.getRawDataPointer(), contents.size(), 1177, count);
    filefuzz::check (dumps.size() == count * 1177);

    for (int i = 0; i < count; ++i)
    {
        DSI_Combo combo;
        filefuzz::check (combo.decodeDump (dumps.getRawDataPointer() + i * 1177, 1177) && combo.data.size() == 1024);
    }

    return 0;
}
