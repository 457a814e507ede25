#include "WindowManagerAtoms.h"

#include <dlfcn.h>

#include <initializer_list>

void announceWindowManagerAtoms()
{
    // libX11 is loaded at run time, as JUCE loads it: the tests link no X11 library.
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    // Kept open for the whole run, as the server forgets its atoms when its last client leaves;
    // held here, so a leak check sees the connection is still in use.
    static auto* const display = openDisplay (nullptr);

    if (display == nullptr)
        return;

    for (const char* name : { "WM_STATE", "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN" })
        internAtom (display, name, 0);
}
