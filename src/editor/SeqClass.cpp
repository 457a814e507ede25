/*
 * Draws one sequencer track and turns mouse input on it into queued parameter edits. Presses,
 * drags, releases and wheel turns go through pressAt, dragTo, releaseAt and wheelMoved, which
 * append aligned (code, index, value) entries to the three pending arrays and send a change
 * message for the owner to drain. The bars change when the owner passes values back through
 * setStepValue or setAllSteps, and a wheel turn also updates its own bar at once. A press opens a
 * host gesture and the timer started on release closes it; until setDesignBounds has run,
 * stepWidth is 0 and every step lookup returns -1.
 */
#include "SeqClass.h"

#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

#include <iterator>

using namespace kervex::model;

namespace
{
constexpr int numSteps = sequencerStepsPerTrack;
constexpr int highestStepValue = sequencerOffStep;

// Design pixels of a track of the four-track view.
/** The top band holds the reset/off labels; a press above this line toggles the step. */
constexpr float topBandHeight = 15.0f;
/** A drag at this y sets the highest dragged value; each pixel lower is one less. */
constexpr float highestDragY = 23.0f;
constexpr float labelHeight = 13.0f;
constexpr float topLabelWidth = 30.0f;
constexpr float topLabelY = 2.0f;
constexpr float barAreaTop = 17.0f;
/** The bars span the height less these pixels (the top band above, a margin below). */
constexpr float barAreaMargin = 30.0f;
constexpr float barBottomMargin = 5.0f;
constexpr float barGap = 2.0f;
constexpr float fontHeight = 11.0f;

// The grid.
constexpr float gridLeft = 3.0f;
constexpr float gridRightMargin = 6.0f;
constexpr float gridTop = 4.0f;
constexpr int coarseGridLines = 6;
constexpr float coarseGridSpacing = 24.0f;
// The enlarged view draws a fine line for d = 12, 15, ... 177, 56 lines in all, each at gridTop +
// d design pixels.
constexpr int fineGridFirst = 12;
constexpr int fineGridLast = 177;
constexpr int fineGridSpacing = 3;
constexpr float stepLineOffset = 2.0f;
constexpr float stepLineTop = 30.0f;
constexpr float stepLineShortening = 36.0f;

/** Below this horizontal scale the value labels are plain blocks without text. */
constexpr float smallestLabelledScale = 0.2f;

const juce::Colour gridColour { 0xff404040 };
const juce::Colour labelOuterOutline { 0xff0d0d0d };
const juce::Colour topLabelInnerOutline { 0xff565656 };
const juce::Colour topLabelShade { 0xff4e4e4e };
const juce::Colour resetTextIdle { 0xff007777 };
const juce::Colour stepStateTextLit { 0xff00ffff };
const juce::Colour valueLabelOutline { 0xff4797ee };
const juce::Colour valueLabelShade { 0xff0000ff };
const juce::Colour valueLabelFill { 0xff133254 };
const juce::Colour barFill { 0x252287a0 };

/** Quarter-tone names within an octave of 24 steps. */
constexpr const char* quarterToneNames[] { "C", "C+", "C#", "C#+", "D", "D+", "D#", "D#+", "E", "E+", "F", "F+",
                                           "F#", "F#+", "G", "G+", "G#", "G#+", "A", "A+", "A#", "A#+", "B", "B+" };

/** A label picture with a dark outer outline and a lit inner one, bevelled by two shade lines. */
void outlineLabel (juce::Graphics& g, int w, int h, juce::Colour inner, juce::Colour shade, int shadeRow)
{
    g.setColour (labelOuterOutline);
    g.drawRect (0, 0, w, h, 1);
    g.setColour (inner);
    g.drawRect (1, 1, w - 2, h - 2, 1);
    g.setColour (shade);
    g.fillRect (2, shadeRow, w - 3, 1);
    g.fillRect (w - 2, 2, 1, h - 3);
}
} // namespace

