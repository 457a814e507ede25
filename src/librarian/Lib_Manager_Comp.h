#pragma once

#include "KeyPlayClass.h"
#include "LibBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KervexAudioProcessor;
class LibClass;
class Plugin_Bank;
class WinMovCan;

/** The content of the library manager window: a title strip naming the page shown, the window-tool
    strip, the page buttons "PRESET BANK" and "LIBRARY", the preset bank page or the program library
    page (each built the first time it is shown, then kept), a status line and the computer-keyboard
    player. The window is dragged by the top strip or by the player strip. DONE on either page
    closes the window through the window-tool strip's listeners, as the strip's own close does.

    Message thread only. Every child is owned; destroying the content deletes the pages (the
    library page then writes the default library). */
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener,
                         public juce::ChangeBroadcaster
{
public:
    /** The page buttons, the window-tool strip, the preset bank page (shown), the player and the
        status line. The window is set with `window` once the content is in it. */
    explicit Lib_Manager_Comp (KervexAudioProcessor& processor);
    ~Lib_Manager_Comp() override;

    /** Shows the preset bank page, selecting and scrolling to the current preset slot. */
    void showPresetBank();
    /** Shows the program library page; building it reads the default library. */
    void showLibrary();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** 1218 shows the preset bank page, 1217 the library page, 1201 (DONE) closes the window. */
    void libButClicked (LibBut& button, int id) override;
    /** The status line shows the button's tooltip, and is emptied when the pointer leaves. */
    void libButEntered (LibBut& button, int id) override;
    void libButExited (LibBut& button, int id) override;

    void keyPlayMouseDown (int x, int y) override;
    void keyPlayMouseUp (int x, int y) override;
    void keyPlayMouseDrag (int x, int y) override;

    /** A press at (x, y) in the content and a drag to (x, y): the window follows the pointer. */
    void pressAt (int x, int y);
    void dragTo (int x, int y);

    /** The title drawn on the strip, which names the page shown; the window takes it as its own. */
    juce::String title() const;

    KervexAudioProcessor& processor;
    std::unique_ptr<juce::Label> statusLabel;
    /** "PRESET BANK" or "LIBRARY"; empty until a page is shown. */
    juce::String caption;
    bool dragging = false;
    juce::Point<int> dragAnchor;
    /** The window holding this content; not owned. */
    juce::Component* window = nullptr;
    std::unique_ptr<KeyPlayClass> keyPlayer;
    std::unique_ptr<WinMovCan> windowTools;
    std::unique_ptr<Plugin_Bank> presetBankPage;
    /** "PRESET BANK" (1218), "LIBRARY" (1217). */
    juce::OwnedArray<LibBut> pageButtons;
    std::unique_ptr<LibClass> libraryPage;

private:
    void moveWindowBy (int dx, int dy);
    /** Sets `caption` and names the window after the new title. */
    void showCaption (const juce::String& pageCaption);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};
