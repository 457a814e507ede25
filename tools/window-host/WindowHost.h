#pragma once

#include "AutomationPlayer.h"
#include "HostPrompts.h"
#include "PressArrivals.h"
#include "engine/KervexAudioProcessor.h"
#include "support/SimulatedTetra.h"
#include "support/TestPlatform.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>
#include <memory>
#include <mutex>

class MainComp;

/** One instance of the instrument build held as a host holds it: the processor and its editor in a
    top-level window, its MIDI ports opened on the in-memory backend where the simulated Tetra
    (loaded with the factory banks) listens and answers. The settings folder is a fresh temporary
    folder that lives as long as the host, so a reopened instance finds what the last one stored.

    A driver talks to it one line at a time (`handle`); every command answers one line, "ok ..." or
    "error ...":
    - "where <place>": the screen bounds "x y w h" of a showing place: "window", "title <caption>"
      (title-strip buttons), "menu-button", "channel", "status", "about", "editor", "lcd",
      "layer <k>", "control <i>", "sequencer-button", "assign-button", "enlarged", "section <i>",
      "button <caption>" (the topmost button with that caption outside the title strip), and
      "item <text>" / "item-starting <text>" (popup menu items and alert buttons anywhere on screen).
      A new panel adds its places to `findPlace`.
    - "get <key>": one piece of state (see `get`; "pointer" is where the window last saw the
      mouse, "presses" the last presses and releases it handled and what took them,
      "press-count" the number of button presses that reached the program's X connection, the
      X window of the last one and the event time of the last press the window handled, "mouse-state" what the window makes
      of the mouse, "window-at <x> <y>" the X window a press at that screen point
      would reach, "item-highlighted <text>" 1 while the popup menu highlights that item);
      "state <folder>" writes the main ones to files.
    - "screenshot window <file.png>", "screenshot screen <file.png>" (every window on screen at its
      place: the editor with its open menus), "choose-file <path>", "choose-cancel" (the next file chooser's
      answer), "tetra-select <bank> <program>" and "tetra-select-combo <combo>" (the musician picks a
      sound on the instrument), "clear" (empties the logs), "size <w> <h>", "reopen" (the instance
      is closed and a new one opened on the same settings folder), "close-editor" (the host closes
      the window and deletes the editor; the instance lives on) and "open-editor" (a new editor
      for it), "automate <index>" (the host plays automation of that parameter, moving its knob,
      until "automate off"; state "automation-steps" counts the values set), "settle", "quit". While the editor is closed only "item" places and the state keys
      "channel", "clipboard", "editor" (open or closed), "popups" (the windows shown besides the
      host's), "menus-shown" and "presses" answer.
    - The library manager window: places "library-window", "libbut <caption>" (its topmost button
      with that caption), "library-list", "library-category <i>", "library-editor" (the library
      page's text box), "slot-list", "slot-editor" (the rename box), "slot-chooser" and
      "slot-chooser-editor" (SET CURRENT); state "library-window", "library-names", "library-rows",
      "preset-names", "preset-slot <n>", "preset-current"; "screenshot library <file.png>" takes
      the window's content.
    - Bank browser, transfers and write dialog: places "category <i>" (category button i),
      "bank-row <n>" / "write-row <n>" (row n of the browser's or the write dialog's list of the
      current mode, while in sight), "progress-cancel", "write-display", "write-zone slot|name|info"
      (a zone of the write dialog's display), "rename-editor", "rename-ok"; state "bank-list" (the
      browser list's view and rows as bank*128+slot), "bank-bytes <bank>" and "tetra-bank <bank>"
      (the 384 program bytes of each slot, the plug-in's and the Tetra's), "progress" (the progress
      window's text and value, the transfer's kind and flag), "tetra-wire-left" (ms until what the
      Tetra sent has all arrived), "item-age <text>" (ms since this key first saw the popup
      holding an item that starts with the text, a lower bound of its age; -1 when none shows), "write-display"
      ("slot|category|category text|name|rename <0|1>", or "closed"); commands
      "tetra-copy-bank <from> <to>" (the Tetra's bank `to` gets bank `from`'s programs) and
      "tetra-wire-speed on|off".
    - The MIDI setup window: places "midi-setup", "midi-check clock|host-thru|port-thru", "midi-ok",
      "latency-slider", "latency-mode"; state "midi-setup" (what the window shows), "midi-link"
      (port names and open flags, switches, latency), "tetra-ports", "online", "menus-shown" (menus
      opened so far); "host-blocks <n>"
      plays n blocks of the host's audio callback and answers what reached the Tetra (hex@ms).
    - The library manager window's pictures: state "library-page" (the page's caption, "closed").

    Threads: the commands, the window and the prompts run on the message thread. The host listener
    is called on the message thread (the processor's queue drain) or the audio thread (none here);
    `hostLock` guards what it records. */
class WindowHost final : private juce::AudioProcessorListener
{
public:
    /** With `openedBefore` the first window opens as a later one does, without the about box. */
    WindowHost (int width, int height, bool openedBefore);
    ~WindowHost() override;

    /** Runs one command line and returns its answer line. */
    juce::String handle (const juce::String& line);

    static constexpr const char* windowTitle = "Kervex window host";

private:
    class HostWindow;

    /** With `connect` the ports are opened on the Tetra's devices; otherwise the instance opens
        what its saved port names give. */
    void openInstance (bool openedBefore, bool connect);
    void closeInstance();
    /** The instance's editor in the host's window, and its closing: the window hides, then the
        editor is deleted, as a host closes a plug-in's window. */
    void openEditor();
    void closeEditor();
    MainComp& main() const;

    juce::String where (const juce::String& place);
    juce::String get (const juce::String& key);
    juce::String writeState (const juce::File& folder);
    juce::String screenshot (const juce::File& file, const juce::String& what);
    /** Every window on screen (the editor, menus, alerts) drawn at its place. */
    juce::Image screenPicture() const;
    void clearLogs();

    juce::Component* findPlace (const juce::String& place);

    // AudioProcessorListener: what the host sees.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    int width, height;
    TestPlatform platform;
    SimulatedTetra tetra;
    HostPrompts prompts;
    Prompts::ScopedOverride promptOverride { prompts };
    // Built after the simulator and gone before it: the processor closes the link's input first.
    std::unique_ptr<KervexAudioProcessor> processor;
    /** The host's automation of one parameter, while it plays ("automate"); gone before the
        processor. */
    std::unique_ptr<AutomationPlayer> automation;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;

    /** Each showing popup window (a menu or submenu) with the time it was first seen; a menu
        takes no click in its first quarter second. Message thread only. */
    struct SeenPopup
    {
        juce::WeakReference<juce::Component> popup;
        juce::uint32 at;
    };
    std::vector<SeenPopup> popupsSeen;
    juce::uint32 popupAge (const juce::String& itemStart);

    /** The presses and releases the window handled, newest last (at most 20), each with the
        component that took it: what a test that saw no effect from a click can print. */
    struct PressLog final : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent& e) override { add ("down", e); }
        void mouseUp (const juce::MouseEvent& e) override { add ("up", e); }
        void add (const char* what, const juce::MouseEvent& e);
        juce::StringArray entries;
    };
    PressLog pressLog;
    std::unique_ptr<PressArrivals> pressArrivals;

    std::mutex hostLock;
    juce::StringArray hostChanges;  ///< "index=value" as the host was told, oldest first
    juce::StringArray gestures;     ///< "begin index" and "end index"
};
