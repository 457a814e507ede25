/*
 * Checks that hostCodeForPath maps an executable path to a host code by the first rule that
 * matches. Case matters for some rules, so "logic pro" and "digital performer" in lower case match
 * nothing. A path that matches no rule, including the empty one, gives 0.
 */
#include "engine/HostDetection.h"

#include <gtest/gtest.h>

TEST (HostDetection, FirstMatchingRuleGivesTheCode)
{
    struct Case { const char* path; int code; };
    const Case cases[] = {
        { "/Applications/Live 8.1/Live.app", 3 },
        { "/opt/Live 8.2/Cubase 5", 3 },                  // full path before file name
        { "/Applications/LIVE 6.0/x", 1 },
        { "/usr/bin/ableton live", 4 },
        { "/Applications/Logic Pro", 6 },
        { "/Applications/logic pro", 0 },                 // exact case only
        { "/Applications/Pro Tools", 9 },
        { "/Programs/Cubase 7", 19 },
        { "/Programs/cubase", 17 },
        { "/Programs/WaveLab 7/host", 22 },
        { "/Programs/wavelab", 23 },
        { "/Programs/Digital Performer", 28 },
        { "/Programs/digital performer", 0 },
        { "/usr/local/bin/REAPER", 11 },
        { "/Programs/Studio One 2/app", 29 },
        { "/usr/bin/some-host", 0 },
        { "", 0 },
    };

    // Each failure is streamed with its path, so the report names the failing case.
    for (auto& c : cases)
        EXPECT_EQ (hostCodeForPath (c.path), c.code) << c.path;
}
