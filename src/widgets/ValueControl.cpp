/*
 * Turns mouse input into proposals rather than committed values: each press, drag, wheel step or
 * context click stores `proposedValue` and an `eventCode`, then broadcasts a change, and the
 * listener commits through setValue. Knob and vertical-slider drags are framed by a gesture begin
 * sent at press and a gesture end sent by the timer after the release. setValue is the only path
 * that changes `value`, `knobFrame` and `valueText`, and it either repaints at once or marks a
 * repaint owed until setRepaintOnChange. Painting switches on `type` and draws cached art at
 * design pixels times `uiScale`.
 */
#include "ValueControl.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/ContextClick.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

namespace
{
// Design pixels of the layouts.
constexpr float listHeaderHeight = 18.0f;
// Design width of the check box's hit zone at the left edge; a press right of it does not toggle.
constexpr float checkZoneWidth = 25.0f;
// Width of the switch's hit zone, centred in the control's design width.
constexpr int switchZoneWidth = 20;
// Design size of the square the knob frame is drawn into, and its left offset from the control's
// centre.
constexpr int knobDrawSize = 50;
constexpr int knobLeftOfCentre = 15;

// A knob whose range is below this needs this many pixels of drag per step.
constexpr int coarseKnobRange = 15;

// The knob's frame follows its angle: 290 degrees of travel, one frame per
// ArtCatalogue::knobDegreesPerFrame.
constexpr double knobTravelDegrees = 290.0;

// Colour of the list's value text; the caption colour below serves every caption and the knob's
// value text.
const juce::Colour valueTextColour { 0xffb6fffd };
const juce::Colour valueCaptionColour { 0xffffffff };
/** How far a list caption may be narrowed to fit its control. */
constexpr float listCaptionMinimumScale = 0.8f;
// Laid over a two-state image that shows its on state.
const juce::Colour onStateVeil { 0x33814141 };
} // namespace

// Members start from their in-class initialisers; `value` is -1 so the first setValue with any
// in-range value differs and takes effect.
ValueControl::ValueControl() = default;

ValueControl::~ValueControl()
{
    // Stops a pending gesture-end timer so its callback cannot broadcast from a control being
    // destroyed.
    stopTimer();
}

int ValueControl::knobFrameFor (int v, int minimum, int knobRange)
{
    // An empty or negative range would divide by zero below, so it shows the first frame.
    if (knobRange <= 0)
        return 0;

    // Degrees from the start of travel, turned into frames: `v` at the minimum gives 290 -
    // knobRange * (290 / knobRange) = 0 degrees, and `v` at minimum + knobRange / 2 gives 145
    // degrees. A value outside the range is pulled back to the first or last frame by the jlimit
    // below.
    const auto q = (knobTravelDegrees - (double) (minimum + knobRange - v) * (knobTravelDegrees / (double) knobRange))
                 / ArtCatalogue::knobDegreesPerFrame;
    const auto lastFrame = (double) (ArtCatalogue::knobFrameCount - 1);
    return juce::roundToInt (juce::jlimit (0.0, lastFrame, q));
}

void ValueControl::setValue (int newValue, const juce::String& text)
{
    // Limits to maximum first and then to minimum, so with minimum above maximum the result is
    // minimum.
    newValue = juce::jmax (juce::jmin (newValue, maximum), minimum);

    // An unchanged value keeps its old frame and text, and neither repaints nor marks a repaint
    // owed.
    if (newValue == value)
        return;

    value = newValue;

    // Only a knob draws a frame, so other types leave `knobFrame` as it is.
    if (type == ControlType::knob)
        knobFrame = knobFrameFor (value, minimum, knobRange);

    valueText = text;

    // While repainting is off, the change is remembered so setRepaintOnChange can draw it once
    // later.
    if (repaintOnChange)
        repaint();
    else
        repaintPending = true;
}

void ValueControl::setRepaintOnChange (bool shouldRepaint)
{
    repaintOnChange = shouldRepaint;

    // Turning repainting off never clears an owed repaint; the first call that finds one pending
    // draws it, whatever the new setting.
    if (repaintPending)
    {
        repaintPending = false;
        repaint();
    }
}

