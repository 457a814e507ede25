// The window's menus, file choosers and questions while the host closes the window: each kind is
// opened through the window as the user opens it, the host deletes the editor while it is open,
// and then it is answered. The prompt closes with the window and its answer changes nothing.

#include "editor/EditorControlTable.h"
#include "editor/EditorPanel.h"
#include "engine/MIDI_Setup.h"
#include "librarian/BankComp.h"
#include "librarian/BankListTestSupport.h"
#include "librarian/LibClass.h"
#include "librarian/LibrarianConstants.h"
#include "librarian/LibraryTestSupport.h"
#include "librarian/LibrarianTestSupport.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/TextInputCont.h"
#include "librarian/WriteWIN.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "support/DesktopPopups.h"
#include "support/PostedMessages.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorCont.h"
#include "widgets/RenameCnt.h"
#include "widgets/WidgetEventCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
using windowtest::ConnectedWindow;

/** What a prompt's answer could change: the link's sounds, selections, ports and clipboard, and
    what reached the Tetra. */
juce::MemoryBlock linkState (ConnectedWindow& w)
{
    auto& link = w.link;
    juce::MemoryOutputStream out;
    const EditDataLock::ScopedLockType guard (link.dataLock);

    out.write (link.presetBank.editBuffer.begin(), (size_t) link.presetBank.editBuffer.size());
    for (auto* bank : link.programBanks)
        out.write (bank->data.begin(), (size_t) bank->data.size());
    out.write (link.comboBank->data.begin(), (size_t) link.comboBank->data.size());
    out.write (link.presetBank.slots.getData(), link.presetBank.slots.getSize());
    out.writeBool (link.presetBank.clipboardFilled);
    for (const int entry : link.layerBank)
        out.writeInt (entry);
    for (const int entry : link.layerProgram)
        out.writeInt (entry);
    out.writeInt (link.baseChannel.load());
    out.writeInt (link.currentCombo.load());
    out.writeBool (link.outputIsOpen());
    return out.getMemoryBlock();
}

/** One kind of prompt: `open` opens it through the window (leaving it waiting for its answer) and
    scripts the answer that would change something. */
struct PromptKind
{
    const char* what;
    std::function<void (ConnectedWindow&, MainComp&)> open;
    /** It opens a top-level window, which needs a display. */
    bool needsDisplay = false;
};

using namespace MainWindowLayout;

void clickLcdZone (MainComp& main, int zone)
{
    auto& lcd = *main.editorPanel->lcd;
    lcd.clickedZone = zone;
    main.changeListenerCallback (&lcd);
}

/** The library page's SAVE chooser answered with a name that lacks the extension, where the file
    with it exists: the page then asks whether to replace it. */
void openLibraryReplaceQuestion (ConnectedWindow& w, MainComp& main)
{
    main.showLibraryWindow();
    auto& content = dynamic_cast<Lib_Manager_Win&> (*main.libraryWindow).content();
    content.showLibrary();
    auto& page = *content.libraryPage;
    libtest::fill (*page.list, { libtest::record (3, "Kept"), libtest::record (4, "Also") });

    const auto typed = w.platform.folder.getFolder().getChildFile ("mine");
    typed.withFileExtension ("t4l").replaceWithText ("old");
    w.prompts.fileChoices = { typed };
    w.prompts.questionAnswers = { true };

    for (auto* b : page.buttons)
        if (b->caption == "SAVE")
            b->mouseDown (librariantest::mouseEventAt (*b));

    ASSERT_TRUE (w.prompts.answerOldest()) << "the chooser";
    ASSERT_EQ (w.prompts.questions.size(), 1u);
}

const PromptKind promptKinds[] {
    { "display program menu",
      [] (ConnectedWindow& w, MainComp& main)
      {
          w.prompts.menuChoices = { DisplayMenuItem::firstSlotItem + 5 };
          clickLcdZone (main, LcdZone::slot);
      } },
    { "channel menu",
      [] (ConnectedWindow& w, MainComp& main)
      {
          w.prompts.menuChoices = { 5 };
          main.changeListenerCallback (main.titleBar->channelLabel.get());
      } },
    { "bank row menu",
      [] (ConnectedWindow& w, MainComp& main)
      {
          main.handleAppBarCommand (TitleCommand::banks);
          w.prompts.menuChoices = { 1 };   // Copy
          banklisttest::pressListRow (main.bankBrowser->programList, 7, true);
      } },
    { "category menu",
      [] (ConnectedWindow& w, MainComp& main)
      {
          w.prompts.menuChoices = { 9 };
          clickLcdZone (main, LcdZone::info);
      } },
    { "port menu",
      [] (ConnectedWindow& w, MainComp& main)
      {
          main.showMidiSetup();
          w.prompts.menuChoices = { 1 };   // NONE closes the output
          main.midiSetupWindow->pressAt (200, 122);
      } },
    { "file chooser",
      [] (ConnectedWindow& w, MainComp& main)
      {
          const auto file = w.platform.folder.getFolder().getChildFile ("other.t4p");
          {
              const EditDataLock::ScopedLockType guard (w.link.dataLock);
              w.link.presetBank.editBuffer.set (1, 77);
          }
          const auto dump = main.editBufferDump (false);
          file.replaceWithData (dump.begin(), (size_t) dump.size());
          {
              const EditDataLock::ScopedLockType guard (w.link.dataLock);
              w.link.presetBank.editBuffer.set (1, 11);
          }

          w.prompts.menuChoices = { TitleMenuItem::load };
          w.prompts.fileChoices = { file };
          main.handleAppBarCommand (TitleCommand::file);
          ASSERT_TRUE (w.prompts.answerOldest()) << "the FILE menu";
          ASSERT_EQ (w.prompts.fileRequests.size(), 1u);
      } },
    { "library page question", openLibraryReplaceQuestion, true },
};

