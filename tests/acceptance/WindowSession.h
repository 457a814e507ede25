#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <ostream>

/** A window size the views are shown at; printed as "w x h" in the parameterised tests' names. */
struct WindowSize
{
    int width, height;
};

inline std::ostream& operator<< (std::ostream& out, const WindowSize& size)
{
    return out << size.width << " x " << size.height;
}

/** One acceptance test's world: a virtual X display of its own, the window host on it (one
    instrument instance in a real window, wired to the simulated Tetra) and real X input through
    xdotool. Places are asked of the host by name ("title COMBO", "layer 1", "control 13",
    "item Save ..."), so each click lands where a person would click on the screen.

    Everything it starts (the display server, the host) it stops by process id when it goes. */
class WindowSession
{
public:
    /** Starts the display and the host with a window of this size; check `isReady`. With
        `aboutBox` false the window opens as a later opening of the instance does, without the
        about box that closes itself after two seconds. */
    explicit WindowSession (int width = 1148, int height = 702, bool aboutBox = false);
    ~WindowSession();

    /** The display and the host run and the window is mapped. */
    bool isReady() const { return ready; }
    /** What went wrong when not ready. */
    juce::String failure;

    /** Sends a command line and returns the host's answer without its leading "ok " (an answer
        that is not "ok" fails the test and returns {}). */
    juce::String ask (const juce::String& command);
    /** The answer of "get <key>". */
    juce::String get (const juce::String& key) { return ask ("get " + key); }

    /** The screen area of a place, or an empty rectangle when it is not showing. */
    juce::Rectangle<int> where (const juce::String& place);
    /** Waits until the place shows and returns its area (empty after the time-out). */
    juce::Rectangle<int> waitForPlace (const juce::String& place, int timeoutMs = 15000);

    // Real X input. Every press is checked against the window host's count of the presses that
    // reached it: a press that reached no window, or another window than the one under its point
    // (a menu item or alert button whose popup took the click and stayed open), fails the test and
    // answers false.
    /** A left click in the middle of the place. False when the place does not show or the click
        was not taken (see above). */
    bool click (const juce::String& place);
    bool clickAt (juce::Point<int> screenPoint);
    /** Moves the pointer to a point of the screen and waits until the window has seen it there. */
    bool pointAt (juce::Point<int> screenPoint);
    /** A right click (a context click) at a point of the screen. */
    bool rightClickAt (juce::Point<int> screenPoint);
    /** Presses the left button at a point and holds it, as a hand opening a menu that chooses on
        the release; `release` lets it go wherever the pointer is then. */
    bool pressAndHold (juce::Point<int> screenPoint);
    bool release();
    /** Wheel steps over the middle of the place: up (positive) or down. */
    bool wheel (const juce::String& place, int steps);
    /** Presses in the middle of the place, moves by (dx, dy) in small steps and releases. */
    bool drag (const juce::String& place, int dx, int dy);
    /** Types text with the keyboard into the focused window. */
    void type (const juce::String& text);
    /** Presses a named key ("Return", "Escape"). */
    void key (const juce::String& keyName);
    /** Runs xdotool with the arguments; true when it succeeded. */
    bool xdotool (const juce::StringArray& arguments);

    /** Polls `condition` every 20 ms until it holds; false after the time-out. The time-outs only
        bound a failure: on a busy machine the window can take seconds to answer. */
    static bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 15000);
    /** Waits until "get <key>" answers `expected`. */
    bool waitFor (const juce::String& key, const juce::String& expected, int timeoutMs = 15000);

    /** Opens the bank browser from the title strip, as a person does, and waits until it lists
        its rows. False (and a failure, with a screenshot) when it did not open. */
    bool openBanks();
    /** Picks a factory program of bank A from the bank browser's list, as a person does (the
        browser opens and closes again): the edit buffer then holds a real sound. False (and a
        failure) when it did not arrive. */
    bool pickFromBankA (int slot);
    /** The factory program of bank A that the pictures of the views show. */
    static constexpr int guideProgram = 0;

    /** Writes a screenshot of the window as <name>.png in the pictures folder and returns it. */
    juce::File screenshot (const juce::String& name);

    /** A fresh folder for the test's files, deleted with the session. */
    juce::File scratch;

    static juce::File picturesFolder();

    // Menus with submenus.
    /** Moves the pointer to the middle of the place without clicking, as a person rests it on a
        submenu's item to open the submenu. False when the place does not show. */
    bool hover (const juce::String& place);

private:
    bool startDisplay();
    bool startHost (int width, int height, bool aboutBox);
    juce::String readLine (int timeoutMs);
    /** The xdotool arguments that move the pointer to p. */
    juce::StringArray moveTo (juce::Point<int> p);
    /** Rests the pointer on p and runs xdotool with the arguments that `pressing` gives (a press
        at p, then what follows it); sends them again while the press reaches no window. */
    bool press (juce::Point<int> p, const std::function<juce::StringArray()>& pressing);
    /** What the host knows of the presses: how many reached its X connection, the X window of the
        last one, and when (event time, ms) the window last handled one; `arrived` is -1 when the
        host did not answer. */
    struct Presses
    {
        int arrived = -1;
        juce::String window;
        juce::int64 handledAt = 0;
    };
    Presses presses();

    bool ready = false;
    int displayPid = -1, hostPid = -1;
    int toHost = -1, fromHost = -1;
    juce::String display;
    juce::String pending;
    juce::Point<int> pointer { -1, -1 };

public:
    /** Writes a screenshot of the library manager window as <name>.png in the pictures folder. */
    juce::File screenshotLibrary (const juce::String& name);
};
