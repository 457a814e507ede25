#pragma once

#include "LibBut.h"
#include "textmsgListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The overlay that a librarian page lays over itself to ask for a name (with an optional category
    choice) or to ask a question with up to three answers. It reports the answer to its
    `textmsgListener`s with the codes its owner gave it and changes nothing itself.

    To use it, an owner makes it once, adds it as a child and registers with `addListener`; to ask,
    it shows or hides `textEditor` (shown for a name, hidden for a question), gives the overlay
    the page's bounds, makes it visible and calls `setup`; to close it, makes it invisible and moves
    it to (-100, -100) with size 50 x 50.

    Message thread only. `listeners` has a lock of its own, taken only while a listener is added;
    the answers walk the array from the last added listener to the first. */
class TextInputCont : public juce::Component,
                      public LibButListener,
                      public juce::ChangeBroadcaster
{
public:
    /** The OK button shown, NO and Cancel hidden until `setup`; 600 x 400. */
    TextInputCont();
    ~TextInputCont() override;

    /** Adds a listener unless it is already registered. */
    void addListener (textmsgListener* listener);

    /** Asks again: the title and the editor's text; the codes; a category (the box shows its name,
        or `kTextOutsideList` above 25; no box below 0). Each non-empty caption becomes its button's caption
        and shows it, an empty one hides the button and leaves its caption. Then lays out. */
    void setup (const juce::String& titleText, const juce::String& text,
                const juce::String& cancelCaption, const juce::String& okCaption, const juce::String& noCaption,
                int category, int request, int extra);

    /** A press strictly inside the shown category box offers the 26 categories at the text editor;
        a choice becomes `categoryIndex` and the box's text. */
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;

    /** OK, NO and Cancel report to every listener; other ids are ignored. */
    void libButClicked (LibBut& button, int id) override;
    void libButEntered (LibBut&, int) override {}
    void libButExited (LibBut&, int) override {}

    /** The category box where `paint` draws it: centred across the overlay. */
    juce::Rectangle<int> shownCategoryBox() const;

    juce::Array<textmsgListener*> listeners;
    juce::CriticalSection listenerLock;
    std::unique_ptr<juce::TextEditor> textEditor;
    juce::Colour backgroundColour { 0xff191919 };
    /** Its x is recomputed by `shownCategoryBox`; the layout sets its y and width. */
    juce::Rectangle<int> categoryBox { 0, 0, 150, 30 };
    bool categoryBoxShown = false;
    juce::String categoryText;
    int categoryIndex = -1;
    float categoryTextHeight = 15.0f;
    int requestCode = 0;
    int extraCode = 0;
    std::unique_ptr<LibBut> okButton;
    std::unique_ptr<LibBut> cancelButton;
    std::unique_ptr<LibBut> noButton;
    std::unique_ptr<juce::Label> titleLabel;

private:
    template <typename Call>
    void callListeners (Call call);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