/** A settled window with one kind of prompt open through it, and what the prompt's answer could
    change as it was then. */
struct PromptInWindow
{
    explicit PromptInWindow (const PromptKind& kind)
    {
        auto& main = w.open();
        w.settle();
        main.handleUpdateNowIfNeeded();
        kind.open (w, main);
        w.takeSent();
        before = linkState (w);
        libraryText = libraryFile().loadFileAsString();
    }

    juce::File libraryFile() { return w.platform.folder.getFolder().getChildFile ("mine.t4l"); }

    /** The link's state, the library file or what reached the Tetra changed since the opening. */
    bool changed()
    {
        const bool sent = ! w.takeSent().empty();
        return sent || linkState (w) != before || libraryFile().loadFileAsString() != libraryText;
    }

    ConnectedWindow w;
    juce::MemoryBlock before;
    juce::String libraryText;
};

/** The write dialog's rename box, opened through the display's name zone: its text box. */
juce::TextEditor* openRenameBox (MainComp& main)
{
    main.handleAppBarCommand (TitleCommand::write);
    auto& dialog = *main.writeDialog;
    dialog.display->clickedZone = LcdZone::name;
    dialog.display->sendChangeMessage();
    dialog.display->dispatchPendingMessages();

    if (dialog.renameBox != nullptr)
        for (auto* child : dialog.renameBox->getChildren())
            if (auto* box = dynamic_cast<juce::TextEditor*> (child))
                return box;
    return nullptr;
}

/** The panel's control of the first LFO's shape, a list. */
constexpr int firstLfoShape = 43;

/** One kind of popup of the window's own parts: `open` opens it in the window. */
struct PopupKind
{
    const char* what;
    std::function<void (ConnectedWindow&, MainComp&)> open;
};

const PopupKind ownPopupKinds[] {
    { "the rename box's menu",
      [] (ConnectedWindow&, MainComp& main)
      {
          auto* box = openRenameBox (main);
          ASSERT_NE (box, nullptr);
          desktoppopups::rightClick (*box);
      } },
    { "the library page's name box's menu",
      [] (ConnectedWindow&, MainComp& main)
      {
          main.showLibraryWindow();
          auto& content = dynamic_cast<Lib_Manager_Win&> (*main.libraryWindow).content();
          content.showLibrary();
          auto& page = *content.libraryPage;
          page.showTextInput ("Program name:", "Lead", 0, "CANCEL", "OK", kervex::librarian::libraryAddCurrentRequest);
          ASSERT_NE (page.overlay, nullptr);
          desktoppopups::rightClick (*page.overlay->textEditor);
      } },
    { "an LFO's shape list",
      [] (ConnectedWindow&, MainComp& main)
      {
          auto& shape = *main.editorPanel->controls[firstLfoShape];
          ASSERT_EQ (shape.type, ControlType::list);
          shape.pressAt (5, 5, false);
          shape.releaseAt (5, 5, false);
          shape.dispatchPendingMessages();
      } },
};
} // namespace

TEST (MainCompPrompts, EachKindClosesWithTheWindowAndItsAnswerChangesNothing)
{
    for (const auto& kind : promptKinds)
    {
        SCOPED_TRACE (kind.what);
        if (kind.needsDisplay && ! windowtest::haveDisplay())
            continue;

        PromptInWindow p (kind);
        ASSERT_EQ (p.w.prompts.waitingAnswers(), 1) << "the prompt is open";

        // The host closes the window while the prompt is open, then the prompt is answered.
        p.w.close();
        EXPECT_EQ (p.w.prompts.waitingAnswers(), 0) << "the prompt closed with the window";
        EXPECT_EQ (p.w.prompts.openPromptCount(), 0);
        EXPECT_EQ (p.w.prompts.answerPrompts(), 0);
        EXPECT_FALSE (p.changed());
    }
}

TEST (MainCompPrompts, EachKindStillActsWhileTheWindowLives)
{
    // The same prompts answered with the window open do change what they are for, so the test
    // above sees the closing and not a prompt that does nothing.
    for (const auto& kind : promptKinds)
    {
        SCOPED_TRACE (kind.what);
        if (kind.needsDisplay && ! windowtest::haveDisplay())
            continue;

        PromptInWindow p (kind);

        EXPECT_EQ (p.w.prompts.answerPrompts(), 1);
        if (p.w.main->midiSetupWindow != nullptr)
            p.w.main->midiSetupWindow->dispatchPendingMessages();   // the port choice reaches the window
        EXPECT_TRUE (p.changed());
    }
}

TEST (MainCompPrompts, APopupOfTheWindowsOwnPartsIsGoneOnceTheEditorIsDeleted)
{
    if (! windowtest::haveDisplay())
        GTEST_SKIP() << "popups need a display";

    for (const auto& kind : ownPopupKinds)
    {
        SCOPED_TRACE (kind.what);
        ConnectedWindow w;
        auto& main = w.openSettled();
        // The real prompts, whose menus are JUCE's on the desktop.
        const Prompts::ScopedOverride realPrompts (Prompts::system());
        w.editor->addToDesktop (0);
        w.editor->setVisible (true);

        const auto popups = desktoppopups::opened ([&] { kind.open (w, main); });
        ASSERT_FALSE (popups.empty()) << "the popup is on the desktop";

        w.close();
        EXPECT_EQ (desktoppopups::stillShown (popups), 0) << "the popup went with the editor";

        // The closed menus are deleted before the next window opens.
        deliverPostedMessages();
    }
}
