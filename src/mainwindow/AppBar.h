#pragma once

#include "mainwindow/AppSetBarBut.h"
#include "mainwindow/MainWindowLayout.h"
#include "widgets/QorBut.h"
#include "widgets/QorLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MidiCntrState;

/** The title strip across the top of the main window, 23 pixels high at every scale: the three-bar
    menu button, the eleven title-bar buttons (mode buttons PROGRAM, COMBO and MULTI, then BANKS,
    HOST, FILE, EDIT, MIDI, Send, Recv, WRITE), the channel label and the status label with the
    Tetra's on-line state. Its children keep the bounds they are built with; the owner (the main
    window) widens the strip to the window and listens to each child, which are change broadcasters.
    The strip itself sends nothing, and presses on it change nothing. Message thread only. */
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    /** Builds the children as shown, the menu button included, and takes the size 1024 x 23. */
    explicit AppBar (MidiCntrState& link);
    ~AppBar() override;

    void paint (juce::Graphics& g) override;

    /** The title-bar button with this command id, or nullptr. */
    QorBut* buttonWithId (int id) const noexcept;

    MidiCntrState& link;
    // Declared in build order, so they are deleted the other way round, the last child first.
    std::unique_ptr<AppSetBarBut> menuButton;
    /** In the order of `MainWindowLayout::titleButtons`. */
    std::array<std::unique_ptr<QorBut>, MainWindowLayout::numTitleButtons> buttons;
    std::unique_ptr<QorLabel> channelLabel;
    std::unique_ptr<QorLabel> statusLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
