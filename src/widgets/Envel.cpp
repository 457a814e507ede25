/*
 * An envelope editor that draws attack, decay, sustain and release and lets them be dragged.
 * updatePath turns the four values into five corner points in design pixels, which serve for hit
 * testing, and into a path scaled by uiScale, which is drawn. A press on a handle stores the start
 * values and sends gestureBegin synchronously. Each drag that changes a value sends valueDragged,
 * and the release starts a timer that later sends gestureEnd. The owner reads `eventCode` in its
 * change callback to tell these, and contextRequest, apart.
 */
#include "Envel.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/ContextClick.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

namespace
{
// The sustain stage is always drawn this many value units wide.
constexpr float sustainStageUnits = 100.0f;
// A handle reacts within this many design pixels of its corner (exclusive).
constexpr float handleReach = 7.0f;
// Pointer pixels per value unit while dragging; the drag does not follow the UI scale.
constexpr float dragPixelsPerUnit = 1.5f;

// Where the panel and the glass lie on the component (design pixels).
constexpr int panelX = 4;
constexpr int panelY = 5;
constexpr int glassSourceWidth = 208;
constexpr int glassSourceHeight = 73;
constexpr int glassDrawWidth = 216;
constexpr int glassDrawHeight = 78;

const juce::Colour backgroundColour { 0xff232323 };
const juce::Colour envelopeFill { 0xff5f4405 };
const juce::Colour envelopeLine { 0xffc9910e };
const juce::Colour hoverTextColour { 0xffffffff };
// The glass is laid over the drawing at half opacity.
const juce::Colour glassVeil { 0x80000000 };
constexpr float envelopeLineThickness = 1.1f;
constexpr float hoverFontHeight = 11.0f;
} // namespace

Envel::Envel()
{
    panelImage = loadWidgetArt (ArtCatalogue::envelopePanel);
    glassImage = loadWidgetArt (ArtCatalogue::glassOverlay);
    // Opaque is correct because paint fills the whole bounds before drawing anything.
    setOpaque (true);
    setBufferedToImage (true);
    // `points` must hold five corners before hitTestHandle or paint index them.
    updatePath();
}

Envel::~Envel()
{
    // Stops a pending gestureEnd from being delivered.
    stopTimer();
}

void Envel::updatePath()
{
    // Example with k = 1, originX 0: attack 20, decay 10, sustain 50, release 30 give x 0, 20, 30,
    // 130, 160. The attack peak is always at originY, and the sustain level sits 50 pixels above
    // the baseline.
    const auto k = pixelsPerUnit;
    const auto baseline = originY + envelopeHeight;

    const auto x0 = originX;
    const auto x1 = x0 + attack * k;
    const auto x2 = x1 + decay * k;
    const auto x3 = x2 + sustainStageUnits * k;
    const auto x4 = x3 + release * k;
    const auto sustainY = baseline - sustain * k;

    points = { juce::Point<float> (x0, baseline), { x1, originY }, { x2, sustainY }, { x3, sustainY }, { x4, baseline } };

    path.clear();
    // Only the path is scaled; `points` stay in design pixels so that hit testing can scale them
    // itself.
    path.startNewSubPath (points[0] * uiScale);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i] * uiScale);
    path.closeSubPath();
}

int Envel::hitTestHandle (int x, int y) const
{
    const auto s = uiScale;
    const auto px = (float) x;
    const auto py = (float) y;

    // The bounds are exclusive. With uiScale 2 and a corner at x 20, x must lie strictly between
    // 26 and 54.
    const auto within = [s] (float p, float from, float to) { return from * s < p && p < to * s; };
    const auto nearCorner = [&] (juce::Point<float> corner)
    {
        return within (px, corner.x - handleReach, corner.x + handleReach)
            && within (py, corner.y - handleReach, corner.y + handleReach);
    };

    // The attack handle is tested first, then release, then the plateau, so wherever the zones
    // overlap attack wins.
    if (nearCorner (points[1]))
        return EnvelopeHandle::attack;

    if (nearCorner (points[4]))
        return EnvelopeHandle::release;

    // The decay-sustain handle spans the whole sustain plateau, from the decay corner to the start
    // of release, at the sustain height.
    if (within (px, points[2].x - handleReach, points[3].x + handleReach)
        && within (py, points[2].y - handleReach, points[2].y + handleReach))
        return EnvelopeHandle::decaySustain;

    return EnvelopeHandle::none;
}

void Envel::setRepaintOnChange (bool shouldRepaint)
{
    repaintOnChange = shouldRepaint;

    // A repaint marked as pending is carried out as soon as the setting is given, whichever value
    // it now has.
    if (repaintPending)
    {
        repaintPending = false;
        repaint();
    }
}

void Envel::pressAt (int x, int y, bool contextClick)
{
    // Reset on every press, so a press that misses all handles also hides the value text from the
    // last gesture.
    dragging = false;

    if (contextClick)
    {
        eventCode = WidgetEventCode::contextRequest;
        sendChangeMessage();
        return;
    }

    activeHandle = hitTestHandle (x, y);
    if (activeHandle == EnvelopeHandle::none)
        return;

    mouseDownX = lastX = x;
    mouseDownY = lastY = y;
    dragging = true;
    // Drags are measured from the press point and applied to these start values, so rounding
    // errors do not build up across moves.
    startValues = { attack, decay, sustain, release };
    eventCode = WidgetEventCode::gestureBegin;
    // Delivered now, so the drag that follows at once cannot overwrite the begin (see ValueControl).
    sendSynchronousChangeMessage();
}

