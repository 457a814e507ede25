/*
 * Shows a slot label, an info text and a program name over a background picture, with a glass
 * picture laid on top, all scaled by uiScale. The setters store the owner's values and repaint. A
 * press is mapped to one of three zones through zoneAt, stored in clickedZone and announced by a
 * change message, so the listener reads the zone from the member. Layout is given in design pixels
 * and multiplied by uiScale both when painting and when hit-testing.
 */
#include "LCD_Comp.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

namespace
{
// Below this line (design pixels) lies the name; above it the slot and, right of the next, the info.
constexpr float nameZoneTop = 20.0f;
// At scale 1.5 the name zone lies below y 30 and the info zone right of x 93. A point exactly on a
// line falls to the zone above or to the left.
constexpr float infoZoneLeft = 62.0f;

const juce::Colour textColour { 0xffbaddff };
// The glass is laid over the display at half opacity.
const juce::Colour lcdGlassVeil { 0x80000000 };
} // namespace

LCD_Comp::LCD_Comp()
{
    backgroundImage = loadWidgetArt (ArtCatalogue::lcdBackground);
    glassImage = loadWidgetArt (ArtCatalogue::glassOverlay);
    setSize (ArtCatalogue::lcdBackground.width, ArtCatalogue::lcdBackground.height);
}

juce::String LCD_Comp::slotLabel (bool combo, int bank, int number)
{
    // Bank 1 with number 4 gives "B:005"; the number is shown one-based.
    const auto prefix = combo ? juce::String ("Cb:") : juce::String::charToString ((juce::juce_wchar) ('A' + bank)) + ":";
    return prefix + juce::String (number + 1).paddedLeft ('0', 3);
}

void LCD_Comp::setProgramText (bool combo, int bank, int number, int extra, const juce::String& name, const juce::String& info)
{
    slotIndex = number;
    bankIndex = bank;
    extraValue = extra;
    slotText = slotLabel (combo, bank, number);
    nameText = name;
    infoText = info;
    repaint();
}

void LCD_Comp::setSlotText (bool combo, int bank, int number)
{
    slotIndex = number;
    bankIndex = bank;
    slotText = slotLabel (combo, bank, number);
    repaint();
}

int LCD_Comp::zoneAt (int x, int y) const
{
    if ((float) y > nameZoneTop * uiScale)
        return LcdZone::name;

    return (float) x > infoZoneLeft * uiScale ? LcdZone::info : LcdZone::slot;
}

void LCD_Comp::pressAt (int x, int y)
{
    // The zone is stored before the message is sent, so the listener can read it when notified.
    clickedZone = zoneAt (x, y);
    sendChangeMessage();
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const auto s = uiScale;
    const auto scaled = [s] (float designPixels) { return (int) (designPixels * s); };
    const auto& background = ArtCatalogue::lcdBackground;
    const auto& glass = ArtCatalogue::glassOverlay;

    g.fillAll (juce::Colours::white);
    // An opaque colour, so the background picture is drawn at full opacity.
    g.setColour (juce::Colours::black);
    g.drawImage (backgroundImage, 0, 0, scaled ((float) background.width), scaled ((float) background.height),
                 0, 0, background.width, background.height);

    g.setColour (textColour);
    g.setFont (arialFont (13.0f * s));
    g.drawText (slotText, juce::Rectangle<int> (scaled (12.0f), scaled (3.0f), scaled (104.0f), scaled (14.0f)),
                juce::Justification::left, true);
    g.drawText (infoText, juce::Rectangle<int> (scaled (62.0f), scaled (3.0f), scaled (108.0f), scaled (13.0f)),
                juce::Justification::left, true);
    g.setFont (arialFont (18.0f * s, juce::Font::bold));
    g.drawText (nameText, juce::Rectangle<int> (scaled (12.0f), scaled (20.0f), scaled (170.0f), scaled (12.0f)),
                juce::Justification::left, true);

    g.setColour (lcdGlassVeil);
    // The source rectangle is the glass picture's own size, stretched to the display's scaled
    // size.
    g.drawImage (glassImage, 0, 0, scaled ((float) background.width), scaled ((float) background.height),
                 0, 0, glass.width, glass.height);
}
