#pragma once

#include "WindowSession.h"

#include <gtest/gtest.h>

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

    WindowSession s;
};
