#include "WindowSession.h"

#include <gtest/gtest.h>

#include <iostream>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Starts a program with its arguments; the child's stdin and stdout go to the given descriptors
    when they are not -1, and `keepFd` stays open in the child. Returns the process id, -1 on failure. */
int spawn (const juce::StringArray& arguments, int childStdin, int childStdout, int keepFd = -1, bool quiet = false)
{
    std::vector<std::string> storage;
    for (auto& a : arguments)
        storage.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    const int pid = fork();
    if (pid != 0)
        return pid;

    // A test that is killed (a time-out) takes its display server and window host with it.
    prctl (PR_SET_PDEATHSIG, SIGTERM);

    if (childStdin >= 0)
        dup2 (childStdin, 0);
    if (childStdout >= 0)
        dup2 (childStdout, 1);
    if (quiet)
    {
        const int null = open ("/dev/null", O_WRONLY);
        dup2 (null, 1);
        close (null);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd)
            close (fd);
    execvp (argv[0], argv.data());
    _exit (127);
}

void stop (int& pid)
{
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    for (int i = 0; i < 100; ++i)
    {
        if (waitpid (pid, nullptr, WNOHANG) == pid)
        {
            pid = -1;
            return;
        }
        usleep (20000);
    }
    kill (pid, SIGKILL);
    waitpid (pid, nullptr, 0);
    pid = -1;
}
} // namespace