SeqClass::SeqClass (int trackNumber)
    : track (trackNumber)
{
    backgroundImage = loadWidgetArt (ArtCatalogue::sequencerTrack);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

SeqClass::~SeqClass()
{
    stopTimer();
}

void SeqClass::setDesignBounds (int x, int y, int width, int height)
{
    designBounds = { x, y, width, height };
    scaledBounds = designBounds.toFloat() * uiScale;
    // stepWidth is truncated: a 522-pixel track gives 522 / 16 = 32.6, so 32, and the last 10
    // pixels lie right of every column, where stepIndexFromX returns -1.
    stepWidth = (int) (scaledBounds.getWidth() * (1.0f / (float) numSteps));
    scaleY = scaledBounds.getHeight() / (float) SeqTrack::designHeight;
    scaleX = scaledBounds.getWidth() / (float) SeqTrack::designWidth;
    setBounds ((int) scaledBounds.getX(), (int) scaledBounds.getY(), (int) scaledBounds.getWidth(), (int) scaledBounds.getHeight());
}

int SeqClass::parameterIndex (int entryIndex) const noexcept
{
    // Entry indices already include firstSequencerStepPosition; adding one track's worth of steps
    // per track moves them into this track's block, so track 2's step 3 lands 35 past the first
    // position.
    return entryIndex + sequencerStepsPerTrack * track;
}

int SeqClass::highestValue() const noexcept
{
    return track == 0 ? sequencerOffStep : sequencerResetStep;
}

int SeqClass::stepIndexFromX (int width, int x)
{
    // Both ends are strict, so x on a boundary, x <= 0, x at or past sixteen columns and any x
    // when width is 0 give -1; with width 32, x 40 gives step 1 and x 64 gives -1.
    for (int k = 0; k < numSteps; ++k)
        if (k * width < x && x < (k + 1) * width)
            return k;

    return -1;
}

juce::String SeqClass::stepNoteName (int value)
{
    if (value < 0)
        return kTextOutsideList;

    constexpr int perOctave = (int) std::size (quarterToneNames);
    // Name and octave come from dividing by 24: 61 gives 61 % 24 = 13, F#+, in octave 61 / 24 = 2,
    // so F#+2.
    return quarterToneNames[value % perOctave] + juce::String (value / perOctave);
}

void SeqClass::setStepValue (int step, int value)
{
    if (step < 0 || step >= numSteps)
        return;

    value = juce::jlimit (0, highestStepValue, value);
    auto& shown = stepValues[(std::size_t) step];
    if (value == shown)
        return;

    shown = value;
    repaintStep (step);
}

void SeqClass::setAllSteps (const juce::uint8* block, int size)
{
    for (int step = 0; step < numSteps; ++step)
    {
        const auto byte = block != nullptr && step < size ? (int) block[step] : 0;
        const auto v = juce::jmin (byte, highestStepValue);
        // dragValues takes the loaded value too, so a drag that lands on that value sends nothing.
        dragValues[(std::size_t) step] = v;
        stepValues[(std::size_t) step] = v;
    }

    repaint();
}

bool SeqClass::applyQuantised (int& held, int requested) const
{
    auto v = juce::jlimit (0, highestStepValue, requested);
    // The held value is compared before quantising: with quantize on, a request of 7 while 6 is
    // held still passes, becomes 6 and returns true.
    if (v == held)
        return false;

    if (quantize && (v & 1) != 0)
        --v;

    held = v;
    return true;
}

void SeqClass::setEditValue (int step, int value)
{
    // Only editValues changes; the bar keeps its shown value until the owner passes the new one
    // back, and callers read editValues[step] for the value to send.
    applyQuantised (editValues[(std::size_t) step], value);
}

void SeqClass::setShownValue (int step, int value)
{
    if (applyQuantised (stepValues[(std::size_t) step], value))
        repaintStep (step);
}

void SeqClass::repaintStep (int step)
{
    repaint (step * stepWidth, 0, stepWidth, (int) scaledBounds.getHeight());
}

void SeqClass::queueChange (int code, int step, int value)
{
    pendingCodes.add (code);
    pendingIndices.add (firstSequencerStepPosition + step);
    pendingValues.add (value);
    // JUCE delivers change messages later on the message thread and merges repeats, so several
    // entries can wait for one drain by the owner.
    sendChangeMessage();
}

void SeqClass::queueStepToggle (int step, int value)
{
    const auto index = firstSequencerStepPosition + step;
    // A top-band press queues three entries at one index: the toggled notice, a gesture begin and
    // the new value.
    pendingCodes.addArray ({ WidgetEventCode::toggled, WidgetEventCode::gestureBegin, WidgetEventCode::sequencerStepValue });
    pendingIndices.addArray ({ index, index, index });
    pendingValues.addArray ({ value, 0, value });
    sendChangeMessage();
}

void SeqClass::pressAt (int x, int y)
{
    // A press within the end period of the last release first ends that release's gesture, so
    // the host never keeps it open and sees it end before the new one begins.
    if (isTimerRunning())
        timerCallback();

    // A press that misses every column or lands on a thumbnail leaves gestureStep at -1, so the
    // timer ends nothing, and only a press in the bar area arms a drag.
    dragArmed = false;
    gestureStep = -1;

    if (viewMode == SeqTrack::thumbnailView)
    {
        queueChange (WidgetEventCode::sequencerTrackSelected, 0, 0);
        return;
    }

    const auto s = stepIndexFromX (stepWidth, x);
    currentStep = s;
    if (s < 0)
        return;

    gestureStep = s;
    queueChange (WidgetEventCode::gestureBegin, s, 0);

    // The band line scales with height: at scaleY 1 it is y < 15, on a track with scaleY about
    // 3.37 it is y < 50.5.
    if ((float) y < topBandHeight * scaleY)
    {
        // A value goes to reset, reset to off and off back to the remembered value. Tracks 2 to 4
        // have no off step: their reset goes straight back to the remembered value.
        const auto i = (std::size_t) s;
        const auto v = stepValues[i];
        int next = 0;

        // Example on track 0 with a step at 60: one press saves 60 and sends reset, the next sends
        // off, the next the saved 60; other tracks go from reset straight back to 60. The cycle
        // reads stepValues, so it follows what the owner passed back, not what was last sent.
        if (v == sequencerOffStep)
            next = savedValues[i];
        else if (v == sequencerResetStep)
            next = highestValue() == sequencerOffStep ? sequencerOffStep : savedValues[i];
        else
        {
            savedValues[i] = v;
            next = sequencerResetStep;
        }

        setEditValue (s, next);
        queueStepToggle (s, editValues[i]);
        return;
    }

    // Pen opens a gesture on every step because its drag may write into any column; Sliders opens
    // one on the pressed step.
    if (drawMode == SeqTrack::penMode)
    {
        for (int k = 0; k < numSteps; ++k)
            queueChange (WidgetEventCode::gestureBegin, k, 0);
    }
    else
    {
        queueChange (WidgetEventCode::gestureBegin, s, 0);
    }

    dragArmed = true;
}

void SeqClass::dragTo (int x, int y)
{
    // A track without height has no value scale.
    if (! dragArmed || scaleY <= 0.0f)
        return;

    // y maps to one value per design pixel: at scaleY 1, y 23 gives 125 and y 48 gives 100, while
    // y 10 (138) and y 200 (-52) are limited to 125 and 0.
    const auto v = juce::jlimit (0, SeqTrack::highestDraggedValue,
                                 (int) ((float) SeqTrack::highestDraggedValue - ((float) y / scaleY - highestDragY)));

    // Sliders keeps writing to the pressed step wherever the pointer goes; Pen follows the
    // pointer's column and writes nothing between or outside columns.
    auto s = currentStep;
    if (drawMode == SeqTrack::penMode)
    {
        s = stepIndexFromX (stepWidth, x);
        currentStep = s;
    }

    if (s < 0)
        return;

    const auto i = (std::size_t) s;
    // dragValues holds the unquantised value, so only a move to a new raw value sends, and what is
    // sent is the quantised editValues entry.
    if (v == dragValues[i])
        return;

    dragValues[i] = v;
    setEditValue (s, v);
    queueChange (WidgetEventCode::sequencerStepValue, s, editValues[i]);
}

void SeqClass::releaseAt()
{
    // A release within the period restarts it, so one end follows the last release.
    startTimer (SeqTrack::gestureEndDelayMs);
}

void SeqClass::timerCallback()
{
    // Stopping first makes the callback run once per release, also when pressAt calls it directly.
    stopTimer();

    if (gestureStep < 0)
        return;

    if (drawMode == SeqTrack::penMode)
    {
        for (int k = 0; k < numSteps; ++k)
            queueChange (WidgetEventCode::gestureEnd, k, 0);
    }
    else
    {
        queueChange (WidgetEventCode::gestureEnd, gestureStep, 0);
    }
}

void SeqClass::wheelMoved (int x, float deltaY)
{
    // One wheel event is a whole gesture, begin, at most one value and end, with no timer; with
    // quantize on it steps by 2, so an odd 11 turns up to 13, which applyQuantised makes 12.
    const auto change = quantize ? 2 : 1;
    const auto s = stepIndexFromX (stepWidth, x);
    currentStep = s;
    if (s < 0)
        return;

    queueChange (WidgetEventCode::gestureBegin, s, 0);

    const auto i = (std::size_t) s;
    const auto next = deltaY > 0.0f ? stepValues[i] + change : deltaY < 0.0f ? stepValues[i] - change : stepValues[i];

    // A turn that would leave 0..highestValue() changes nothing, but its begin and end still go
    // out.
    if (next != stepValues[i] && 0 <= next && next <= highestValue())
    {
        setShownValue (s, next);
        queueChange (WidgetEventCode::sequencerStepValue, s, stepValues[i]);
    }

    queueChange (WidgetEventCode::gestureEnd, s, 0);
}

void SeqClass::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void SeqClass::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x, e.y);
}