void ValueControl::proposeToggle()
{
    // Any nonzero value proposes 0; only 0 proposes 1.
    proposedValue = value == 0 ? 1 : 0;
    eventCode = WidgetEventCode::toggled;
    sendChangeMessage();
}

void ValueControl::pressAt (int x, int y, bool contextClick)
{
    if (contextClick)
    {
        // Clearing the drag makes a following dragTo return, so a context click never proposes a
        // value; releaseAt returns early for it too, so no gesture end is scheduled.
        dragging = false;
        eventCode = WidgetEventCode::contextRequest;
        sendChangeMessage();
        return;
    }

    // Kept for the knob, which measures its drag from the press point.
    mouseDownX = x;
    mouseDownY = y;

    switch (type)
    {
        case ControlType::list:
            // Only a press inside the header band is remembered; releaseAt opens the value list
            // only if the release lands in the band too.
            if ((float) y < listHeaderHeight * uiScale)
                listHeaderPressed = true;
            break;

        case ControlType::check:
            if ((float) x < checkZoneWidth * uiScale)
                proposeToggle();
            break;

        case ControlType::knob:
        case ControlType::verticalSlider:
        case ControlType::dragOnly:
            // Remembered so a knob drag adds its steps to the value at the press rather than to
            // the value the listener last committed.
            dragging = true;
            dragStartValue = value;
            eventCode = WidgetEventCode::gestureBegin;
            // Delivered now: the drag that follows at once rewrites the code, and a pending change
            // message would carry only the last one, losing the begin of the host's gesture.
            sendSynchronousChangeMessage();
            break;

        case ControlType::toggle:
            proposeToggle();
            break;

        case ControlType::switchButton:
        {
            // With a design width of 60, the zone runs from 20 to 40 design pixels; both bounds
            // are exclusive, so presses on them do not toggle.
            const auto zoneStart = (designWidth - switchZoneWidth) / 2;
            if ((float) zoneStart * uiScale < (float) x && (float) x < (float) (zoneStart + switchZoneWidth) * uiScale)
                proposeToggle();
            break;
        }

        // Covers `type` -1 and any unlisted value. dragTo returns for these types, so the held
        // press proposes nothing.
        default:
            // Holds the press like a drag-only control, without announcing a gesture.
            dragging = true;
            dragStartValue = value;
            break;
    }

    // Hides the pointer for every non-list press, including toggles; releaseAt restores it.
    if (type != ControlType::list)
        setMouseCursor (juce::MouseCursor::NoCursor);
}

void ValueControl::dragTo (int x, int y)
{
    if (! dragging)
        return;

    int n = 0;

    if (type == ControlType::knob)
    {
        // Uses `maximum`, not the range: with a maximum below 15, each step takes 15 pixels of
        // drag. Integer division truncates toward zero, so a drag of under 15 pixels moves
        // nothing.
        const auto pixelsPerStep = maximum < coarseKnobRange ? coarseKnobRange : 1;
        // Right and up both raise. With a maximum of 10 and a start value of 3, a drag 30 pixels
        // right and 15 up gives 3 + 2 + 1 = 6.
        n = dragStartValue + (x - mouseDownX) / pixelsPerStep - (y - mouseDownY) / pixelsPerStep;
        n = juce::jmax (juce::jmin (n, maximum), minimum);
    }
    else if (type == ControlType::verticalSlider)
    {
        // The slider's top sits at half a thumb below the component's top, and each pixel lower
        // takes away `sliderStep`. With a thumb of 10 and a step of 2, y = 15 gives maximum - 20.
        // Any y above 5 is held at the maximum by the jmax with 0.
        n = maximum - juce::jmax (0, (y - sliderThumbHeight / 2) * sliderStep);
        n = juce::jmax (n, minimum);
    }
    else
    {
        // Other types, including the held press of an unknown type, propose nothing while
        // dragging.
        return;
    }

    // Stored even when unchanged, but only a different value is announced.
    proposedValue = n;

    if (n != value)
    {
        eventCode = WidgetEventCode::valueDragged;
        sendChangeMessage();
    }
}