WindowSession::WindowSession (int width, int height, bool aboutBox)
    : scratch (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kervex-acceptance-" + juce::Uuid().toString()))
{
    scratch.createDirectory();
    // A host that dies must fail the test, not end it with SIGPIPE on the next command.
    signal (SIGPIPE, SIG_IGN);
    ready = startDisplay() && startHost (width, height, aboutBox);
}

WindowSession::~WindowSession()
{
    if (hostPid > 0)
    {
        // Ask the host to end, as a host closes a plug-in: the instance writes its files.
        const juce::String quit ("quit\n");
        [[maybe_unused]] auto written = write (toHost, quit.toRawUTF8(), (size_t) quit.getNumBytesAsUTF8());
        close (toHost);
        toHost = -1;
        for (int i = 0; i < 250 && waitpid (hostPid, nullptr, WNOHANG) != hostPid; ++i)
            usleep (20000);
        if (waitpid (hostPid, nullptr, WNOHANG) == 0)
            stop (hostPid);
        hostPid = -1;
    }
    if (toHost >= 0)
        close (toHost);
    if (fromHost >= 0)
        close (fromHost);
    stop (displayPid);
    scratch.deleteRecursively();
}

bool WindowSession::startDisplay()
{
    // The server picks a free display number and writes it to the pipe.
    int fds[2];
    if (pipe (fds) != 0)
        return false;

    displayPid = spawn ({ "Xvfb", "-displayfd", juce::String (fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp" },
                        -1, -1, fds[1]);
    close (fds[1]);

    juce::String number;
    pollfd p { fds[0], POLLIN, 0 };
    while (poll (&p, 1, 10000) > 0)
    {
        char c = 0;
        if (read (fds[0], &c, 1) != 1 || c == '\n')
            break;
        number << juce::String::charToString (c);
    }
    close (fds[0]);

    if (displayPid <= 0 || number.isEmpty())
    {
        failure = "Xvfb did not start";
        return false;
    }
    display = ":" + number.trim();
    setenv ("DISPLAY", display.toRawUTF8(), 1);
    return true;
}

bool WindowSession::startHost (int width, int height, bool aboutBox)
{
    int in[2], out[2];
    if (pipe (in) != 0 || pipe (out) != 0)
        return false;

    juce::StringArray command { KERVEX_WINDOW_HOST, juce::String (width), juce::String (height) };
    if (! aboutBox)
        command.add ("--opened-before");
    hostPid = spawn (command, in[0], out[1]);
    close (in[0]);
    close (out[1]);
    toHost = in[1];
    fromHost = out[0];

    if (hostPid <= 0 || readLine (20000) != "ready")
    {
        failure = "the window host did not start";
        return false;
    }

    // The window is mapped on the display, as a person would see it.
    if (! xdotool ({ "search", "--sync", "--onlyvisible", "--name", "Kervex window host" }))
    {
        failure = "the window did not show";
        return false;
    }

    // A click that arrives before the window handles pointer events at all can be lost on a busy
    // machine. The pointer rests on the status text until the window has seen it there, as a
    // person's hand reaches the window before the first click.
    const auto rest = waitForPlace ("status").getCentre();
    if (rest.isOrigin() || ! pointAt (rest))
    {
        failure = "the window did not see the pointer";
        return false;
    }
    return true;
}

juce::String WindowSession::readLine (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        const int newline = pending.indexOfChar ('\n');
        if (newline >= 0)
        {
            auto line = pending.substring (0, newline);
            pending = pending.substring (newline + 1);
            return line;
        }

        const int left = (int) deadline - (int) juce::Time::getMillisecondCounter();
        pollfd p { fromHost, POLLIN, 0 };
        if (left <= 0 || poll (&p, 1, left) <= 0)
            return {};

        char buffer[65536];
        const auto n = read (fromHost, buffer, sizeof (buffer));
        if (n <= 0)
            return {};
        pending += juce::String::fromUTF8 (buffer, (int) n);
    }
}

juce::String WindowSession::ask (const juce::String& command)
{
    const auto line = command + "\n";
    if (write (toHost, line.toRawUTF8(), (size_t) line.getNumBytesAsUTF8()) < 0)
    {
        ADD_FAILURE() << "the window host is gone: " << command;
        return {};
    }

    const auto answer = readLine (10000);
    if (answer != "ok" && ! answer.startsWith ("ok "))
    {
        ADD_FAILURE() << command << " -> " << (answer.isEmpty() ? juce::String ("no answer") : answer);
        return {};
    }
    return answer.fromFirstOccurrenceOf ("ok ", false, false);
}

juce::Rectangle<int> WindowSession::where (const juce::String& place)
{
    const auto line = "where " + place + "\n";
    if (write (toHost, line.toRawUTF8(), (size_t) line.getNumBytesAsUTF8()) < 0)
        return {};

    const auto answer = readLine (10000);
    if (! answer.startsWith ("ok "))
        return {};

    const auto n = juce::StringArray::fromTokens (answer.substring (3), " ", "");
    return { n[0].getIntValue(), n[1].getIntValue(), n[2].getIntValue(), n[3].getIntValue() };
}

juce::Rectangle<int> WindowSession::waitForPlace (const juce::String& place, int timeoutMs)
{
    juce::Rectangle<int> area;
    waitUntil ([&] { area = where (place); return ! area.isEmpty(); }, timeoutMs);
    return area;
}

bool WindowSession::xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    const int pid = spawn (command, -1, -1, -1, true);
    int status = 0;
    return pid > 0 && waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

juce::StringArray WindowSession::moveTo (juce::Point<int> p)
{
    // "mousemove --sync" waits for the pointer to move, so it is left out when it is there already.
    if (p == pointer)
        return {};
    pointer = p;
    return { "mousemove", "--sync", juce::String (p.x), juce::String (p.y) };
}

bool WindowSession::pointAt (juce::Point<int> p)
{
    // A press goes to what the window takes to be under the pointer. A window that has just opened
    // (or a busy one) may not yet have handled the pointer's move there, and would send the click
    // elsewhere: the pointer rests until the window has seen it at this point, as a hand settles
    // before it clicks.
    const auto seen = juce::String (p.x) + " " + juce::String (p.y);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (pointer == p && get ("pointer") == seen)
            return true;
        // Already there but unseen (a window opened under it): off by a pixel and back is a move.
        if (pointer == p)
            xdotool (moveTo (p + juce::Point<int> (1, 0)));
        xdotool (moveTo (p));
        if (waitUntil ([&] { return get ("pointer") == seen; }, 5000))
            return true;
    }
    ADD_FAILURE() << "the window did not see the pointer at " << seen << " (it saw " << get ("pointer") << ")";
    return false;
}

WindowSession::Presses WindowSession::presses()
{
    // "<arrived> <window> handled <ms>"
    const auto words = juce::StringArray::fromTokens (get ("press-count"), " ", "");
    if (words.size() < 4)
        return {};
    return { words[0].getIntValue(), words[1], words[3].getLargeIntValue() };
}

bool WindowSession::press (juce::Point<int> p, const std::function<juce::StringArray()>& pressing)
{
    const auto at = juce::String (p.x) + " " + juce::String (p.y);
    const auto aimed = get ("window-at " + at);
    if (aimed.isEmpty() || aimed == "none")
    {
        ADD_FAILURE() << "no window shows at " << at;
        return false;
    }

    const auto before = presses();
    if (before.arrived < 0 || ! pointAt (p) || ! xdotool (pressing()))
    {
        ADD_FAILURE() << "the press at " << at << " could not be sent";
        return false;
    }

    // xdotool ends its connection with a round trip, so by the time it exits the server has passed
    // the press on to the window's program, which counts it when it next reads its connection.
    // The wait's limit only ends a press that reached no window.
    Presses now;
    if (! waitUntil ([&] { now = presses(); return now.arrived != before.arrived || now.arrived < 0; }))
    {
        ADD_FAILURE() << "the press at " << at << " reached no window";
        return false;
    }
    if (now.arrived < 0)
        return false;
    if (now.arrived != before.arrived + 1)
    {
        ADD_FAILURE() << now.arrived - before.arrived << " presses reached the window for one at " << at;
        return false;
    }
    if (now.window != aimed)
    {
        ADD_FAILURE() << "the press at " << at << " reached window " << now.window << ", not " << aimed
                      << " under the point; presses the window handled: " << get ("presses");
        return false;
    }
    // The window received it: it must also take it as a press of a component.
    if (! waitUntil ([&] { return (now = presses()).handledAt != before.handledAt; }))
    {
        ADD_FAILURE() << "the window received the press at " << at << " but handled none; its mouse: " << get ("mouse-state");
        return false;
    }
    return true;
}

bool WindowSession::clickAt (juce::Point<int> p)
{
    return press (p, [] { return juce::StringArray { "click", "1" }; });
}

bool WindowSession::rightClickAt (juce::Point<int> p)
{
    return press (p, [] { return juce::StringArray { "click", "3" }; });
}

bool WindowSession::pressAndHold (juce::Point<int> p)
{
    return press (p, [] { return juce::StringArray { "mousedown", "1" }; });
}

bool WindowSession::release()
{
    return xdotool ({ "mouseup", "1" });
}

bool WindowSession::click (const juce::String& place)
{
    const auto area = waitForPlace (place);
    if (area.isEmpty())
    {
        ADD_FAILURE() << "not showing: " << place;
        return false;
    }
    if (! place.startsWith ("item"))
        return clickAt (area.getCentre());

    // A popup menu takes no click in its first quarter second, and no person clicks that fast. On
    // a busy machine the popup shows well after the menu was asked for, so its age is counted from
    // when the host first saw the popup holding the item.
    const auto text = place.fromFirstOccurrenceOf (" ", false, false);
    waitUntil ([&] { return get ("item-age " + text).getIntValue() > 300; });
    if (! clickAt (area.getCentre()))
        return false;

    // The popup took the click when the chosen item closed its menu or alert.
    if (! waitUntil ([&] { return where (place).isEmpty(); }))
    {
        ADD_FAILURE() << "the popup took no click on " << place << "; presses the window handled: " << get ("presses");
        return false;
    }
    return true;
}

bool WindowSession::wheel (const juce::String& place, int steps)
{
    const auto area = waitForPlace (place);
    if (area.isEmpty())
    {
        ADD_FAILURE() << "not showing: " << place;
        return false;
    }
    pointAt (area.getCentre());
    return xdotool ({ "click", "--repeat", juce::String (std::abs (steps)), "--delay", "30", steps > 0 ? "4" : "5" });
}

bool WindowSession::drag (const juce::String& place, int dx, int dy)
{
    const auto area = waitForPlace (place);
    if (area.isEmpty())
    {
        ADD_FAILURE() << "not showing: " << place;
        return false;
    }
    const auto c = area.getCentre();
    return press (c, [&]
    {
        juce::StringArray args { "mousedown", "1" };
        constexpr int moves = 8;
        for (int i = 1; i <= moves; ++i)
        {
            args.addArray (moveTo (c + juce::Point<int> (dx * i / moves, dy * i / moves)));
            args.addArray ({ "sleep", "0.02" });
        }
        args.addArray ({ "mouseup", "1" });
        return args;
    });
}

void WindowSession::type (const juce::String& text)
{
    EXPECT_TRUE (xdotool ({ "type", "--delay", "20", text }));
}

void WindowSession::key (const juce::String& keyName)
{
    EXPECT_TRUE (xdotool ({ "key", keyName }));
}

bool WindowSession::waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (20);
    }
}

