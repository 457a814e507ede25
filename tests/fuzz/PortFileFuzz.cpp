// The port file "t4plports.dat" as an instance reads it: raw bytes, or a file this system wrote cut
// short and overwritten in part. The instance keeps three names, and a name it keeps comes back
// the same through writing the file and reading it again. One instance reads every input (a whole
// instance per input is far too slow for a million of them).

#include "FuzzSupport.h"
#include "engine/LinkTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto* link = &fuzz::link();
    const auto file = getPortSettingsFile (fuzz::platform().folder);
    static const auto valid = linktest::portFile ("Tetra", "Tetra");

    FuzzedDataProvider provider (data, size);
    const auto content = provider.ConsumeBool() ? fuzz::damaged (valid, provider)
                                                : fuzz::blockOf (provider.ConsumeRemainingBytesAsString());
    linktest::writeFile (file, content);

    link->portNames = { "NONE", "NONE", "NONE" };
    fuzz::check (link->loadOrSavePortSettings (false), "port file not read");
    fuzz::check (link->portNames.size() == 3, "three port names");

    // Names without the markers' bytes come back as they were written.
    const auto plain = [] (const juce::String& name)
    {
        return ! name.containsChar (0x0F) && ! name.containsChar (0x10) && ! name.containsChar (0x11);
    };
    const auto names = link->portNames;
    fuzz::check (link->savePortSettings(), "port file not written");
    link->portNames = { "NONE", "NONE", "NONE" };
    fuzz::check (link->loadOrSavePortSettings (false), "port file not read again");

    // (An empty input name puts its marker first, and a file starting with it gives no names.)
    if (plain (names[0]) && plain (names[1]) && names[0].isNotEmpty())
        for (int i = 0; i < 2; ++i)
            fuzz::check (link->portNames[i] == names[i] || names[i].isEmpty(), "a name changed on its way through the file");

    return 0;
}
