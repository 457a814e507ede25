#pragma once

#include "WindowSession.h"

#include <gtest/gtest.h>

#include <iostream>

/** The path tests' fixture: a session with the window open as at a later opening (no about box),
    its opening traffic done and the logs emptied. */
class SettledWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (s.isReady()) << s.failure;
        ASSERT_EQ (s.get ("about"), "closed");
        ASSERT_TRUE (s.waitUntil ([&] { return s.ask ("settle").isEmpty(); }));
        s.ask ("clear");
    }

    /** A failed path prints the presses the window handled, to tell a lost click from a wrong
        effect. */
    void TearDown() override
    {
        if (HasFailure())
            std::cout << "presses the window handled: " << s.get ("presses") << "\nits mouse: " << s.get ("mouse-state") << "\n";
    }

    WindowSession s;
};
