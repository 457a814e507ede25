#include "ArtPainter.h"

#include <cmath>
#include <cstring>

namespace
{
using juce::Colour;
namespace Colours = juce::Colours;
using juce::Graphics;
using juce::Image;
using juce::Point;
using juce::Rectangle;

namespace Palette
{
const Colour panel { 0xff232323 };
const Colour recess { 0xff060707 };
const Colour metalLight { 0xffdfe2e5 };
const Colour metalMid { 0xffa4a9ae };
const Colour metalDark { 0xff5b6066 };
const Colour rimLight { 0xff767c83 };
const Colour rimDark { 0xff25282c };
const Colour amber { 0xffe0a21a };
const Colour amberDim { 0xff4d380c };
const Colour ledRed { 0xffff4128 };
const Colour ledRedHot { 0xffffc2a8 };
const Colour ledRedOff { 0xff3c110d };
const Colour ledGreen { 0xff46f06a };
const Colour ledGreenHot { 0xffd2ffd8 };
const Colour ledGreenOff { 0xff0d2a12 };
const Colour lcdGlass { 0xff061309 };
const Colour cyan { 0xff8fe9f5 };
} // namespace Palette

constexpr float pi = juce::MathConstants<float>::pi;

Image blank (const ArtCatalogue::Picture& picture)
{
    return Image (Image::ARGB, picture.width, picture.height, true, juce::SoftwareImageType());
}

float radians (float degrees)
{
    return degrees * pi / 180.0f;
}

/** The point at `radius` from `centre` in the direction `angle` (radians, clockwise from 12 o'clock). */
Point<float> onCircle (Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

juce::ColourGradient vertical (Colour top, Colour bottom, Rectangle<float> area)
{
    return juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false);
}

/** A soft glow: the shape filled into a scratch image around it, blurred, then laid over `target`
    within `limit` (the picture's own cell of a strip). */
void addGlow (Image& target, const juce::Path& shape, Colour colour, float blurRadius, Rectangle<int> limit)
{
    const auto margin = (int) std::ceil (blurRadius * 3.0f) + 1;
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (margin).getIntersection (limit);
    if (area.isEmpty())
        return;

    Image scratch (Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    {
        Graphics g (scratch);
        g.setColour (colour);
        g.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    }
    juce::ImageConvolutionKernel kernel ((int) std::ceil (blurRadius * 2.0f) * 2 + 1);
    kernel.createGaussianBlur (blurRadius);
    kernel.applyToImage (scratch, scratch, scratch.getBounds());

    Graphics g (target);
    g.drawImageAt (scratch, area.getX(), area.getY());
}

void addGlow (Image& target, const juce::Path& shape, Colour colour, float blurRadius)
{
    addGlow (target, shape, colour, blurRadius, target.getBounds());
}

/** A recessed rounded well with a metal rim lit from above. */
void drawRimmedWell (Graphics& g, Rectangle<float> area, float corner, Colour inside)
{
    g.setGradientFill (vertical (Palette::rimDark, Palette::rimLight, area));
    g.fillRoundedRectangle (area, corner);
    const auto inner = area.reduced (1.0f);
    g.setGradientFill (vertical (Colour (0xff000000), inside, inner));
    g.fillRoundedRectangle (inner, juce::jmax (0.0f, corner - 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Knob: 55 frames of a metal knob on a black skirt, with a lit amber arc up to its pointer. The
// control draws a frame 50 pixels square with its left edge 15 pixels left of the control's centre
// and its value text below, so the knob sits in the frame's upper left, centred on the control.

constexpr float knobStartDegrees = -145.0f;
constexpr auto knobDegreesPerFrame = (float) ArtCatalogue::knobDegreesPerFrame;

void paintKnobFrame (Image& strip, int frame)
{
    const auto originX = (float) (ArtCatalogue::knobFrameStride * frame);
    const Point<float> c { originX + 17.0f, 17.5f };
    const auto angle = radians (knobStartDegrees + knobDegreesPerFrame * (float) frame);
    const auto startAngle = radians (knobStartDegrees);
    const auto endAngle = radians (knobStartDegrees + knobDegreesPerFrame * (float) (ArtCatalogue::knobFrameCount - 1));

    // The lit arc glows onto the panel.
    {
        juce::Path lit;
        lit.addCentredArc (c.x, c.y, 15.0f, 15.0f, 0.0f, startAngle, angle, true);
        juce::Path glow;
        juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (glow, lit);
        const auto cell = Rectangle<int> (ArtCatalogue::knobFrameStride * frame, 0, ArtCatalogue::knobFrameSize, ArtCatalogue::knobFrameSize);
        addGlow (strip, glow, Palette::amber.withAlpha (0.55f), 1.6f, cell);
    }

    Graphics g (strip);

    // Scale: the unlit track and a dot at each tenth of the travel.
    juce::Path track;
    track.addCentredArc (c.x, c.y, 15.0f, 15.0f, 0.0f, startAngle, endAngle, true);
    g.setColour (Colour (0xff0c0d0e));
    g.strokePath (track, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Palette::amberDim);
    g.strokePath (track, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path lit;
    lit.addCentredArc (c.x, c.y, 15.0f, 15.0f, 0.0f, startAngle, angle, true);
    g.setColour (Palette::amber);
    g.strokePath (lit, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Drop shadow of the knob.
    for (int i = 4; i > 0; --i)
    {
        g.setColour (Colours::black.withAlpha (0.16f));
        const auto r = 11.6f + (float) i * 0.55f;
        g.fillEllipse (c.x - r + 0.6f, c.y - r + 1.3f, 2.0f * r, 2.0f * r);
    }

    // The black skirt with its grip, which turns with the knob.
    const auto skirt = 12.6f;
    g.setGradientFill (juce::ColourGradient (Colour (0xff3a3d41), c.x - 6.0f, c.y - 10.0f, Colour (0xff0d0e10), c.x + 6.0f, c.y + 11.0f, false));
    g.fillEllipse (c.x - skirt, c.y - skirt, 2.0f * skirt, 2.0f * skirt);
    for (int k = 0; k < 30; ++k)
    {
        const auto a = angle + (float) k * 2.0f * pi / 30.0f;
        const auto lightness = 0.5f + 0.5f * std::cos (a + pi / 4.0f);
        g.setColour (Colours::white.withAlpha (0.05f + 0.10f * lightness));
        g.drawLine (juce::Line<float> (onCircle (c, 10.4f, a), onCircle (c, 12.3f, a)), 0.7f);
    }
    g.setColour (Colours::black.withAlpha (0.8f));
    g.drawEllipse (c.x - skirt, c.y - skirt, 2.0f * skirt, 2.0f * skirt, 0.6f);

    // The aluminium cap: lit from the upper left, with fine turned rings.
    const auto cap = 8.8f;
    g.setGradientFill (juce::ColourGradient (Palette::metalLight, c.x - 5.0f, c.y - 7.0f, Palette::metalDark, c.x + 5.0f, c.y + 8.0f, false));
    g.fillEllipse (c.x - cap, c.y - cap, 2.0f * cap, 2.0f * cap);
    for (float r = 1.2f; r < cap; r += 1.1f)
    {
        g.setColour ((((int) (r * 10.0f)) % 2 == 0 ? Colours::white : Colours::black).withAlpha (0.07f));
        g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 0.5f);
    }
    g.setGradientFill (juce::ColourGradient (Colours::white.withAlpha (0.55f), c.x - 3.5f, c.y - 5.5f,
                                             Colours::white.withAlpha (0.0f), c.x + 1.0f, c.y + 1.0f, true));
    g.fillEllipse (c.x - cap, c.y - cap, 2.0f * cap, 2.0f * cap);
    g.setColour (Colours::black.withAlpha (0.55f));
    g.drawEllipse (c.x - cap, c.y - cap, 2.0f * cap, 2.0f * cap, 0.7f);

    // The pointer: a line engraved in black across the cap that shows white on the skirt.
    g.setColour (Colour (0xff101112));
    g.drawLine (juce::Line<float> (onCircle (c, 2.0f, angle), onCircle (c, cap - 0.3f, angle)), 2.0f);
    g.setColour (Colours::black.withAlpha (0.7f));
    g.drawLine (juce::Line<float> (onCircle (c, cap, angle), onCircle (c, skirt - 0.2f, angle)), 3.0f);
    g.setColour (Colour (0xfffbfbf6));
    g.drawLine (juce::Line<float> (onCircle (c, cap + 0.2f, angle), onCircle (c, skirt - 0.4f, angle)), 1.8f);
}

Image paintKnobStrip()
{
    auto strip = blank (ArtCatalogue::knobStrip);
    for (int frame = 0; frame < ArtCatalogue::knobFrameCount; ++frame)
        paintKnobFrame (strip, frame);
    return strip;
}

// ---------------------------------------------------------------------------------------------
// List control: a dark display box, a down arrow at its right end and a rim stretched over both.

Image paintListValueBox()
{
    auto image = blank (ArtCatalogue::listValueBox);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.setGradientFill (vertical (Colour (0xff0a1113), Colour (0xff121d21), area));
    g.fillRect (area);
    // Shade under the rim at the top, a faint lift at the bottom.
    g.setGradientFill (vertical (Colours::black.withAlpha (0.55f), Colours::black.withAlpha (0.0f), area.withHeight (5.0f)));
    g.fillRect (area.withHeight (5.0f));
    g.setColour (Colour (0xff1f2b30));
    g.fillRect (0.0f, area.getBottom() - 2.0f, area.getWidth(), 1.0f);
    return image;
}

Image paintListArrow()
{
    // Drawn over the right end of the value box, under the value text: a faint divider and the
    // arrow, on the box itself.
    auto image = blank (ArtCatalogue::listArrow);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.setGradientFill (vertical (Colours::white.withAlpha (0.06f), Colours::white.withAlpha (0.0f), area));
    g.fillRect (area.withTrimmedLeft (1.0f));
    g.setColour (Colours::black.withAlpha (0.8f));
    g.fillRect (0.0f, 3.0f, 1.0f, area.getHeight() - 6.0f);
    g.setColour (Colours::white.withAlpha (0.12f));
    g.fillRect (1.0f, 3.0f, 1.0f, area.getHeight() - 6.0f);

    juce::Path arrow;
    arrow.addTriangle (4.5f, 7.0f, 10.5f, 7.0f, 7.5f, 11.0f);
    g.setColour (Colours::black.withAlpha (0.6f));
    g.fillPath (arrow, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (Palette::cyan);
    g.fillPath (arrow);
    return image;
}

Image paintListFrame()
{
    // The control stretches the left 100 columns over its width, so the rim ends at column 99.
    auto image = blank (ArtCatalogue::listFrame);
    Graphics g (image);
    const auto rim = Rectangle<float> (0.0f, 0.0f, (float) ArtCatalogue::listFrameUsedWidth, (float) image.getHeight());
    juce::Path ring;
    ring.addRoundedRectangle (rim, 3.0f);
    ring.addRoundedRectangle (rim.reduced (2.0f), 1.5f);
    ring.setUsingNonZeroWinding (false);
    g.setGradientFill (vertical (Palette::rimLight, Palette::rimDark, rim));
    g.fillPath (ring);
    g.setColour (Colours::black.withAlpha (0.9f));
    g.drawRoundedRectangle (rim.reduced (2.0f), 1.5f, 0.8f);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Switch: a pill-shaped push button in a metal bezel, its lamp dark (x 0) or lit red (x 36).

void paintSwitchCell (Image& image, float left, bool on)
{
    const auto bezel = Rectangle<float> (left + 1.5f, 1.0f, 34.0f, 18.0f);
    const auto cap = Rectangle<float> (left + 5.0f, 4.0f, 27.0f, 12.0f);
    const auto lamp = Rectangle<float> (left + 11.5f, 8.5f, 14.0f, 3.0f);

    {
        Graphics g (image);
        g.setColour (Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (bezel.translated (0.0f, 0.8f), 9.0f);
        drawRimmedWell (g, bezel, 9.0f, Colour (0xff0b0c0d));
    }

    if (on)
    {
        juce::Path halo;
        halo.addRoundedRectangle (cap.reduced (1.0f), 5.0f);
        const auto cell = Rectangle<int> ((int) left, 0, ArtCatalogue::switchCellWidth, image.getHeight());
        addGlow (image, halo, Palette::ledRed.withAlpha (0.7f), 2.0f, cell);
    }

    Graphics g (image);
    g.setGradientFill (vertical (on ? Colour (0xff5a3430) : Colour (0xff464b51), on ? Colour (0xff2a1412) : Colour (0xff1d2023), cap));
    g.fillRoundedRectangle (cap, 5.5f);
    g.setColour (Colours::white.withAlpha (on ? 0.30f : 0.22f));
    g.drawLine (cap.getX() + 4.0f, cap.getY() + 0.8f, cap.getRight() - 4.0f, cap.getY() + 0.8f, 0.8f);
    g.setColour (Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (cap, 5.5f, 0.7f);

    if (on)
    {
        g.setGradientFill (juce::ColourGradient (Palette::ledRedHot, lamp.getCentreX(), lamp.getCentreY(),
                                                 Palette::ledRed, lamp.getRight(), lamp.getCentreY(), true));
        g.fillRoundedRectangle (lamp, 1.5f);
    }
    else
    {
        g.setColour (Palette::ledRedOff);
        g.fillRoundedRectangle (lamp, 1.5f);
        g.setColour (Colours::white.withAlpha (0.12f));
        g.fillRect (lamp.getX() + 1.5f, lamp.getY() + 0.5f, lamp.getWidth() - 3.0f, 0.8f);
    }
}

Image paintSwitchStates()
{
    // Each state keeps to the 35 columns inside its 37-wide cell, so the shared column stays clear.
    auto image = blank (ArtCatalogue::switchStates);
    paintSwitchCell (image, 0.0f, false);
    paintSwitchCell (image, (float) ArtCatalogue::switchOnX, true);
    return image;
}

// ---------------------------------------------------------------------------------------------
// LEDs of toggle buttons (15 x 11 used of 20 x 11) and of LED switches (two 14 x 9 cells).

void paintLed (Image& image, Rectangle<int> cell, Rectangle<float> lens, float corner, bool on, Colour lit, Colour hot, Colour off)
{
    {
        Graphics g (image);
        drawRimmedWell (g, lens.expanded (1.0f), corner + 1.0f, Colours::black);
    }

    if (on)
    {
        juce::Path halo;
        halo.addRoundedRectangle (lens, corner);
        addGlow (image, halo, lit.withAlpha (0.8f), 1.6f, cell);
    }

    Graphics g (image);
    if (on)
        g.setGradientFill (juce::ColourGradient (hot, lens.getCentreX(), lens.getCentreY() - lens.getHeight() * 0.15f,
                                                 lit, lens.getRight(), lens.getBottom(), true));
    else
        g.setGradientFill (vertical (off.brighter (0.5f), off, lens));
    g.fillRoundedRectangle (lens, corner);
    g.setColour (Colours::white.withAlpha (on ? 0.55f : 0.18f));
    g.fillRoundedRectangle (lens.getX() + 1.0f, lens.getY() + 0.6f, lens.getWidth() - 2.0f, lens.getHeight() * 0.3f, corner * 0.5f);
}

Image paintButtonLed (bool on)
{
    auto image = blank (on ? ArtCatalogue::buttonLedOn : ArtCatalogue::buttonLedOff);
    // Only the left 15 columns are shown.
    const auto shown = Rectangle<int> (0, 0, ArtCatalogue::buttonLedUsedWidth, image.getHeight());
    paintLed (image, shown, { 2.0f, 3.0f, 11.0f, 5.0f }, 1.0f, on, Palette::ledRed, Palette::ledRedHot, Palette::ledRedOff);
    return image;
}

Image paintSwitchLed()
{
    auto image = blank (ArtCatalogue::switchLed);
    const auto cellWidth = ArtCatalogue::switchLedCellWidth;
    const auto onX = ArtCatalogue::switchLedOnX;
    paintLed (image, { 0, 0, cellWidth, image.getHeight() }, { 3.5f, 1.5f, 7.0f, 6.0f }, 3.0f, false,
              Palette::ledRed, Palette::ledRedHot, Palette::ledRedOff);
    paintLed (image, { onX, 0, cellWidth, image.getHeight() }, { (float) onX + 3.5f, 1.5f, 7.0f, 6.0f }, 3.0f, true,
              Palette::ledRed, Palette::ledRedHot, Palette::ledRedOff);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Check box of the MIDI setup window: a small green-lit window with a tick.

Image paintCheck (const ArtCatalogue::Picture& picture, bool ticked, bool pressed)
{
    auto image = blank (picture);
    const auto box = Rectangle<float> (1.0f, 1.0f, 18.0f, 9.0f);

    {
        Graphics g (image);
        drawRimmedWell (g, box.expanded (1.0f), 2.5f, Colours::black);
    }

    if (ticked)
    {
        juce::Path halo;
        halo.addRoundedRectangle (box, 1.5f);
        addGlow (image, halo, Palette::ledGreen.withAlpha (0.7f), 1.4f);
    }

    Graphics g (image);
    if (pressed)
        g.setGradientFill (vertical (Colour (0xff5a6168), Colour (0xff2c3135), box));
    else if (ticked)
        g.setGradientFill (juce::ColourGradient (Palette::ledGreenHot, box.getCentreX(), box.getCentreY(), Palette::ledGreen.darker (0.3f),
                                                 box.getRight(), box.getBottom(), true));
    else
        g.setGradientFill (vertical (Palette::ledGreenOff.brighter (0.4f), Palette::ledGreenOff, box));
    g.fillRoundedRectangle (box, 1.5f);

    if (ticked && ! pressed)
    {
        juce::Path tick;
        tick.startNewSubPath (6.3f, 5.6f);
        tick.lineTo (8.8f, 8.0f);
        tick.lineTo (13.7f, 2.9f);
        g.setColour (Colour (0xff0b3514));
        g.strokePath (tick, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }

    g.setColour (Colours::white.withAlpha (pressed ? 0.35f : 0.15f));
    g.fillRect (box.getX() + 1.0f, box.getY() + 0.5f, box.getWidth() - 2.0f, 0.8f);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Millisecond slider: arrow buttons at both ends of a lit blue meter bar.

void paintSliderArrow (Graphics& g, float left, bool pointsLeft, bool pressed)
{
    const auto button = Rectangle<float> (left + 0.5f, 0.5f, (float) (ArtCatalogue::rateSliderArrowWidth - 1), 17.0f);
    g.setGradientFill (vertical (pressed ? Colour (0xff15181b) : Colour (0xff4a5157),
                                 pressed ? Colour (0xff2b3035) : Colour (0xff1f2326), button));
    g.fillRoundedRectangle (button, 2.5f);
    g.setColour (pressed ? Colours::black.withAlpha (0.7f) : Colours::white.withAlpha (0.22f));
    g.drawLine (button.getX() + 2.0f, 1.2f, button.getRight() - 2.0f, 1.2f, 0.8f);
    g.setColour (Colours::black);
    g.drawRoundedRectangle (button, 2.5f, 1.0f);

    const auto cx = button.getCentreX() + (pressed ? 0.5f : 0.0f);
    const auto cy = button.getCentreY() + (pressed ? 0.5f : 0.0f);
    juce::Path arrow;
    if (pointsLeft)
        arrow.addTriangle (cx - 3.0f, cy, cx + 2.5f, cy - 4.0f, cx + 2.5f, cy + 4.0f);
    else
        arrow.addTriangle (cx + 3.0f, cy, cx - 2.5f, cy - 4.0f, cx - 2.5f, cy + 4.0f);
    g.setColour (pressed ? Palette::cyan : Colour (0xffc9ced3));
    g.fillPath (arrow);
}

Image paintRateSlider (bool pressed)
{
    auto image = blank (pressed ? ArtCatalogue::rateSliderPressed : ArtCatalogue::rateSliderBar);
    Graphics g (image);
    g.fillAll (Palette::recess);

    // The bar: x 18 to 181, rows 1 to 16; the slider blacks out the part right of its value.
    const auto bar = Rectangle<float> ((float) ArtCatalogue::rateSliderBarX, 1.0f, (float) ArtCatalogue::rateSliderBarWidth, 16.0f);
    g.setGradientFill (vertical (Colour (0xff47c3e2), Colour (0xff0f4c60), bar));
    g.fillRect (bar);
    g.setGradientFill (vertical (Colours::white.withAlpha (0.35f), Colours::white.withAlpha (0.0f), bar.withHeight (7.0f)));
    g.fillRect (bar.withHeight (7.0f));
    for (float x = bar.getX() + 4.0f; x < bar.getRight(); x += 4.0f)
    {
        g.setColour (Colours::black.withAlpha (0.22f));
        g.fillRect (x, bar.getY(), 1.0f, bar.getHeight());
    }

    paintSliderArrow (g, 0.0f, true, pressed);
    paintSliderArrow (g, (float) ArtCatalogue::rateSliderRightArrowX, false, pressed);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Envelope panel: an amber scope screen in a metal bezel. The envelope's baseline lies at y 65 of
// the panel and its peak at y 11; its start at x 12.

Image paintEnvelopePanel()
{
    auto image = blank (ArtCatalogue::envelopePanel);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setGradientFill (vertical (Colour (0xff6c7279), Colour (0xff1c1f22), area));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (Colours::black);
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);

    const auto screen = area.reduced (3.0f);
    g.setColour (Colour (0xff050504));
    g.fillRoundedRectangle (screen, 2.5f);
    g.setGradientFill (juce::ColourGradient (Colour (0xff1d1607), screen.getCentreX(), screen.getCentreY(),
                                             Colour (0x00050504), screen.getX(), screen.getY(), true));
    g.fillRoundedRectangle (screen, 2.5f);

    const auto left = 12.0f;
    const auto top = 11.0f;
    const auto baseline = 65.0f;
    for (int i = 0; i < 4; ++i)
    {
        const auto y = top + (baseline - top) * (float) i / 4.0f;
        g.setColour (Palette::amber.withAlpha (0.10f));
        g.fillRect (screen.getX() + 2.0f, y, screen.getWidth() - 4.0f, 1.0f);
    }
    for (float x = left; x < screen.getRight() - 2.0f; x += 16.0f)
    {
        g.setColour (Palette::amber.withAlpha (x == left ? 0.22f : 0.08f));
        g.fillRect (x, screen.getY() + 3.0f, 1.0f, screen.getHeight() - 6.0f);
    }
    g.setColour (Palette::amber.withAlpha (0.30f));
    g.fillRect (screen.getX() + 2.0f, baseline, screen.getWidth() - 4.0f, 1.0f);

    // Inner shadow of the bezel on the screen.
    g.setColour (Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (screen, 2.5f, 1.2f);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Glass: a clear pane with a sheen along its top and a darker lower edge, laid over the LCD and the
// envelope screen at half opacity. Stretched to either, so it holds no detail that would distort.

Image paintGlassOverlay()
{
    auto image = blank (ArtCatalogue::glassOverlay);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    juce::Path sheen;
    sheen.startNewSubPath (0.0f, 0.0f);
    sheen.lineTo (area.getWidth(), 0.0f);
    sheen.lineTo (area.getWidth(), area.getHeight() * 0.22f);
    sheen.quadraticTo (area.getWidth() * 0.5f, area.getHeight() * 0.52f, 0.0f, area.getHeight() * 0.36f);
    sheen.closeSubPath();
    g.setGradientFill (vertical (Colours::white.withAlpha (0.42f), Colours::white.withAlpha (0.06f), area.withHeight (area.getHeight() * 0.5f)));
    g.fillPath (sheen);

    g.setColour (Colours::white.withAlpha (0.5f));
    g.fillRect (2.0f, 0.0f, area.getWidth() - 4.0f, 1.0f);

    const auto lower = area.withTrimmedTop (area.getHeight() * 0.7f);
    g.setGradientFill (vertical (Colours::black.withAlpha (0.0f), Colours::black.withAlpha (0.45f), lower));
    g.fillRect (lower);
    return image;
}

// ---------------------------------------------------------------------------------------------
// LCD: a green-black matrix screen in a thin metal bezel; the texts are drawn over it by the control.

void paintMatrixScreen (Graphics& g, Rectangle<float> screen)
{
    g.setColour (Colour (0xff030604));
    g.fillRect (screen);
    g.setGradientFill (juce::ColourGradient (Colour (0xff0c2612), screen.getCentreX(), screen.getCentreY(),
                                             Colour (0xff040a05), screen.getX(), screen.getY(), true));
    g.fillRect (screen);
    for (auto y = (int) screen.getY(); y < (int) screen.getBottom(); y += 2)
        for (auto x = (int) screen.getX(); x < (int) screen.getRight(); x += 2)
        {
            g.setColour (Palette::lcdGlass.brighter (0.9f).withAlpha (0.35f));
            g.fillRect (x, y, 1, 1);
        }
    g.setGradientFill (vertical (Colours::black.withAlpha (0.7f), Colours::black.withAlpha (0.0f), screen.withHeight (4.0f)));
    g.fillRect (screen.withHeight (4.0f));
}

Image paintLcdBackground()
{
    auto image = blank (ArtCatalogue::lcdBackground);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.setGradientFill (vertical (Colour (0xff5e646a), Colour (0xff1a1c1f), area));
    g.fillRect (area);
    g.setColour (Colours::black);
    g.drawRect (area, 1.0f);
    paintMatrixScreen (g, area.reduced (2.0f));
    return image;
}

Image paintNumberBox()
{
    auto image = blank (ArtCatalogue::numberBox);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.setGradientFill (vertical (Palette::rimDark, Palette::rimLight, area));
    g.fillRoundedRectangle (area, 2.0f);
    paintMatrixScreen (g, area.reduced (1.0f));
    return image;
}

// ---------------------------------------------------------------------------------------------
// Category button face: a bevelled key of light brushed metal, so that its black caption reads
// well, even between its 2-pixel ends so that it stretches; the lower half is the same key pressed
// in.

void paintFace (Graphics& g, Rectangle<float> face, bool pressedIn)
{
    g.setGradientFill (vertical (pressedIn ? Colour (0xff6d7379) : Colour (0xffc4c9ce),
                                 pressedIn ? Colour (0xff8a9096) : Colour (0xff959ba1), face));
    g.fillRect (face);
    g.setColour (pressedIn ? Colours::black.withAlpha (0.6f) : Colour (0xffe9ecef));
    g.fillRect (face.getX(), face.getY(), face.getWidth(), 1.0f);
    g.fillRect (face.getX(), face.getY(), 1.0f, face.getHeight());
    g.setColour (pressedIn ? Colour (0xffb0b5ba) : Colour (0xff3a3e42));
    g.fillRect (face.getX(), face.getBottom() - 1.0f, face.getWidth(), 1.0f);
    g.fillRect (face.getRight() - 1.0f, face.getY(), 1.0f, face.getHeight());
}

Image paintCategoryButton()
{
    auto image = blank (ArtCatalogue::categoryButton);
    Graphics g (image);
    const auto half = (float) image.getHeight() / 2.0f;
    paintFace (g, { 0.0f, 0.0f, (float) image.getWidth(), half }, false);
    paintFace (g, { 0.0f, half, (float) image.getWidth(), half }, true);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Panel strip: brushed dark metal with a lit top edge.

Image paintPanelStrip()
{
    auto image = blank (ArtCatalogue::panelStrip);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    g.setGradientFill (vertical (Colour (0xff2c2f33), Colour (0xff17191b), area));
    g.fillRect (area);

    // Brushing: faint streaks of fixed, seeded lengths along each row.
    juce::Random random (0x5eed);
    for (int y = 1; y < image.getHeight() - 1; ++y)
    {
        for (int x = 0; x < image.getWidth();)
        {
            const auto length = 20 + random.nextInt (140);
            const auto alpha = 0.015f + 0.035f * random.nextFloat();
            g.setColour ((random.nextBool() ? Colours::white : Colours::black).withAlpha (alpha));
            g.fillRect (x, y, length, 1);
            x += length;
        }
    }

    g.setColour (Colour (0xff5a6066));
    g.fillRect (0.0f, 0.0f, area.getWidth(), 1.0f);
    g.setColour (Colour (0xff060708));
    g.fillRect (0.0f, area.getBottom() - 1.0f, area.getWidth(), 1.0f);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Piano keys: ivory white keys and glossy black keys, up and held down.

Image paintWhiteKey (bool down)
{
    auto image = blank (down ? ArtCatalogue::whiteKeyDown : ArtCatalogue::whiteKeyUp);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    const auto body = area.reduced (0.5f, 0.0f);

    juce::Path key;
    key.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), 2.5f, 2.5f, false, false, true, true);
    g.setGradientFill (vertical (down ? Colour (0xffd9d4c8) : Colour (0xfff6f3ec), down ? Colour (0xffc9c4b8) : Colour (0xffe4e0d5), body));
    g.fillPath (key);

    // The front lip: taller while up.
    const auto lip = down ? 3.0f : 7.0f;
    const auto front = body.withTop (body.getBottom() - lip);
    g.setGradientFill (vertical (down ? Colour (0xffbdb8ac) : Colour (0xffeae6dc), down ? Colour (0xffa29d92) : Colour (0xffb9b4a8), front));
    g.fillRect (front.withTrimmedBottom (2.5f));
    g.setColour (Colours::black.withAlpha (0.18f));
    g.fillRect (body.getX(), front.getY(), body.getWidth(), 1.0f);

    // Shadow of the panel edge above, deeper while held down.
    const auto shade = area.withHeight (down ? 14.0f : 8.0f);
    g.setGradientFill (vertical (Colours::black.withAlpha (down ? 0.55f : 0.4f), Colours::black.withAlpha (0.0f), shade));
    g.fillRect (shade);

    g.setColour (Colour (0xff8d887e));
    g.fillRect (0.0f, 0.0f, 1.0f, area.getHeight() - 2.0f);
    g.setColour (Colour (0xff55514a));
    g.fillRect (area.getWidth() - 1.0f, 0.0f, 1.0f, area.getHeight() - 2.0f);
    return image;
}

Image paintBlackKey (bool down)
{
    auto image = blank (down ? ArtCatalogue::blackKeyDown : ArtCatalogue::blackKeyUp);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    juce::Path key;
    key.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 2.0f, 2.0f, false, false, true, true);
    g.setColour (Colour (0xff070708));
    g.fillPath (key);

    // Top face between bevelled sides, and a front lip that is shorter while held down.
    const auto lip = down ? 4.0f : 9.0f;
    const auto top = Rectangle<float> (2.0f, 0.0f, area.getWidth() - 4.0f, area.getHeight() - lip - 1.0f);
    g.setGradientFill (vertical (down ? Colour (0xff1a1b1e) : Colour (0xff121315), down ? Colour (0xff2a2c30) : Colour (0xff34373b), top));
    g.fillRoundedRectangle (top, 1.5f);
    g.setGradientFill (juce::ColourGradient (Colours::white.withAlpha (down ? 0.10f : 0.22f), top.getX(), top.getY(),
                                             Colours::white.withAlpha (0.0f), top.getRight(), top.getY(), false));
    g.fillRect (top.withWidth (3.0f));

    const auto front = Rectangle<float> (1.0f, area.getHeight() - lip, area.getWidth() - 2.0f, lip - 1.5f);
    g.setGradientFill (vertical (Colour (0xff4a4e53), Colour (0xff1b1c1f), front));
    g.fillRoundedRectangle (front, 1.0f);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Key strip: a miniature keyboard of 128 keys, 25 pixels to the octave.

Image paintKeyStrip()
{
    constexpr auto octaveWidth = ArtCatalogue::keyStripOctaveWidth;
    auto image = blank (ArtCatalogue::keyStrip);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();
    const auto whiteWidth = (float) octaveWidth / 7.0f;

    g.setGradientFill (vertical (Colour (0xffefebe2), Colour (0xffc8c3b7), area));
    g.fillRect (area);

    for (float x = 0.0f; x < area.getWidth(); x += whiteWidth)
    {
        g.setColour (Colour (0xff6d6860));
        g.fillRect (x, 0.0f, 0.6f, area.getHeight());
    }

    // Black keys sit over the boundaries after C, D, F, G and A.
    constexpr int blackAfter[] { 0, 1, 3, 4, 5 };
    for (int octave = 0; octave * octaveWidth < image.getWidth(); ++octave)
        for (auto white : blackAfter)
        {
            const auto x = (float) (octave * octaveWidth) + whiteWidth * (float) (white + 1) - 1.1f;
            g.setGradientFill (vertical (Colour (0xff0a0a0b), Colour (0xff2f3135), area.withHeight (11.0f)));
            g.fillRect (x, 0.0f, 2.2f, 11.0f);
        }

    g.setGradientFill (vertical (Colours::black.withAlpha (0.45f), Colours::black.withAlpha (0.0f), area.withHeight (4.0f)));
    g.fillRect (area.withHeight (4.0f));
    return image;
}

// ---------------------------------------------------------------------------------------------
// Wheel: 35 frames of a ribbed rubber wheel in its well, turning from the bottom (frame 0) to the
// top (frame 34) with a white mark; the middle frame shows the mark at the centre. Each frame is
// drawn squeezed to 24 x 112 pixels, so the wheel fills most of the frame's width.

void paintWheelFrame (Image& strip, int frame)
{
    Graphics g (strip);
    const auto left = (float) (ArtCatalogue::wheelFrameStride * frame);
    // The last frame is cut 3 columns short; every frame keeps its right edge black alike.
    const auto frameArea = Rectangle<float> (left, 0.0f, (float) ArtCatalogue::wheelFrameWidth - 3.0f, 200.0f);
    g.setColour (Colours::black);
    g.fillRect (Rectangle<float> (left, 0.0f, (float) ArtCatalogue::wheelFrameWidth, 200.0f));

    const auto wheel = frameArea.reduced (6.0f, 8.0f);
    const auto centreY = wheel.getCentreY();
    const auto radius = wheel.getHeight() / 2.0f;

    // The cylinder: dark where it turns away at the top and bottom.
    juce::ColourGradient body (Colour (0xff050506), wheel.getX(), wheel.getY(), Colour (0xff050506), wheel.getX(), wheel.getBottom(), false);
    body.addColour (0.5, Colour (0xff3b3e42));
    body.addColour (0.3, Colour (0xff26282b));
    body.addColour (0.7, Colour (0xff1c1e20));
    g.setGradientFill (body);
    g.fillRoundedRectangle (wheel, 6.0f);

    // Ribs and the mark turn with the wheel: 75 degrees each way from the middle frame.
    const auto middle = (float) (ArtCatalogue::wheelFrameCount - 1) / 2.0f;
    const auto turn = radians (75.0f) * ((float) frame - middle) / middle;
    for (int rib = -40; rib <= 40; ++rib)
    {
        const auto a = radians (6.0f) * (float) rib + turn;
        if (std::abs (a) >= pi / 2.0f)
            continue;
        const auto y = centreY - radius * std::sin (a);
        const auto facing = std::cos (a);
        g.setColour (Colours::black.withAlpha (0.55f * facing));
        g.fillRect (wheel.getX() + 2.0f, y, wheel.getWidth() - 4.0f, 1.6f * facing + 0.4f);
        g.setColour (Colours::white.withAlpha (0.10f * facing));
        g.fillRect (wheel.getX() + 2.0f, y - 1.0f, wheel.getWidth() - 4.0f, 0.8f * facing);
    }

    const auto markY = centreY - radius * std::sin (turn);
    const auto markHeight = 5.0f * std::cos (turn);
    g.setColour (Colour (0xfff2f2ee));
    g.fillRect (wheel.getX() + 3.0f, markY - markHeight / 2.0f, wheel.getWidth() - 6.0f, markHeight);

    // The well's rim shades the wheel's sides.
    g.setGradientFill (juce::ColourGradient (Colours::black.withAlpha (0.6f), wheel.getX(), 0.0f,
                                             Colours::black.withAlpha (0.0f), wheel.getX() + 10.0f, 0.0f, false));
    g.fillRect (wheel.withWidth (10.0f));
    g.setGradientFill (juce::ColourGradient (Colours::black.withAlpha (0.0f), wheel.getRight() - 10.0f, 0.0f,
                                             Colours::black.withAlpha (0.6f), wheel.getRight(), 0.0f, false));
    g.fillRect (wheel.withTrimmedLeft (wheel.getWidth() - 10.0f));
    g.setColour (Palette::rimLight);
    g.drawRoundedRectangle (wheel.expanded (2.0f), 7.0f, 1.5f);
}

Image paintWheelStrip()
{
    auto strip = blank (ArtCatalogue::wheelStrip);
    for (int frame = 0; frame < ArtCatalogue::wheelFrameCount; ++frame)
        paintWheelFrame (strip, frame);
    return strip;
}

// ---------------------------------------------------------------------------------------------
// Grid texture: a faint brushed-metal sheet with a soft vignette. The grid lays it over its rows at
// a quarter opacity, once under the texts and once over them, so it is mostly transparent and only
// tints the list; it is stretched to the list's size.

Image paintGridBackground()
{
    auto image = blank (ArtCatalogue::gridBackground);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setGradientFill (vertical (Colour (0xff2b3034).withAlpha (0.55f), Colour (0xff0c0e10).withAlpha (0.55f), area));
    g.fillRect (area);

    // Brushing across the sheet: seeded streaks, lighter and darker than the base.
    juce::Random random (0x6a1d);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth();)
        {
            const auto length = 12 + random.nextInt (90);
            const auto alpha = 0.04f + 0.10f * random.nextFloat();
            g.setColour ((random.nextBool() ? Colours::white : Colours::black).withAlpha (alpha));
            g.fillRect (x, y, length, 1);
            x += length;
        }
    }

    g.setGradientFill (juce::ColourGradient (Colours::black.withAlpha (0.0f), area.getCentreX(), area.getCentreY(),
                                             Colours::black.withAlpha (0.5f), area.getX(), area.getY(), true));
    g.fillRect (area);
    return image;
}

// Grid thumb: a short metal bar with three grip grooves, lit from above.

Image paintGridThumb()
{
    auto image = blank (ArtCatalogue::gridThumb);
    Graphics g (image);
    const auto body = image.getBounds().toFloat().reduced (0.5f);

    g.setColour (Colours::black);
    g.fillRoundedRectangle (body, 3.0f);
    const auto face = body.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (Palette::metalLight, face.getX(), face.getY(),
                                             Palette::metalDark, face.getRight(), face.getBottom(), false));
    g.fillRoundedRectangle (face, 2.5f);
    g.setColour (Colours::white.withAlpha (0.5f));
    g.drawHorizontalLine ((int) face.getY(), face.getX() + 2.0f, face.getRight() - 2.0f);

    for (int groove = -1; groove <= 1; ++groove)
    {
        const auto y = face.getCentreY() + 4.0f * (float) groove;
        g.setColour (Palette::rimDark);
        g.fillRect (face.getX() + 3.0f, y - 1.0f, face.getWidth() - 6.0f, 1.0f);
        g.setColour (Colours::white.withAlpha (0.45f));
        g.fillRect (face.getX() + 3.0f, y, face.getWidth() - 6.0f, 1.0f);
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Sequencer track: a dark blue-black screen sunk into the panel, a darker band along the top for
// the reset/off labels and a faint floor under the bars. It is stretched over tracks of every size,
// so it carries no step columns (the track draws its own grid).

Image paintSequencerTrack()
{
    auto image = blank (ArtCatalogue::sequencerTrack);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    // The rim: shaded at the top, lit at the bottom, as a recess is.
    g.setGradientFill (vertical (Palette::rimDark, Palette::rimLight, area));
    g.fillRect (area);

    const auto screen = area.reduced (1.0f);
    g.setGradientFill (vertical (Colour (0xff0a0f13), Colour (0xff111b21), screen));
    g.fillRect (screen);
    g.setGradientFill (juce::ColourGradient (Colour (0xff2287a0).withAlpha (0.10f), screen.getCentreX(), screen.getCentreY() + 20.0f,
                                             Colour (0xff2287a0).withAlpha (0.0f), screen.getX(), screen.getY(), true));
    g.fillRect (screen);

    // The label band: the reset/off labels sit in rows 2 to 15.
    const auto band = screen.withHeight (15.0f);
    g.setColour (Colours::black.withAlpha (0.35f));
    g.fillRect (band);
    g.setColour (Colours::white.withAlpha (0.07f));
    g.fillRect (screen.getX(), band.getBottom() + 0.5f, screen.getWidth(), 1.0f);

    // Shade under the rim, and the floor the bars stand on at row 150.
    g.setGradientFill (vertical (Colours::black.withAlpha (0.6f), Colours::black.withAlpha (0.0f), screen.withHeight (5.0f)));
    g.fillRect (screen.withHeight (5.0f));
    g.setColour (Colours::white.withAlpha (0.06f));
    g.fillRect (screen.getX(), 150.0f, screen.getWidth(), 1.0f);
    g.setGradientFill (vertical (Colours::black.withAlpha (0.0f), Colours::black.withAlpha (0.4f), screen.withTrimmedTop (screen.getHeight() - 4.0f)));
    g.fillRect (screen.withTrimmedTop (screen.getHeight() - 4.0f));
    return image;
}

// ---------------------------------------------------------------------------------------------
// Parameter editor: the title over the LCD and the badge in the envelope 3 section. Letters are
// stroked from a small line alphabet, so no font is needed.

/** The strokes of a capital in a unit box (x right, y down); an ellipse for "O". */
juce::Path letterPath (char letter)
{
    juce::Path p;
    const auto line = [&p] (std::initializer_list<Point<float>> points)
    {
        auto it = points.begin();
        p.startNewSubPath (*it);
        for (++it; it != points.end(); ++it)
            p.lineTo (*it);
    };

    switch (letter)
    {
        case 'A': line ({ { 0.0f, 1.0f }, { 0.5f, 0.0f }, { 1.0f, 1.0f } }); line ({ { 0.24f, 0.62f }, { 0.76f, 0.62f } }); break;
        case 'E': line ({ { 1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } }); line ({ { 0.0f, 0.5f }, { 0.75f, 0.5f } }); break;
        case 'I': line ({ { 0.5f, 0.0f }, { 0.5f, 1.0f } }); break;
        case 'O': p.addEllipse (0.0f, 0.0f, 1.0f, 1.0f); break;
        case 'R': line ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 0.72f, 0.0f }, { 1.0f, 0.25f }, { 0.72f, 0.5f }, { 0.0f, 0.5f } });
                  line ({ { 0.5f, 0.5f }, { 1.0f, 1.0f } }); break;
        case 'T': line ({ { 0.0f, 0.0f }, { 1.0f, 0.0f } }); line ({ { 0.5f, 0.0f }, { 0.5f, 1.0f } }); break;
        case 'V': line ({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } }); break;
        case 'Z': line ({ { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } }); break;
        case 'B': line ({ { 0.0f, 0.5f }, { 0.0f, 0.0f }, { 0.66f, 0.0f }, { 0.9f, 0.24f }, { 0.66f, 0.48f }, { 0.0f, 0.48f } });
                  line ({ { 0.0f, 0.48f }, { 0.0f, 1.0f }, { 0.72f, 1.0f }, { 1.0f, 0.74f }, { 0.72f, 0.48f } }); break;
        case 'C': p.addCentredArc (0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.72f * pi, 2.28f * pi, true); break;
        case 'D': line ({ { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 0.55f, 1.0f }, { 0.88f, 0.84f }, { 1.0f, 0.5f }, { 0.88f, 0.16f },
                          { 0.55f, 0.0f }, { 0.0f, 0.0f } }); break;
        case 'K': line ({ { 0.0f, 0.0f }, { 0.0f, 1.0f } }); line ({ { 1.0f, 0.0f }, { 0.0f, 0.56f } });
                  line ({ { 0.34f, 0.36f }, { 1.0f, 1.0f } }); break;
        case 'L': line ({ { 0.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } }); break;
        case 'N': line ({ { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 1.0f, 0.0f } }); break;
        case 'S': p.startNewSubPath (0.96f, 0.16f);
                  p.cubicTo (0.84f, -0.04f, 0.04f, -0.06f, 0.04f, 0.24f);
                  p.cubicTo (0.04f, 0.5f, 0.96f, 0.46f, 0.96f, 0.75f);
                  p.cubicTo (0.96f, 1.06f, 0.14f, 1.06f, 0.02f, 0.84f); break;
        case 'X': line ({ { 0.0f, 0.0f }, { 1.0f, 1.0f } }); line ({ { 1.0f, 0.0f }, { 0.0f, 1.0f } }); break;
        default: break;
    }
    return p;
}

/** The word's strokes, each letter letterWidth x height, `gap` apart (a blank takes a letter). */
juce::Path wordPath (const char* word, Point<float> topLeft, float letterWidth, float height, float gap)
{
    juce::Path word_;
    auto x = topLeft.x;
    for (const char* c = word; *c != 0; ++c, x += letterWidth + gap)
    {
        auto letter = letterPath (*c);
        // "I" is one stroke: it takes half the room of the others.
        const auto width = *c == 'I' ? letterWidth * 0.5f : letterWidth;
        letter.applyTransform (juce::AffineTransform::scale (width, height).translated (x, topLeft.y));
        word_.addPath (letter);
        if (*c == 'I')
            x -= letterWidth * 0.5f;
    }
    return word_;
}

void strokeWord (Graphics& g, const juce::Path& word, float thickness, Rectangle<float> area, Colour top, Colour bottom)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square).createStrokedPath (outline, word);

    juce::Path shadow (outline);
    shadow.applyTransform (juce::AffineTransform::translation (1.0f, 1.5f));
    g.setColour (Colours::black.withAlpha (0.75f));
    g.fillPath (shadow);

    g.setGradientFill (vertical (top, bottom, area));
    g.fillPath (outline);
}

Image paintEditorLogo()
{
    auto image = blank (ArtCatalogue::editorLogo);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    const auto word = wordPath ("VIRAR OZI", { 22.0f, 5.0f }, 15.0f, 17.0f, 7.5f);
    strokeWord (g, word, 3.2f, area.withTrimmedBottom (6.0f), Palette::metalLight, Palette::metalMid);

    // An amber rule under the word, fading out to both ends.
    const auto rule = Rectangle<float> (6.0f, 27.0f, area.getWidth() - 12.0f, 1.5f);
    juce::ColourGradient fade (Palette::amber.withAlpha (0.0f), rule.getX(), 0.0f, Palette::amber.withAlpha (0.0f), rule.getRight(), 0.0f, false);
    fade.addColour (0.5, Palette::amber);
    g.setGradientFill (fade);
    g.fillRect (rule);
    return image;
}

Image paintEditorBadge()
{
    auto image = blank (ArtCatalogue::editorBadge);
    Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (1.0f);

    // A brushed metal plate with a dark inset.
    g.setGradientFill (vertical (Colour (0xff6c7279), Colour (0xff24272b), area));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (Colours::black);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
    const auto inset = area.reduced (4.0f);
    g.setColour (Colour (0xff0d0e0f));
    g.fillRoundedRectangle (inset, 4.0f);
    g.setColour (Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (inset.translated (0.0f, 0.5f), 4.0f, 1.0f);

    // Four lit bars for the four voices.
    const float barHeights[] = { 18.0f, 28.0f, 22.0f, 32.0f };
    for (int i = 0; i < 4; ++i)
    {
        const auto bar = Rectangle<float> (14.0f + 9.0f * (float) i, inset.getBottom() - 6.0f - barHeights[i], 5.0f, barHeights[i]);
        g.setGradientFill (vertical (Palette::amber.brighter (0.4f), Palette::amberDim, bar));
        g.fillRoundedRectangle (bar, 1.5f);
    }

    const auto word = wordPath ("TETRA", { 62.0f, 15.0f }, 15.0f, 21.0f, 6.5f);
    strokeWord (g, word, 3.0f, inset, Palette::metalLight, Palette::metalMid);
    return image;
}

/** The width of a word drawn by wordPath with these sizes. */
float wordWidth (const char* word, float letterWidth, float gap)
{
    auto width = 0.0f;
    for (const char* c = word; *c != 0; ++c)
        width += (*c == 'I' ? letterWidth * 0.5f : letterWidth) + gap;
    return width - gap;
}

/** A word centred on `centreX` with its top at `top`. */
juce::Path centredWord (const char* word, float centreX, float top, float letterWidth, float height, float gap)
{
    return wordPath (word, { centreX - wordWidth (word, letterWidth, gap) / 2.0f, top }, letterWidth, height, gap);
}

/** An amber rule fading out to both ends. */
void drawAmberRule (Graphics& g, Rectangle<float> rule)
{
    juce::ColourGradient fade (Palette::amber.withAlpha (0.0f), rule.getX(), 0.0f, Palette::amber.withAlpha (0.0f), rule.getRight(), 0.0f, false);
    fade.addColour (0.5, Palette::amber);
    g.setGradientFill (fade);
    g.fillRect (rule);
}

/** A slotted screw head, as on a rack panel. */
void drawScrew (Graphics& g, Point<float> centre, float radius, float slotAngle)
{
    g.setColour (Colours::black.withAlpha (0.6f));
    g.fillEllipse (centre.x - radius, centre.y - radius + 1.0f, 2.0f * radius, 2.0f * radius);
    g.setGradientFill (juce::ColourGradient (Palette::metalLight, centre.x - radius, centre.y - radius,
                                             Palette::metalDark, centre.x + radius, centre.y + radius, false));
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (Colour (0xff2a2d31));
    g.drawLine (juce::Line<float> (onCircle (centre, radius * 0.75f, slotAngle), onCircle (centre, radius * 0.75f, slotAngle + pi)), radius * 0.35f);
}

/** Brushing across a plate: faint streaks of seeded lengths along each row of `area`. */
void brush (Graphics& g, Rectangle<int> area, juce::int64 seed, float strength)
{
    juce::Random random (seed);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight();)
        {
            const auto length = 16 + random.nextInt (120);
            const auto alpha = strength * (0.3f + 0.7f * random.nextFloat());
            g.setColour ((random.nextBool() ? Colours::white : Colours::black).withAlpha (alpha));
            g.fillRect (x, y, juce::jmin (length, area.getRight() - x), 1);
            x += length;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard panel: the drawer's bar is stretched about twelve times in width, so it carries only
// vertical shading: a lit top edge, a dark brushed body for the light status text, a black foot.

Image paintKeyboardBar()
{
    auto image = blank (ArtCatalogue::keyboardBar);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setGradientFill (vertical (Colour (0xff3a3f44), Colour (0xff1a1d20), area));
    g.fillRect (area);
    g.setColour (Colour (0xff6d747b));
    g.fillRect (0.0f, 0.0f, area.getWidth(), 1.0f);
    g.setColour (Colours::white.withAlpha (0.10f));
    g.fillRect (0.0f, 1.0f, area.getWidth(), 1.0f);
    g.setColour (Colours::black.withAlpha (0.35f));
    g.fillRect (0.0f, area.getBottom() - 2.0f, area.getWidth(), 1.0f);
    g.setColour (Colours::black);
    g.fillRect (0.0f, area.getBottom() - 1.0f, area.getWidth(), 1.0f);
    return image;
}

// The well behind a wheel. The panel draws it 36 x 116 with the 24-wide wheel over its left two
// thirds (picture columns 2 to 56), so the right third holds the travel scale: a tick at every
// eighth and a longer one at the centre, where the pitch wheel rests.

Image paintWheelWell()
{
    auto image = blank (ArtCatalogue::wheelWell);
    Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setGradientFill (vertical (Palette::rimDark, Palette::rimLight, area));
    g.fillRoundedRectangle (area, 6.0f);
    const auto inside = area.reduced (2.0f);
    g.setGradientFill (vertical (Colour (0xff050607), Colour (0xff15181b), inside));
    g.fillRoundedRectangle (inside, 5.0f);

    // The slot the wheel turns in, a shade darker, with the rim's shadow at its top.
    const auto slot = Rectangle<float> (2.0f, 4.0f, 56.0f, area.getHeight() - 8.0f);
    g.setColour (Colours::black);
    g.fillRoundedRectangle (slot, 4.0f);
    g.setGradientFill (vertical (Colours::black.withAlpha (0.8f), Colours::black.withAlpha (0.0f), slot.withHeight (10.0f)));
    g.fillRect (slot.withHeight (10.0f));

    const auto scaleLeft = 62.0f;
    const auto top = 14.0f;
    const auto bottom = area.getHeight() - 14.0f;
    for (int i = 0; i <= 8; ++i)
    {
        const auto y = top + (bottom - top) * (float) i / 8.0f;
        const auto centre = i == 4;
        g.setColour (centre ? Palette::amber : Palette::metalMid.withAlpha (0.55f));
        g.fillRect (scaleLeft, y - (centre ? 1.5f : 1.0f), centre ? 14.0f : 8.0f, centre ? 3.0f : 2.0f);
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// About box. The box draws the picture at about two thirds of its size, writes the version over its
// top left and the copyright line, centred, over its bottom band; both texts are white, so those
// bands stay dark. The maker's logo is drawn on its own below the picture.

Image paintAboutPicture()
{
    auto image = blank (ArtCatalogue::aboutPicture);
    Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (1.0f);

    // A rack panel: rim, brushed face, a dark band at the top and one at the bottom.
    g.setColour (Colours::black);
    g.fillRoundedRectangle (area, 10.0f);
    const auto face = area.reduced (3.0f);
    g.setGradientFill (vertical (Colour (0xff3b4045), Colour (0xff17191c), face));
    g.fillRoundedRectangle (face, 8.0f);
    brush (g, face.toNearestInt().reduced (4), 0x7a11, 0.05f);
    g.setColour (Palette::rimLight);
    g.drawRoundedRectangle (face, 8.0f, 1.2f);

    const auto topBand = Rectangle<float> (face.getX() + 10.0f, face.getY() + 6.0f, face.getWidth() - 20.0f, 30.0f);
    const auto bottomBand = Rectangle<float> (face.getX() + 10.0f, 258.0f, face.getWidth() - 20.0f, 36.0f);
    for (const auto& band : { topBand, bottomBand })
    {
        g.setColour (Colour (0xff0b0c0e));
        g.fillRoundedRectangle (band, 5.0f);
        g.setColour (Colours::white.withAlpha (0.08f));
        g.drawRoundedRectangle (band.translated (0.0f, 0.7f), 5.0f, 1.0f);
    }

    for (const auto& corner : { Point<float> (22.0f, 52.0f), Point<float> (area.getRight() - 21.0f, 52.0f),
                                Point<float> (22.0f, 240.0f), Point<float> (area.getRight() - 21.0f, 240.0f) })
        drawScrew (g, corner, 6.0f, 0.6f + corner.x * 0.01f);

    // Four lit voice bars left of the name, as on the editor's badge.
    const float barHeights[] = { 30.0f, 46.0f, 38.0f, 54.0f };
    for (int i = 0; i < 4; ++i)
    {
        const auto bar = Rectangle<float> (70.0f + 15.0f * (float) i, 160.0f - barHeights[i], 8.0f, barHeights[i]);
        juce::Path glow;
        glow.addRoundedRectangle (bar, 2.0f);
        addGlow (image, glow, Palette::amber.withAlpha (0.45f), 3.0f);
        g.setGradientFill (vertical (Palette::amber.brighter (0.5f), Palette::amberDim, bar));
        g.fillRoundedRectangle (bar, 2.0f);
    }

    // The instrument's name, its rule and what the program is for it.
    const auto nameArea = Rectangle<float> (150.0f, 92.0f, 400.0f, 68.0f);
    const auto name = wordPath ("TETRA", nameArea.getTopLeft(), 60.0f, 66.0f, 20.0f);
    strokeWord (g, name, 8.0f, nameArea, Palette::metalLight, Palette::metalMid);
    drawAmberRule (g, { 60.0f, 180.0f, area.getWidth() - 120.0f, 2.0f });

    const auto subtitle = centredWord ("EDITOR AND LIBRARIAN", area.getCentreX(), 198.0f, 14.0f, 17.0f, 6.0f);
    strokeWord (g, subtitle, 2.4f, { 0.0f, 198.0f, area.getWidth(), 17.0f }, Palette::metalLight, Palette::metalMid);
    return image;
}

Image paintMakerLogo()
{
    auto image = blank (ArtCatalogue::makerLogo);
    Graphics g (image);
    const auto area = image.getBounds().toFloat().reduced (1.0f);

    // A black plate with a thin metal edge, so the logo reads on the dimmed window.
    g.setColour (Colour (0xff101214));
    g.fillRoundedRectangle (area, 14.0f);
    g.setColour (Palette::rimLight.withAlpha (0.8f));
    g.drawRoundedRectangle (area.reduced (1.0f), 13.0f, 1.5f);

    // The emblem: an amber ring around a "K".
    const Point<float> centre { 84.0f, area.getCentreY() };
    const auto radius = 48.0f;
    juce::Path ring;
    ring.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    addGlow (image, ring, Palette::amber.withAlpha (0.35f), 4.0f);
    g.setGradientFill (juce::ColourGradient (Palette::amber.brighter (0.4f), centre.x, centre.y - radius,
                                             Palette::amberDim.brighter (0.3f), centre.x, centre.y + radius, false));
    g.strokePath (ring, juce::PathStrokeType (6.0f));
    const auto k = wordPath ("K", { centre.x - 18.0f, centre.y - 26.0f }, 36.0f, 52.0f, 0.0f);
    strokeWord (g, k, 7.0f, { centre.x - 20.0f, centre.y - 26.0f, 40.0f, 52.0f }, Palette::metalLight, Palette::metalMid);

    // The maker's name, with an amber rule under it.
    const auto nameTop = centre.y - 24.0f;
    const auto name = wordPath ("KERVEX", { 158.0f, nameTop }, 26.0f, 40.0f, 10.0f);
    strokeWord (g, name, 5.0f, { 0.0f, nameTop, area.getWidth(), 40.0f }, Palette::metalLight, Palette::metalMid);
    drawAmberRule (g, { 150.0f, nameTop + 54.0f, 220.0f, 2.0f });
    return image;
}

// The window-tool strip: three round marks, close, minimise and full screen, 18 columns apart; the
// lit picture draws their symbols in.

Image paintWindowMarks (bool lit)
{
    auto image = blank (lit ? ArtCatalogue::windowMarksLit : ArtCatalogue::windowMarks);
    Graphics g (image);
    const Colour faces[] = { Colour (0xffc8553f), Colour (0xffd0a03a), Colour (0xff5fa85a) };

    for (int m = 0; m < 3; ++m)
    {
        const auto cell = Rectangle<float> ((float) (18 * m), 0.0f, (float) ArtCatalogue::windowMarkCellWidth, 17.0f);
        const auto mark = Rectangle<float> (cell.getX() + 1.5f, 2.0f, 13.0f, 13.0f);
        g.setColour (Colours::black.withAlpha (0.6f));
        g.fillEllipse (mark.expanded (1.0f).translated (0.0f, 0.6f));
        g.setGradientFill (vertical (faces[m].brighter (0.35f), faces[m].darker (0.35f), mark));
        g.fillEllipse (mark);
        g.setColour (Colours::white.withAlpha (0.35f));
        g.fillEllipse (mark.getX() + 3.0f, mark.getY() + 1.0f, mark.getWidth() - 6.0f, 3.5f);
        g.setColour (Colours::black.withAlpha (0.5f));
        g.drawEllipse (mark, 0.8f);

        if (! lit)
            continue;

        const auto c = mark.getCentre();
        g.setColour (Colour (0xff2a1008).withAlpha (0.85f));
        if (m == 0)
        {
            g.drawLine (c.x - 3.0f, c.y - 3.0f, c.x + 3.0f, c.y + 3.0f, 1.6f);
            g.drawLine (c.x + 3.0f, c.y - 3.0f, c.x - 3.0f, c.y + 3.0f, 1.6f);
        }
        else
        {
            g.drawLine (c.x - 3.5f, c.y, c.x + 3.5f, c.y, 1.6f);
            if (m == 2)
                g.drawLine (c.x, c.y - 3.5f, c.x, c.y + 3.5f, 1.6f);
        }
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Library button: a slim dark key with rounded left corners and a lit top edge, drawn at twice its
// shown size; the end cap is the same key's rounded right end, so a cap laid over the body's
// right edge closes it.

void paintLibKey (Graphics& g, Rectangle<float> key, bool leftEnd)
{
    // The cap is only ten pixels wide, so the ends are rounded corners rather than half circles.
    constexpr float radius = 8.0f;
    const auto body = key.reduced (0.0f, 2.0f);

    juce::Path shape;
    shape.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), radius, radius,
                               leftEnd, ! leftEnd, leftEnd, ! leftEnd);

    // A dark recess around the key.
    g.setColour (Palette::recess.withAlpha (0.9f));
    g.strokePath (shape, juce::PathStrokeType (3.0f));

    g.setGradientFill (vertical (Colour (0xff4a5057), Colour (0xff1b1e21), body));
    g.fillPath (shape);

    // A lit top edge and a dark lower edge, inside the key's outline.
    g.saveState();
    g.reduceClipRegion (shape);
    g.setColour (Colour (0xff8c939b).withAlpha (0.8f));
    g.fillRect (body.getX(), body.getY(), body.getWidth(), 2.0f);
    g.setColour (Colours::white.withAlpha (0.06f));
    g.fillRect (body.getX(), body.getY() + 2.0f, body.getWidth(), body.getHeight() * 0.42f);
    g.setColour (Colours::black.withAlpha (0.55f));
    g.fillRect (body.getX(), body.getBottom() - 2.0f, body.getWidth(), 2.0f);
    g.restoreState();

    g.setColour (Colour (0xff0a0b0c));
    g.strokePath (shape, juce::PathStrokeType (1.2f));
}

Image paintLibButtonBody()
{
    auto image = blank (ArtCatalogue::libButtonBody);
    Graphics g (image);
    // The body runs on past the picture's right edge, so it joins the cap without an edge.
    paintLibKey (g, { 1.0f, 0.0f, (float) image.getWidth() + 20.0f, (float) image.getHeight() }, true);
    return image;
}

Image paintLibButtonCap()
{
    auto image = blank (ArtCatalogue::libButtonCap);
    Graphics g (image);
    // The key begins off the picture's left edge and ends one pixel inside its right edge.
    const auto w = (float) image.getWidth();
    paintLibKey (g, { -30.0f, 0.0f, 30.0f + w - 1.0f, (float) image.getHeight() }, false);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Library thumb: a tall slate-blue grip with rounded ends, a lit left edge and five ridges across
// its middle, so it reads as something to take hold of beside the dark rows.

Image paintLibraryThumb()
{
    auto image = blank (ArtCatalogue::libraryThumb);
    Graphics g (image);
    const auto body = image.getBounds().toFloat().reduced (1.5f, 0.5f);

    g.setColour (Colours::black.withAlpha (0.85f));
    g.fillRoundedRectangle (body, 6.0f);
    const auto face = body.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (Colour (0xff9aa0b8), face.getX(), face.getY(),
                                             Colour (0xff454a5e), face.getRight(), face.getY(), false));
    g.fillRoundedRectangle (face, 5.0f);

    // Light from the upper left: a bright top edge and a shade along the bottom.
    g.setColour (Colours::white.withAlpha (0.45f));
    g.drawHorizontalLine ((int) face.getY() + 1, face.getX() + 4.0f, face.getRight() - 4.0f);
    g.setColour (Colours::black.withAlpha (0.35f));
    g.drawHorizontalLine ((int) face.getBottom() - 2, face.getX() + 4.0f, face.getRight() - 4.0f);

    for (int ridge = -2; ridge <= 2; ++ridge)
    {
        const auto y = face.getCentreY() + 4.0f * (float) ridge;
        g.setColour (Palette::rimDark.withAlpha (0.9f));
        g.fillRect (face.getX() + 5.0f, y - 1.0f, face.getWidth() - 10.0f, 1.0f);
        g.setColour (Colours::white.withAlpha (0.35f));
        g.fillRect (face.getX() + 5.0f, y, face.getWidth() - 10.0f, 1.0f);
    }
    return image;
}

struct Painter
{
    const ArtCatalogue::Picture* picture;
    Image (*paint)();
};

const Painter painters[] {
    { &ArtCatalogue::listValueBox, paintListValueBox },
    { &ArtCatalogue::listArrow, paintListArrow },
    { &ArtCatalogue::listFrame, paintListFrame },
    { &ArtCatalogue::switchStates, paintSwitchStates },
    { &ArtCatalogue::knobStrip, paintKnobStrip },
    { &ArtCatalogue::envelopePanel, paintEnvelopePanel },
    { &ArtCatalogue::glassOverlay, paintGlassOverlay },
    { &ArtCatalogue::lcdBackground, paintLcdBackground },
    { &ArtCatalogue::buttonLedOff, [] { return paintButtonLed (false); } },
    { &ArtCatalogue::buttonLedOn, [] { return paintButtonLed (true); } },
    { &ArtCatalogue::switchLed, paintSwitchLed },
    { &ArtCatalogue::categoryButton, paintCategoryButton },
    { &ArtCatalogue::panelStrip, paintPanelStrip },
    { &ArtCatalogue::whiteKeyUp, [] { return paintWhiteKey (false); } },
    { &ArtCatalogue::whiteKeyDown, [] { return paintWhiteKey (true); } },
    { &ArtCatalogue::blackKeyUp, [] { return paintBlackKey (false); } },
    { &ArtCatalogue::blackKeyDown, [] { return paintBlackKey (true); } },
    { &ArtCatalogue::checkTicked, [] { return paintCheck (ArtCatalogue::checkTicked, true, false); } },
    { &ArtCatalogue::checkUnticked, [] { return paintCheck (ArtCatalogue::checkUnticked, false, false); } },
    { &ArtCatalogue::checkPressed, [] { return paintCheck (ArtCatalogue::checkPressed, false, true); } },
    { &ArtCatalogue::rateSliderBar, [] { return paintRateSlider (false); } },
    { &ArtCatalogue::rateSliderPressed, [] { return paintRateSlider (true); } },
    { &ArtCatalogue::keyStrip, paintKeyStrip },
    { &ArtCatalogue::numberBox, paintNumberBox },
    { &ArtCatalogue::wheelStrip, paintWheelStrip },
    { &ArtCatalogue::gridBackground, paintGridBackground },
    { &ArtCatalogue::gridThumb, paintGridThumb },
    { &ArtCatalogue::sequencerTrack, paintSequencerTrack },
    { &ArtCatalogue::editorLogo, paintEditorLogo },
    { &ArtCatalogue::editorBadge, paintEditorBadge },
    { &ArtCatalogue::keyboardBar, paintKeyboardBar },
    { &ArtCatalogue::wheelWell, paintWheelWell },
    { &ArtCatalogue::aboutPicture, paintAboutPicture },
    { &ArtCatalogue::makerLogo, paintMakerLogo },
    { &ArtCatalogue::windowMarks, [] { return paintWindowMarks (false); } },
    { &ArtCatalogue::windowMarksLit, [] { return paintWindowMarks (true); } },
    { &ArtCatalogue::libButtonBody, paintLibButtonBody },
    { &ArtCatalogue::libButtonCap, paintLibButtonCap },
    { &ArtCatalogue::libraryThumb, paintLibraryThumb },
};
} // namespace

juce::Image ArtPainter::paint (const ArtCatalogue::Picture& picture)
{
    for (const auto& painter : painters)
        if (std::strcmp (painter.picture->fileName, picture.fileName) == 0)
            return painter.paint();

    return {};
}
