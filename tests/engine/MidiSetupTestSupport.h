#pragma once

#include "engine/EngineConstants.h"
#include "support/TestPictures.h"
#include "engine/MIDI_Setup.h"
#include "support/ScriptedPrompts.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/QorBut.h"
#include "widgets/QorLabel.h"

#if ! KERVEX_CONTROL_BUILD
 #include "engine/MIDI_Sync.h"
 #include "widgets/Check_But.h"
 #include "widgets/RateSlider.h"
#endif

#include <utility>
#include <vector>

// Helpers shared by the tests of the MIDI setup panels in both builds.
namespace setuptest
{
/** A MidiSetupCommand code with its value, as the listener reads them after a change message. */
using Command = std::pair<int, int>;

/** Clicks the panel at `at` (panel pixels) as the mouse would: the press goes to the widget under
    the point (a check box, button, label or slider, else the panel itself), which is then released.
    The change messages this starts are delivered from the widget outwards, up to but not
    including `panel`, whose own message its listener's recorder delivers. The panel must be
    visible, as it is when shown. */
inline void clickAt (juce::Component& panel, juce::Point<int> at)
{
    auto* hit = panel.getComponentAt (at);

    for (auto* c = hit; c != nullptr; c = c->getParentComponent())
    {
        const auto local = c->getLocalPoint (&panel, at);

        if (auto* button = dynamic_cast<QorBut*> (c))
        {
            button->pressAt (local.x, local.y);
            button->releaseAt();
            break;
        }

        if (auto* label = dynamic_cast<QorLabel*> (c))
        {
            label->pressAt (local.x, local.y);
            break;
        }

       #if ! KERVEX_CONTROL_BUILD
        if (auto* box = dynamic_cast<Check_But*> (c))
        {
            box->pressAt();
            box->releaseAt();
            break;
        }

        if (auto* slider = dynamic_cast<RateSlider*> (c))
        {
            slider->pressAt (local.x);
            slider->dragTo (local.x);
            slider->releaseAt();
            break;
        }
       #endif

        if (auto* setup = dynamic_cast<MIDI_Setup*> (c))
        {
            setup->pressAt (local.x, local.y);
            break;
        }

        if (c == &panel)
            break;
    }

    for (auto* c = hit; c != nullptr && c != &panel; c = c->getParentComponent())
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (c))
            broadcaster->dispatchPendingMessages();
}

/** The editor's area with a MIDI setup panel over it, as the main window will show it: a plain
    stand-in for the editor's panels underneath, so the dimmed layer can be seen. */
class TestWindow final : public juce::Component
{
public:
    TestWindow()
    {
        addAndMakeVisible (setup);
        setSize (kervex::editor::narrowWidth, kervex::editor::narrowHeight);
    }

    void resized() override { setup.setBounds (getLocalBounds()); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff232323));

        // A grid of panels standing in for the editor.
        constexpr int columns = 4, rows = 3, margin = 10;
        const auto cellWidth = (getWidth() - margin) / columns;
        const auto cellHeight = (getHeight() - margin) / rows;

        for (int r = 0; r < rows; ++r)
        {
            for (int c = 0; c < columns; ++c)
            {
                const auto cell = juce::Rectangle<int> (margin + c * cellWidth, margin + r * cellHeight,
                                                        cellWidth - margin, cellHeight - margin).toFloat();
                g.setColour (juce::Colour (0xff2c2c2c));
                g.fillRoundedRectangle (cell, 4.0f);
                g.setColour (juce::Colour (0xff454545));
                g.drawRoundedRectangle (cell, 4.0f, 1.0f);
                g.setColour (juce::Colour (0xffe0a030));
                g.setFont (juce::Font ("Arial", 11.0f, juce::Font::bold));
                g.drawText ("PANEL", cell.reduced (8.0f, 4.0f).toNearestInt(), juce::Justification::topLeft, false);
            }
        }
    }

    MIDI_Setup setup;
};

/** Every pixel of the area has the same colour. */
inline bool isPlain (const juce::Image& picture, const juce::Rectangle<int>& area)
{
    const auto first = picture.getPixelAt (area.getX(), area.getY());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt (x, y) != first)
                return false;

    return true;
}

using testpictures::hasLightInk;

/** A visible panel at the editor's narrow size with the given port lists, nothing open; menus
    are answered by a script and every change message is recorded as a command. */
struct PanelWithPorts
{
    PanelWithPorts (const juce::StringArray& inputs, const juce::StringArray& outputs)
    {
        panel.setBounds (0, 0, kervex::editor::narrowWidth, kervex::editor::narrowHeight);
        panel.setVisible (true);
        panel.inputNames = inputs;
        panel.outputNames = outputs;
    }

    /** A click on the panel, the answers of the menus it opens, then what it reported. */
    std::vector<Command> click (juce::Point<int> at)
    {
        clickAt (panel, at);
        prompts.answerPrompts();
        return recorder.deliver();
    }

    ScriptedPrompts prompts;
    Prompts::ScopedOverride useScript { prompts };
    MIDI_Setup panel;
    ChangeRecorder<Command> recorder { panel, [this] { return Command { panel.command, panel.commandValue }; } };
};
} // namespace setuptest