void ValueControl::releaseAt (int, int y, bool contextClick)
{
    if (contextClick)
        return;

    if (type == ControlType::list)
    {
        // The list closes its press here and never starts the gesture-end timer.
        if (listHeaderPressed && (float) y < listHeaderHeight * uiScale)
        {
            eventCode = WidgetEventCode::openValueList;
            sendChangeMessage();
        }

        dragging = listHeaderPressed = false;
        return;
    }

    // Every non-list release, toggles and unknown types included, schedules one gesture end.
    dragging = listHeaderPressed = false;
    // A release within the period restarts it, so one gesture end follows the last release.
    startTimer (WidgetTiming::gestureEndDelayMs);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void ValueControl::wheelMoved (float deltaY)
{
    int n = 0;

    // Stepping up from the initial -1 gives 0. At or above the maximum, a step up stays at the
    // maximum.
    if (deltaY > 0.0f)
        n = value < maximum ? value + 1 : maximum;
    else if (deltaY < 0.0f)
        n = juce::jmin (value - 1, maximum);
    else
        return;

    n = juce::jmax (n, minimum);
    proposedValue = n;

    if (n != value)
    {
        eventCode = WidgetEventCode::wheelStep;
        // Delivered now, so the listener commits the step before the next one: wheel events that
        // arrive together would otherwise propose the same value and lose steps.
        sendSynchronousChangeMessage();
    }
}

void ValueControl::timerCallback()
{
    // Stopping first makes the timer one-shot: one gesture end per burst of releases.
    stopTimer();
    eventCode = WidgetEventCode::gestureEnd;
    sendChangeMessage();
}

void ValueControl::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y, isContextClick (e.mods));
}

void ValueControl::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x, e.y);
}

void ValueControl::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.x, e.y, isContextClick (e.mods));
}

void ValueControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    wheelMoved (wheel.deltaY);
}

// Loads only the pictures its type paints; a toggle, slider or drag-only control loads none.
void ValueControl::loadImagesForType()
{
    switch (type)
    {
        case ControlType::list:
            valueBoxImage = loadWidgetArt (ArtCatalogue::listValueBox);
            arrowImage = loadWidgetArt (ArtCatalogue::listArrow);
            frameImage = loadWidgetArt (ArtCatalogue::listFrame);
            break;

        case ControlType::check:
        case ControlType::switchButton:
            switchImage = loadWidgetArt (ArtCatalogue::switchStates);
            break;

        case ControlType::knob:
            knobStripImage = loadWidgetArt (ArtCatalogue::knobStrip);
            break;

        default:
            break;
    }
}

void ValueControl::loadAllImages()
{
    // Loads every picture whatever the type, so a later change of `type` still finds its art.
    valueBoxImage = loadWidgetArt (ArtCatalogue::listValueBox);
    arrowImage = loadWidgetArt (ArtCatalogue::listArrow);
    frameImage = loadWidgetArt (ArtCatalogue::listFrame);
    switchImage = loadWidgetArt (ArtCatalogue::switchStates);
    knobStripImage = loadWidgetArt (ArtCatalogue::knobStrip);
}

int ValueControl::scaled (float designPixels) const
{
    // Truncates toward zero: 25 design pixels at a scale of 1.25 is 31 component pixels.
    return (int) (designPixels * uiScale);
}

void ValueControl::paint (juce::Graphics& g)
{
    // Without the fill, anything the art does not cover shows what lies behind the control.
    if (fillBackground)
        g.fillAll (backgroundColour);

    // Pictures are drawn at full opacity whatever colour the fill left behind.
    g.setOpacity (1.0f);

    switch (type)
    {
        case ControlType::list:
            paintList (g);
            break;

        case ControlType::check:
            // The check's picture sits at the left edge, and its caption starts at 36 design
            // pixels.
            paintTwoState (g, 0);
            g.setColour (valueCaptionColour);
            g.setFont (arialFont (12.0f * uiScale));
            g.drawText (caption, juce::Rectangle<int> (scaled (36.0f), 0, scaled ((float) designWidth), scaled ((float) designHeight)),
                        juce::Justification::left, false);
            break;

        case ControlType::switchButton:
            // Centres the switch cell across the design width, under the caption band that starts
            // at 10 design pixels.
            paintTwoState (g, (designWidth - ArtCatalogue::switchCellWidth) / 2);
            g.setColour (valueCaptionColour);
            g.setFont (arialFont (12.0f * uiScale));
            g.drawText (caption, juce::Rectangle<int> (0, scaled (10.0f), scaled ((float) designWidth), scaled (30.0f)),
                        juce::Justification::centred, false);
            break;

        case ControlType::knob:
            paintKnob (g);
            break;

        default:
            break;
    }
}

