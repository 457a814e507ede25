// JUCE's X11 declarations (the window system's display and Xlib's entry points) are wanted here
// only: this file is built on its own, outside the unity units and the precompiled JUCE headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "XQueueWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

XQueueWatch::XQueueWatch()
{
   #if JUCE_LINUX || JUCE_BSD
    startTimer (intervalMs);
   #endif
}

XQueueWatch::~XQueueWatch()
{
    stopTimer();
}

bool XQueueWatch::handleWaitingEvents()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    int waiting = 0, connection = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // The length of Xlib's queue as it stands: no request, no read from the socket.
        waiting = x.xEventsQueued (display, QueuedAlready);
        connection = x.xConnectionNumber (display);
    }

    if (waiting <= 0)
        return false;

    // The handler JUCE runs when the socket has data; it takes every event Xlib holds.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
   #else
    return false;
   #endif
}

void XQueueWatch::timerCallback()
{
    handleWaitingEvents();
}
