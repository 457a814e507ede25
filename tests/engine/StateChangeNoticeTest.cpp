// The host is told of each change to the state it saves that no host parameter told it: once per
// change, on the message thread, and never for a change that left the state as it was.

#include "ProcessorTestSupport.h"
#include "editor/EditorPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "widgets/LCD_Comp.h"
#include "support/PostedMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using namespace proctest;

/** Counts what the processor tells a host of changes that are not parameter values. */
struct NoticeCounter final : public juce::AudioProcessorListener
{
    // Parameter values reach the host through their own callback, so they are ignored here and
    // only the other change notices are counted.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // A notice from any other thread is counted rather than failed, so each test checks the
        // total once at its end; the counter is atomic because this callback may run off the
        // message thread.
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++offTheMessageThread;
        // Only notices flagged as a change of non-parameter state are counted; any other details
        // pass uncounted.
        if (details.nonParameterStateChanged)
            ++notices;
    }

    /** The notices since the last call, once every message posted so far has been delivered. */
    int take()
    {
        // Posted notices arrive only when the message queue runs, so they are delivered before
        // reading; resetting the count means each row sees only its own notices.
        deliverPostedMessages();
        const int taken = notices;
        notices = 0;
        return taken;
    }

    int notices = 0;
    std::atomic<int> offTheMessageThread { 0 };
};

// One step of a table test: a name for the trace, the change to make, and how many notices it must
// give.
struct Row
{
    const char* name;
    std::function<void()> change;
    int notices;
};

/** The rows in order, each on the state the rows before it left. */
void runRows (const std::vector<Row>& rows, NoticeCounter& counter, const std::function<void()>& settle = {})
{
    // Rows build on each other, so a row expecting 0 after a repeated change checks that the
    // repeat left the state as it was.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.change();
        // The optional settle runs between the change and the count, so pending window work such
        // as prompts is finished first.
        if (settle)
            settle();
        EXPECT_EQ (counter.take(), row.notices);
    }
}
} // namespace

TEST (StateChangeNotice, EachChangeOfTheProcessorsStateIsToldOnceAndNoChangeNever)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    link.editorOpened = true;   // a chosen program loads into the edit buffer
    NoticeCounter counter;
    p.addListener (&counter);
    // Adding the listener must give no notice of its own, and this also drops anything queued
    // while the rig was built.
    ASSERT_EQ (counter.take(), 0);

    // Another state to restore or load: slot 7 of this one renamed.
    juce::MemoryBlock otherState;
    {
        // A second processor whose slot 7 carries another name, so restoring or loading its state
        // differs from the first processor's.
        Rig other;
        other.processor->changeProgramName (7, "Other State");
        otherState = stateOf (*other.processor);
    }

    // Host parameter changes expect 0 because the parameter callback already tells the host; a
    // state the host restores expects 0 since the host already has it; two changes in one turn of
    // the loop expect a single notice.
    const std::vector<Row> rows {
        { "a preset slot chosen", [&] { p.setCurrentProgram (5); }, 1 },
        { "the same slot chosen again", [&] { p.setCurrentProgram (5); }, 0 },
        { "a preset slot renamed", [&] { p.changeProgramName (5, "Renamed Slot"); }, 1 },
        { "the same name given again", [&] { p.changeProgramName (5, "Renamed Slot"); }, 0 },
        { "a program chosen", [&] { link.selectProgram (1, 9, true, true); }, 1 },
        { "the same program chosen again", [&] { link.selectProgram (1, 9, true, true); }, 0 },
        { "a program the host chose through its parameter", [&] { legacyHost::set (p, kervex::link::hostProgramIndex, 12.0f / 127.0f); }, 1 },
        { "a layer value the host set", [&] { legacyHost::set (p, 10, 0.5f); }, 0 },
        { "a controller value the host set", [&] { legacyHost::set (p, kervex::link::hostModWheelIndex, 0.5f); }, 0 },
        { "two changes in one turn of the message loop", [&] { p.setCurrentProgram (20); p.changeProgramName (21, "Second"); }, 1 },
        { "the state the host restores", [&] { p.setStateInformation (otherState.getData(), (int) otherState.getSize()); }, 0 },
        { "a preset bank file loaded", [&]
          {
              // Slot 7 is renamed and that notice dropped first, so loading otherState, whose slot
              // 7 is "Other State", is a real change.
              p.changeProgramName (7, "Before Loading");
              counter.take();
              p.loadStateAsAChange (otherState.getData(), (int) otherState.getSize());
          }, 1 },
        { "the state saved", [&] { stateOf (p); }, 0 },
        { "a slot's own state restored", [&]
          {
              juce::MemoryBlock slotState;
              p.setCurrentProgram (3);
              counter.take();
              p.changeProgramName (4, "Slot Four");
              p.setCurrentProgram (4);
              // Captures slot 4's own state with its new name; switching back to slot 3 and
              // dropping those notices leaves only the restore to be counted.
              p.getCurrentProgramStateInformation (slotState);
              p.setCurrentProgram (3);
              counter.take();
              p.setCurrentProgramStateInformation (slotState.getData(), (int) slotState.getSize());
          }, 1 },
    };

    runRows (rows, counter);
    EXPECT_EQ (counter.offTheMessageThread.load(), 0);
    // Removed before counter goes out of scope, because counter is destroyed before the rig and
    // the processor would otherwise keep a pointer to it.
    p.removeListener (&counter);
}