void ValueControl::paintList (juce::Graphics& g)
{
    const auto w = (float) designWidth;
    const auto& box = ArtCatalogue::listValueBox;
    const auto& arrow = ArtCatalogue::listArrow;

    // The value box is drawn at its own size from the origin, and the arrow is right-aligned to
    // the design width.
    g.drawImage (valueBoxImage, 0, 0, scaled ((float) box.width), scaled ((float) box.height), 0, 0, box.width, box.height);
    g.drawImage (arrowImage, scaled (w - (float) arrow.width), 0, scaled ((float) arrow.width), scaled ((float) arrow.height),
                 0, 0, arrow.width, arrow.height);
    // The frame's left part is stretched over the whole control.
    g.drawImage (frameImage, 0, 0, scaled (w), scaled (listHeaderHeight),
                 0, 0, ArtCatalogue::listFrameUsedWidth, ArtCatalogue::listFrame.height);

    g.setFont (arialFont (12.0f * uiScale));
    g.setColour (valueTextColour);
    // Starts 4 design pixels in, so centred text sits slightly right of the control's centre.
    g.drawText (valueText, juce::Rectangle<int> (scaled (4.0f), 0, scaled (w), scaled (20.0f)), juce::Justification::centred, false);

    g.setColour (valueCaptionColour);
    // A caption wider than the control ("Mod Wheel Destination") is narrowed a little, not cut.
    g.drawFittedText (caption, juce::Rectangle<int> (0, scaled (10.0f), scaled (w), scaled ((float) designHeight)),
                      juce::Justification::centred, 1, listCaptionMinimumScale);
}

void ValueControl::paintTwoState (juce::Graphics& g, int imageX)
{
    const auto cell = ArtCatalogue::switchCellWidth;
    const auto height = ArtCatalogue::switchStates.height;
    const auto x = scaled ((float) imageX);

    // Only 0 and 1 have pictures; any other value leaves the cell undrawn.
    if (value == 1)
    {
        // The on state is taken from the strip at switchOnX, and the off state from column 0.
        g.drawImage (switchImage, x, 0, scaled ((float) cell), scaled ((float) height), ArtCatalogue::switchOnX, 0, cell, height);
        g.setColour (onStateVeil);
        // The veil is an ellipse over the cell's bounds at the current scale.
        g.fillEllipse ((float) x, 0.0f, (float) cell * uiScale, (float) height * uiScale);
        g.setOpacity (1.0f);
    }
    else if (value == 0)
    {
        g.drawImage (switchImage, x, 0, scaled ((float) cell), scaled ((float) height), 0, 0, cell, height);
    }
}

void ValueControl::paintKnob (juce::Graphics& g)
{
    const auto size = ArtCatalogue::knobFrameSize;
    // The frame's source column is its index times the strip's stride; the frame is drawn 50
    // design pixels square, 15 left of the centre.
    g.drawImage (knobStripImage, scaled ((float) (designWidth / 2 - knobLeftOfCentre)), 0, scaled ((float) knobDrawSize),
                 scaled ((float) knobDrawSize), ArtCatalogue::knobFrameStride * knobFrame, 0, size, size);

    const auto w = scaled ((float) designWidth);
    const auto h = scaled ((float) designHeight);

    g.setColour (valueCaptionColour);
    g.setFont (arialFont (11.0f * uiScale));
    // Both texts are centred in rectangles of the full height moved down by 10 and 22 design
    // pixels, so the caption sits below the value.
    g.drawText (valueText, juce::Rectangle<int> (0, scaled (10.0f), w, h), juce::Justification::centred, false);
    g.setFont (arialFont (12.0f * uiScale));
    g.drawText (caption, juce::Rectangle<int> (0, scaled (22.0f), w, h), juce::Justification::centred, false);
}
