#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class LCD_Comp;
class MidiCntrState;
class QorBut;
class QorGrid;
class RenameCnt;

/** Ids of the rename box's buttons, which the main window builds and the write dialog handles. */
namespace RenameBoxButton
{
inline constexpr int ok = 1111;
inline constexpr int cancel = 1113;
} // namespace RenameBoxButton

/** The write dialog: the destination of a write, chosen in the program list (with its four bank
    buttons) or the combo list, shown with the sound's category and name on `display`, and the
    WRITE and CANCEL buttons. It writes nothing: the main window builds it for every write request,
    fills it, listens to WRITE, CANCEL, the display and the dialog itself (a bank button stores
    `command` 200), reads the destination, category and name from the display at WRITE and deletes
    the dialog at WRITE or CANCEL. A row click sets the display's destination; the rename box that
    the main window opens over the display hands its name back through OK.

    Message thread only. */
class WriteWIN : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    /** The code a bank button stores in `command` before the dialog's change message. */
    static constexpr int bankChosen = 200;

    explicit WriteWIN (MidiCntrState& owner);
    ~WriteWIN() override;

    /** Places the children for the area (0, 23, width, height) of the window and shows the
        controls of the mode. */
    void layoutControls (int width, int height);

    /** Bank buttons (program mode), row clicks and the rename box's OK and Cancel. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    MidiCntrState& owner;
    juce::Rectangle<int> frameBounds;
    std::array<std::unique_ptr<QorBut>, 4> bankButtons;
    std::unique_ptr<QorGrid> programList;
    std::unique_ptr<QorGrid> comboList;
    std::unique_ptr<QorBut> writeButton;
    std::unique_ptr<QorBut> cancelButton;
    std::unique_ptr<LCD_Comp> display;
    int command = 0;
    bool renameOpen = false;
    /** The open rename box (a child of the dialog, deleted with it), null when none. */
    RenameCnt* renameBox = nullptr;
    /** The last name taken from the rename box: its first 16 characters, padded with spaces. */
    juce::String enteredName;

private:
    /** The rename box's child button with this id, or null. */
    QorBut* renameButton (int id) const;
    void closeRenameBox();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteWIN)
};