void SeqClass::mouseUp (const juce::MouseEvent&)
{
    releaseAt();
}

void SeqClass::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    wheelMoved (e.x, wheel.deltaY);
}

void SeqClass::paint (juce::Graphics& g)
{
    const auto sx = scaleX;
    const auto sy = scaleY;
    const auto w = scaledBounds.getWidth();
    const auto h = scaledBounds.getHeight();

    g.setOpacity (1.0f);
    g.drawImage (backgroundImage, 0, 0, (int) w, (int) h, 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());

    g.setColour (gridColour);
    const auto left = gridLeft * sx;
    const auto right = w - gridRightMargin * sx;
    const auto horizontal = [&] (float y)
    {
        if (right - left > 0.0f)
            g.drawHorizontalLine ((int) y, left, right);
    };

    if (viewMode == SeqTrack::enlargedView)
    {
        for (int d = fineGridFirst; d <= fineGridLast; d += fineGridSpacing)
            horizontal ((gridTop + (float) d) * sy);

        const auto top = stepLineTop * sx;
        const auto length = w - stepLineShortening * sx;
        if (length > 0.0f)
            for (int k = 0; k < numSteps; ++k)
                g.drawVerticalLine ((int) ((float) (k * stepWidth + stepWidth / 2) + stepLineOffset * sx), top, top + length);
    }
    else
    {
        for (int k = 1; k <= coarseGridLines; ++k)
            horizontal ((gridTop + coarseGridSpacing * (float) k) * sy);
    }

    for (int k = 0; k < numSteps; ++k)
        paintStep (g, k, w, h);
}