bool WindowSession::waitFor (const juce::String& key, const juce::String& expected, int timeoutMs)
{
    juce::String last;
    const bool reached = waitUntil ([&] { return (last = get (key)) == expected; }, timeoutMs);
    if (! reached)
        ADD_FAILURE() << "get " << key << " stayed \"" << last.substring (0, 200) << "\", waited for \"" << expected << "\"";
    return reached;
}

bool WindowSession::openBanks()
{
    if (click ("title BANKS") && waitUntil ([&] { return get ("bank-list").startsWith ("view "); }))
        return true;

    screenshot ("banks-did-not-open");
    ADD_FAILURE() << "the bank browser did not open: " << get ("panels") << " / " << get ("notices") << " / " << get ("about");
    return false;
}

bool WindowSession::pickFromBankA (int slot)
{
    const auto program = get ("tetra-program " + juce::String (slot));
    if (! openBanks())
        return false;
    if (! waitUntil ([&] { return get ("bank-list").startsWith ("view 0 0 rows "); })
        || ! click ("bank-row " + juce::String (slot)))
    {
        ADD_FAILURE() << "the bank browser did not show bank A: " << get ("bank-list").substring (0, 40);
        return false;
    }
    juce::String last;
    if (! waitUntil ([&] { return (last = get ("edit-buffer")).startsWith (program); }))
    {
        ADD_FAILURE() << "bank A's program " << slot << " did not reach the edit buffer: " << last.substring (0, 40);
        return false;
    }
    return click ("title BANKS") && waitUntil ([&] { return ! get ("panels").contains (" banks 1 "); });
}

juce::File WindowSession::picturesFolder()
{
    return juce::File (KERVEX_ACCEPTANCE_PICTURES);
}

juce::File WindowSession::screenshot (const juce::String& name)
{
    const auto file = picturesFolder().getChildFile (name + ".png");
    ask ("screenshot window " + file.getFullPathName());
    std::cout << "picture written to " << file.getFullPathName() << "\n";
    return file;
}

juce::File WindowSession::screenshotLibrary (const juce::String& name)
{
    const auto file = picturesFolder().getChildFile (name + ".png");
    ask ("screenshot library " + file.getFullPathName());
    std::cout << "picture written to " << file.getFullPathName() << "\n";
    return file;
}

bool WindowSession::hover (const juce::String& place)
{
    const auto area = waitForPlace (place);
    if (area.isEmpty())
    {
        ADD_FAILURE() << "not showing: " << place;
        return false;
    }
    return pointAt (area.getCentre());
}