TEST (StateChangeNotice, AProgramChosenOnTheAudioThreadIsToldOnTheMessageThreadOnceLoaded)
{
    Rig rig;
    auto& p = *rig.processor;
    rig.link().editorOpened = true;
    p.prepareToPlay (48000.0, 64);
    NoticeCounter counter;
    p.addListener (&counter);
    ASSERT_EQ (counter.take(), 0);

    AudioThread audio;
    ASSERT_TRUE (audio.run ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        // The host sets program 9 of 127 from the audio thread, where the choice is deferred
        // rather than loaded.
        legacyHost::set (p, kervex::link::hostProgramIndex, 9.0f / 127.0f);
        p.processBlock (buffer, midi);   // the block the host set it for: a host thread's choice waits for it
    }));

    // Read without take(), so nothing posted is delivered; this checks that no notice came
    // straight from the audio thread.
    EXPECT_EQ (counter.notices, 0);
    // The message thread loads the deferred choice, putting program 9 into layer 0, and only then
    // is a notice posted.
    p.loadDeferredSelections();
    EXPECT_EQ (rig.link().layerProgram[0], 9);
    EXPECT_EQ (counter.take(), 1);
    EXPECT_EQ (counter.offTheMessageThread.load(), 0);
    p.removeListener (&counter);
}

TEST (StateChangeNotice, EachChangeMadeInTheWindowIsToldOnceAndNoChangeNever)
{
    windowtest::ConnectedWindow w;
    NoticeCounter counter;
    w.processor.addListener (&counter);
    auto& main = w.openSettled();
    const auto settle = [&] { w.settle(); w.prompts.answerPrompts(); };
    // Drops the notices from opening and settling the window, so the rows start from zero.
    counter.take();

    // Presses a title bar button by passing it to the window as the change source.
    const auto click = [&] (int id) { main.changeListenerCallback (main.titleBar->buttonWithId (id)); };
    const auto chooseCategory = [&] (int category)
    {
        auto& lcd = *main.editorPanel->lcd;
        // The queued menu answer is category + 1, for example 6 for category 5.
        w.prompts.menuChoices = { category + 1 };
        lcd.clickedZone = LcdZone::info;
        main.changeListenerCallback (&lcd);
    };

    // MULTI counts on both presses because each press toggles the state; pressing PROGRAM again
    // gives 0 because that mode already holds.
    const std::vector<Row> rows {
        { "COMBO mode", [&] { click (49); }, 1 },
        { "PROGRAM mode", [&] { click (48); }, 1 },
        { "PROGRAM mode again", [&] { click (48); }, 0 },
        { "MULTI on", [&] { click (100); }, 1 },
        { "MULTI off", [&] { click (100); }, 1 },
        { "a category chosen from the display's menu", [&] { chooseCategory (5); }, 1 },
        { "the same category chosen again", [&] { chooseCategory (5); }, 0 },
        { "the window closed and opened again", [&] { w.close(); w.openSettled(); }, 0 },
    };

    runRows (rows, counter, settle);
    EXPECT_EQ (counter.offTheMessageThread.load(), 0);
    w.close();
    w.processor.removeListener (&counter);
}