void Envel::dragTo (int x, int y, bool contextClick)
{
    if (contextClick || ! dragging)
        return;

    // Reset each move, so a move that changes only the sustain shows " , n".
    hoverText = " ";
    bool changed = false;

    // Example: 15 pixels right gives round(10) = 10 units; 1 pixel gives round(0.67) = 1.
    const auto dragUnits = [] (int from, int to) { return juce::roundToInt ((float) (to - from) / dragPixelsPerUnit); };
    const auto applyTime = [&] (float& field, float start, int delta)
    {
        // Clamped to 0 to timeMaximum; the field and text change only when the rounded value
        // differs.
        const auto n = juce::jlimit (0, timeMaximum, juce::roundToInt (start + (float) delta));
        if ((float) n != field)
        {
            field = (float) n;
            hoverText = juce::String (n);
            changed = true;
        }
    };

    if (x != lastX)
    {
        lastX = x;
        const auto dx = dragUnits (mouseDownX, x);

        // A sideways drag of the decay-sustain handle changes decay; an up or down drag of it
        // changes sustain.
        if (activeHandle == EnvelopeHandle::attack)
            applyTime (attack, startValues[0], dx);
        else if (activeHandle == EnvelopeHandle::release)
            applyTime (release, startValues[3], dx);
        else if (activeHandle == EnvelopeHandle::decaySustain)
            applyTime (decay, startValues[1], dx);
    }

    if (y != lastY)
    {
        lastY = y;

        if (activeHandle == EnvelopeHandle::decaySustain)
        {
            // Up raises the sustain.
            const auto dy = dragUnits (y, mouseDownY);
            const auto n = juce::jlimit (0, sustainMaximum, juce::roundToInt (startValues[2] + (float) dy));
            if ((float) n != sustain)
            {
                sustain = (float) n;
                hoverText = hoverText + " , " + juce::String (n);
                changed = true;
            }
        }
    }

    if (! changed)
        return;

    // Cuts every field to a whole number, including any the owner set with a fraction and that
    // this drag left alone.
    for (auto* field : { &attack, &decay, &sustain, &release })
        *field = (float) (int) *field;

    updatePath();
    repaint();
    eventCode = WidgetEventCode::valueDragged;
    // Asynchronous, unlike the begin, so several drags may arrive as one message.
    sendChangeMessage();
}

void Envel::releaseAt (bool contextClick)
{
    if (contextClick)
        return;

    // Only a press that picked a handle began a gesture, so only that one is ended. `dragging`
    // stays set so that the value text stays on screen until the next press.
    if (dragging)
        startTimer (WidgetTiming::gestureEndDelayMs);
}

void Envel::pointerMovedTo (int x, int y)
{
    setMouseCursor (hitTestHandle (x, y) != EnvelopeHandle::none ? juce::MouseCursor::CrosshairCursor
                                                                  : juce::MouseCursor::NormalCursor);
}

void Envel::timerCallback()
{
    // One shot: the gestureEnd is sent once per release.
    stopTimer();
    eventCode = WidgetEventCode::gestureEnd;
    sendChangeMessage();
}

void Envel::mouseMove (const juce::MouseEvent& e)
{
    pointerMovedTo (e.x, e.y);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y, isContextClick (e.mods));
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x, e.y, isContextClick (e.mods));
}

void Envel::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (isContextClick (e.mods));
}

void Envel::resized()
{
    updatePath();
}

void Envel::paint (juce::Graphics& g)
{
    const auto s = uiScale;
    // Truncates toward zero, so scaled sizes can be one pixel short.
    const auto scaled = [s] (float designPixels) { return (int) (designPixels * s); };
    const auto& panel = ArtCatalogue::envelopePanel;

    g.fillAll (backgroundColour);
    g.setOpacity (1.0f);
    g.drawImage (panelImage, scaled ((float) panelX), scaled ((float) panelY), scaled ((float) panel.width),
                 scaled ((float) panel.height), 0, 0, panel.width, panel.height);

    if (! path.isEmpty())
    {
        g.setColour (envelopeFill);
        g.fillPath (path);
    }
    g.setColour (envelopeLine);
    g.strokePath (path, juce::PathStrokeType (envelopeLineThickness));

    if (dragging)
    {
        g.setColour (hoverTextColour);
        g.setFont (arialFont (hoverFontHeight));
        // The text follows the pointer in component pixels and is kept at least 15 pixels down;
        // only its box size is scaled.
        g.drawText (hoverText, juce::Rectangle<int> (lastX + 5, juce::jmax (lastY, 15), scaled (200.0f), scaled (20.0f)),
                    juce::Justification::left, false);
    }

    // JUCE clips the source to the picture and keeps the scale, so the glass covers the panel.
    g.setColour (glassVeil);
    g.drawImage (glassImage, scaled ((float) panelX), scaled ((float) panelY), scaled ((float) glassDrawWidth),
                 scaled ((float) glassDrawHeight), 0, 0, glassSourceWidth, glassSourceHeight);
}
