// Pasting the copied sound into the edit buffer and into bank slots, and what each category menu's
// choice does, at the window, in the banks and at the simulated Tetra.

#include "librarian/BankComp.h"
#include "mainwindow/CategoryRequest.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/VirBank.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
/** An open window with its opening traffic and events taken, and an edit buffer whose byte i is
    (i × 7 + 3) & 0x7f, so that every byte tells where it came from. */
struct ClipboardFixture
{
    ClipboardFixture()
    {
        w.open();
        w.settle();
        main().handleUpdateNowIfNeeded();
        w.takeSent();

        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        auto& buffer = w.link.presetBank.editBuffer;
        buffer.resize (1000);
        for (int i = 0; i < buffer.size(); ++i)
            buffer.set (i, pattern (i));
    }

    static juce::uint8 pattern (int i) { return (juce::uint8) ((i * 7 + 3) & 0x7f); }

    MainComp& main() { return *w.main; }
    std::vector<traffic::Event> events() { return traffic::takeEvents (w.link); }

    ConnectedWindow w;
};
} // namespace

TEST (MainCompClipboard, APastedProgramFillsTheBankSlotWithTheFirst400Bytes)
{
    ClipboardFixture f;
    f.w.processor.copyProgram();
    ASSERT_TRUE (f.w.link.presetBank.clipboardFilled);

    auto& bankB = *f.w.link.programBanks[1];
    const auto slot4Before = juce::Array<juce::uint8> (bankB.data.getRawDataPointer() + 4 * 400, 400);
    f.main().pasteProgram (true, 1, 5);

    for (int i = 0; i < 400; ++i)
        ASSERT_EQ (bankB.data[5 * 400 + i], ClipboardFixture::pattern (i)) << i;
    EXPECT_EQ (juce::Array<juce::uint8> (bankB.data.getRawDataPointer() + 4 * 400, 400), slot4Before);
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::programBankChanged, 0, 0 } }));

    // Into the edit buffer: bytes 0 to 399 are replaced, the rest stays.
    {
        const EditDataLock::ScopedLockType guard (f.w.link.dataLock);
        f.w.link.presetBank.editBuffer.fill (0x11);
    }
    f.main().pasteProgram (false, 0, 0);
    EXPECT_EQ (f.w.link.presetBank.editBuffer[399], ClipboardFixture::pattern (399));
    EXPECT_EQ (f.w.link.presetBank.editBuffer[400], 0x11);
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::editBufferLoaded, 0, 0 } }));
    EXPECT_TRUE (f.w.takeSent().empty()) << "pasting sends nothing";
}

TEST (MainCompClipboard, APastedComboTakesTheFourBlocksAsItsVoices)
{
    ClipboardFixture f;
    f.w.processor.copyCombo();
    f.main().pasteCombo (true, 12);

    const auto* combo = f.w.link.comboBank->data.getRawDataPointer() + 12 * 1024;
    struct Range { int first, last, clipboardFirst; };   // clipboardFirst -1: zeros
    const Range layout[] {
        { 0, 199, 0 }, { 200, 255, -1 },
        { 256, 455, 200 }, { 456, 511, -1 },
        { 512, 711, 400 }, { 712, 767, -1 },
        { 768, 967, 600 }, { 968, 1023, -1 },
    };
    for (const auto& r : layout)
        for (int i = r.first; i <= r.last; ++i)
            ASSERT_EQ (combo[i], r.clipboardFirst < 0 ? 0 : ClipboardFixture::pattern (r.clipboardFirst + i - r.first)) << i;
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::comboBankChanged, 0, 0 } }));

    // A program copied in program mode pastes as a combo into the edit buffer: the blocks come back.
    {
        const EditDataLock::ScopedLockType guard (f.w.link.dataLock);
        f.w.link.presetBank.editBuffer.fill (0);
    }
    f.main().pasteCombo (false, 0);
    for (int i = 0; i < 800; ++i)
        ASSERT_EQ (f.w.link.presetBank.editBuffer[i], ClipboardFixture::pattern (i)) << i;
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::editBufferLoaded, 0, 0 } }));
}

TEST (MainCompClipboard, NothingIsPastedFromAnEmptyOrOddClipboard)
{
    ClipboardFixture f;
    const auto bankB = f.w.link.programBanks[1]->data;
    const auto combos = f.w.link.comboBank->data;

    f.main().pasteProgram (true, 1, 5);
    f.main().pasteCombo (true, 12);
    f.main().pasteProgram (false, 0, 0);
    EXPECT_TRUE (f.events().empty());

    // A clipboard that is not 1000 bytes long pastes as a program but not as a combo.
    setClipboard (f.w.link.presetBank, f.w.link.presetBank.editBuffer.getRawDataPointer(), 600);
    f.main().pasteCombo (true, 12);
    EXPECT_TRUE (f.events().empty());
    EXPECT_EQ (f.w.link.comboBank->data, combos);
    f.main().pasteProgram (true, 1, 5);
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::programBankChanged, 0, 0 } }));
    EXPECT_NE (f.w.link.programBanks[1]->data, bankB);
}

