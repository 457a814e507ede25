/*
 * Checks LCD_Comp's starting size and scale, the slot label built from a combo flag, a bank and a
 * zero-based number, the setters that store the program texts, and the zone a press reports
 * through clickedZone. Zones are judged in design pixels, so a press at scale 2 counts as one at
 * half its coordinates.
 */
#include "widgets/LCD_Comp.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

TEST (LCD_Comp, StartsAtItsPictureSize)
{
    LCD_Comp lcd;
    EXPECT_EQ (lcd.getWidth(), 188);
    EXPECT_EQ (lcd.getHeight(), 41);
    EXPECT_FLOAT_EQ (lcd.uiScale, 1.0f);
}

TEST (LCD_Comp, SlotLabelShowsTheBankLetterOrComboPrefixAndThreeDigits)
{
    struct Case { bool combo; int bank, number; const char* label; };
    // Numbers show one higher and padded to three digits. Programs show the bank as a letter from
    // A; combos show Cb and leave the bank out.
    const Case cases[] {
        { false, 0, 0, "A:001" },
        { false, 1, 0, "B:001" },
        { false, 1, 98, "B:099" },
        { false, 1, 99, "B:100" },
        { false, 3, 127, "D:128" },
        { true, 0, 5, "Cb:006" },
        { true, 2, 127, "Cb:128" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LCD_Comp::slotLabel (c.combo, c.bank, c.number), c.label);
}

TEST (LCD_Comp, SetProgramTextStoresEverythingAndSetSlotTextKeepsTheTexts)
{
    LCD_Comp lcd;
    lcd.setProgramText (false, 2, 41, 17, "Warm Pad", "Pads");
    EXPECT_EQ (lcd.slotText, "C:042");
    EXPECT_EQ (lcd.nameText, "Warm Pad");
    EXPECT_EQ (lcd.infoText, "Pads");
    EXPECT_EQ (lcd.bankIndex, 2);
    EXPECT_EQ (lcd.slotIndex, 41);
    EXPECT_EQ (lcd.extraValue, 17);

    // setSlotText replaces only the label, slot and bank, and keeps the name, info and extra value
    // from setProgramText.
    lcd.setSlotText (true, 0, 9);
    EXPECT_EQ (lcd.slotText, "Cb:010");
    EXPECT_EQ (lcd.slotIndex, 9);
    EXPECT_EQ (lcd.bankIndex, 0);
    EXPECT_EQ (lcd.nameText, "Warm Pad");
    EXPECT_EQ (lcd.infoText, "Pads");
    EXPECT_EQ (lcd.extraValue, 17);
}

TEST (LCD_Comp, PressReportsItsZone)
{
    struct Case { float scale; int x, y, zone; };
    // At scale 1, slot covers x up to 62 with y up to 20, info lies right of it, and name is y 21
    // and below. At scale 2, (124, 40) halves to (62, 20), still slot.
    const Case cases[] {
        { 1.0f, 70, 10, LcdZone::info },
        { 1.0f, 70, 25, LcdZone::name },
        { 1.0f, 30, 10, LcdZone::slot },
        { 1.0f, 62, 20, LcdZone::slot },  // both borders belong to the upper left
        { 1.0f, 63, 20, LcdZone::info },
        { 1.0f, 5, 21, LcdZone::name },
        { 2.0f, 130, 30, LcdZone::info },
        { 2.0f, 124, 40, LcdZone::slot },
        { 2.0f, 10, 41, LcdZone::name },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y << " at scale " << c.scale);
        LCD_Comp lcd;
        lcd.uiScale = c.scale;
        ChangeRecorder<int> recorder (lcd, [&] { return lcd.clickedZone; });
        lcd.pressAt (c.x, c.y);
        EXPECT_EQ (recorder.deliver(), std::vector<int> { c.zone });
    }
}
