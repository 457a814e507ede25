#pragma once

/** The test display (Xvfb) runs without a window manager, so the atoms that a window manager
    announces (WM_STATE, _NET_WM_STATE, ...) do not exist there, and JUCE's X11 layer asks the
    server about a window's state with atom 0 as soon as a window is put on the desktop, which the
    server answers with an error that ends the process. This interns those atoms on a connection of
    its own, kept open for the whole run, as a window manager would. It must run before JUCE's GUI
    is set up (JUCE looks the atoms up once). Without a display, or without libX11, it does nothing. */
void announceWindowManagerAtoms();