TEST (MainCompClipboard, TheCategoryMenuOffersTheTwentyFourMenuCategories)
{
    ClipboardFixture f;
    for (const bool combo : { false, true })
    {
        f.w.prompts.offeredMenus.clear();
        if (combo)
            f.main().showComboCategoryMenu (CategoryRequest::filterBankList, 0);
        else
            f.main().showProgramCategoryMenu (CategoryRequest::filterBankList, 0, 0);
        f.w.prompts.answerPrompts();

        ASSERT_EQ (f.w.prompts.offeredMenus.size(), 1u);
        const auto& items = f.w.prompts.offeredMenus[0].items;
        ASSERT_EQ (items.size(), 24u);
        EXPECT_EQ (items[0].itemId, 1);
        EXPECT_EQ (items[0].text, "- Not Assigned -");
        EXPECT_EQ (items[8].text, "Soft Bass");
        EXPECT_EQ (items[23].itemId, 24);
        EXPECT_EQ (items[23].text, "Sound FX");
    }
}

TEST (MainCompClipboard, EachCategoryRequestsEffect)
{
    ClipboardFixture f;
    auto& link = f.w.link;
    auto& main = f.main();

    // 86: the bank browser's list shows the category.
    f.w.prompts.menuChoices = { 24, 5 };
    main.showProgramCategoryMenu (CategoryRequest::filterBankList, 0, 0);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (main.bankBrowser->programList.programMode, GridLayout::categoryMode);
    EXPECT_EQ (main.bankBrowser->programList.programValue, 23);
    main.showComboCategoryMenu (CategoryRequest::filterBankList, 0);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (main.bankBrowser->comboList.comboMode, GridLayout::categoryMode);
    EXPECT_EQ (main.bankBrowser->comboList.comboValue, 4);

    // 87: the edited sound, with its NRPN at the Tetra and a parameter event.
    struct Case { bool combo; int nrpn; };
    for (const auto& c : { Case { false, 117 }, Case { true, 629 } })
    {
        SCOPED_TRACE (c.nrpn);
        f.w.prompts.menuChoices = { 9 };   // "Soft Bass"
        if (c.combo)
            main.showComboCategoryMenu (CategoryRequest::editedSound, 0);
        else
            main.showProgramCategoryMenu (CategoryRequest::editedSound, 0, 0);
        f.w.prompts.answerPrompts();

        EXPECT_EQ (link.presetBank.editBuffer[117], 8);
        EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::parameterValue, c.nrpn, 8 } }));
        f.w.settle();
        const auto sent = f.w.takeSent();
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent.back(), traffic::cc (1, 38, 8)) << "on the base channel, layer 0";
        EXPECT_EQ (f.w.tetra.nrpnValue (c.nrpn), 8);
        link.presetBank.editBuffer.set (117, 0);
    }

    // 88: one slot of a program bank or of the combo bank; no event.
    f.w.prompts.menuChoices = { 3, 4 };
    main.showProgramCategoryMenu (CategoryRequest::bankSlot, 2, 7);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (link.programBanks[2]->data[7 * 400 + 117], 2);
    main.showComboCategoryMenu (CategoryRequest::bankSlot, 12);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (link.comboBank->data[12 * 1024 + 117], 3);
    EXPECT_TRUE (f.events().empty());
    EXPECT_TRUE (f.w.takeSent().empty());

    // A dismissed menu changes nothing.
    main.showProgramCategoryMenu (CategoryRequest::editedSound, 0, 0);
    f.w.prompts.answerPrompts();
    main.showComboCategoryMenu (CategoryRequest::bankSlot, 12);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (link.presetBank.editBuffer[117], 0);
    EXPECT_EQ (link.comboBank->data[12 * 1024 + 117], 3);
    EXPECT_TRUE (f.events().empty());
}

TEST (MainCompClipboard, ABankSlotsCategoryStaysInsideTheBank)
{
    ClipboardFixture f;
    auto& link = f.w.link;
    const auto banks = [&link]
    {
        std::vector<juce::Array<juce::uint8>> all;
        for (auto* bank : link.programBanks)
            all.push_back (bank->data);
        return all;
    };

    // Banks outside 0 to 3 and slots outside 0 to 127 write nothing.
    const auto before = banks();
    for (const auto& [bank, slot] : { std::pair { 4, 0 }, std::pair { -1, 0 }, std::pair { 0, 128 }, std::pair { 1, -1 } })
    {
        f.w.prompts.menuChoices = { 6 };
        f.main().showProgramCategoryMenu (CategoryRequest::bankSlot, bank, slot);
        f.w.prompts.answerPrompts();
    }
    EXPECT_EQ (banks(), before);

    // A bank shorter than the slot grows with zeros up to the slot's end, and only the category
    // byte is set.
    link.programBanks[3]->data.resize (1000);
    f.w.prompts.menuChoices = { 6 };
    f.main().showProgramCategoryMenu (CategoryRequest::bankSlot, 3, 10);
    f.w.prompts.answerPrompts();
    const auto& grown = link.programBanks[3]->data;
    ASSERT_EQ (grown.size(), 11 * 400);
    for (int i = 1000; i < grown.size(); ++i)
        ASSERT_EQ (grown[i], i == 10 * 400 + 117 ? 5 : 0) << i;

    // The same for the combo bank.
    link.comboBank->data.resize (2048);
    f.w.prompts.menuChoices = { 6, 6 };
    f.main().showComboCategoryMenu (CategoryRequest::bankSlot, 5);
    f.w.prompts.answerPrompts();
    ASSERT_EQ (link.comboBank->data.size(), 6 * 1024);
    for (int i = 2048; i < link.comboBank->data.size(); ++i)
        ASSERT_EQ (link.comboBank->data[i], i == 5 * 1024 + 117 ? 5 : 0) << i;
    f.main().showComboCategoryMenu (CategoryRequest::bankSlot, 128);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (link.comboBank->data.size(), 6 * 1024);
}