void SeqClass::paintStep (juce::Graphics& g, int step, float w, float h)
{
    const auto sx = scaleX;
    const auto sy = scaleY;
    const auto barW = (int) (w / (float) numSteps - barGap * sx);
    const auto labelH = (int) (labelHeight * sy);
    // unit is pixels per value: at height 155 and scaleY 1 it is (155 - 30) / 125 = 1.
    const auto unit = (h - barAreaMargin * sy) / (float) SeqTrack::highestDraggedValue;
    const auto v = stepValues[(std::size_t) step];
    const auto font = arialFont (fontHeight * sx);

    // The reset/off label above the bar.
    {
        const auto iw = (int) (topLabelWidth * sx);
        const auto ih = (int) (labelHeight * sy);
        if (iw > 0 && ih > 0 && barW > 0 && labelH > 0)
        {
            juce::Image label (juce::Image::ARGB, iw, ih, true);
            {
                juce::Graphics lg (label);
                outlineLabel (lg, iw, ih, topLabelInnerOutline, topLabelShade, ih - 1);
                lg.setFont (font);
                lg.setColour (v >= sequencerResetStep ? stepStateTextLit : resetTextIdle);
                lg.drawText (v == sequencerOffStep ? "OFF" : "RST", 0, 0, iw, ih, juce::Justification::centred, false);
            }
            g.drawImage (label, step * stepWidth + 1, (int) (topLabelY * sy), barW, labelH, 0, 0, iw, ih);
        }
    }

    if (v >= sequencerResetStep)
        return;

    // Example at scale 1 and v 100: top = 17 + (125 - 100) * 1 = 42, the value label covers 42..55
    // and the body runs from 55 down to 150, 95 pixels.
    const auto top = (int) (barAreaTop * sy + (float) (int) ((float) (SeqTrack::highestDraggedValue - v) * unit));
    const auto x = (int) ((float) (step * stepWidth) + sx);

    const auto bodyTop = top + labelH;
    // Low values leave no body: at v 0, bodyTop is 17 + 125 + 13 = 155 and the height -5, so only
    // the value label shows.
    const auto bodyHeight = (int) (h - (float) bodyTop - (float) (int) (barBottomMargin * sy));
    if (barW > 0 && bodyHeight > 0)
    {
        g.setColour (barFill);
        g.fillRect (x, bodyTop, barW, bodyHeight);
        g.setColour (juce::Colours::black);
        g.drawRect (x, bodyTop, barW, bodyHeight, 1);
    }

    if (barW <= 0 || labelH <= 0)
        return;

    juce::Image label (juce::Image::ARGB, barW, labelH, true);
    {
        juce::Graphics lg (label);
        if (sx < smallestLabelledScale)
        {
            lg.fillAll (valueLabelOutline);
        }
        else
        {
            outlineLabel (lg, barW, labelH, valueLabelOutline, valueLabelShade, labelH - 2);
            lg.setColour (valueLabelFill);
            lg.fillRect (2, 2, barW - 4, labelH - 4);
            lg.setColour (juce::Colours::white);
            lg.setFont (font);
            // A track with a pitch destination shows note names, so 48 reads C2; others show the
            // number.
            lg.drawText (showNoteNames ? stepNoteName (v) : juce::String (v), 0, 0, barW, labelH, juce::Justification::centred, false);
        }
    }
    g.drawImageAt (label, x, top);
}
