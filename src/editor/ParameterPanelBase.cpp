/*
 * Implements the shared panel: it creates the 117 controls from the control table, the envelope
 * editors, split strip, buttons, label and LCD, and records the section boxes, leaving scale and
 * placement to the derived panel. Every control, each envelope editor and the split strip report
 * to changeListenerCallback, which routes each to its handler. Envelope drags and split-strip
 * choices become change messages of the matching controls, so all edits take the one path through
 * ControlEdits::handleValueEvent. showControlValue mirrors a committed value back into the
 * envelope editor or the split strip, and requestSection asks the panel's own listener for an
 * enlarged section.
 */
#include "ParameterPanelBase.h"

#include "editor/ControlEdits.h"
#include "engine/KervexAudioProcessor.h"
#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

using namespace EditorPanelLayout;

namespace
{
// The range is inclusive; changeListenerCallback drops changes from these controls.
bool isSequenceDestination (int index) noexcept
{
    return index >= EditorControlTable::firstSequenceDestination && index <= EditorControlTable::lastSequenceDestination;
}

std::unique_ptr<Envel> makeEnvelope (int kind)
{
    auto envelope = std::make_unique<Envel>();
    envelope->kind = kind;
    return envelope;
}

void place (juce::Component& child, Box bounds)
{
    child.setBounds (bounds.x, bounds.y, bounds.width, bounds.height);
}
} // namespace

ParameterPanelBase::ParameterPanelBase (KervexAudioProcessor& owner, bool answersContextRequests)
    : processor (&owner), contextRequestsAnswered (answersContextRequests)
{
    // Opaque by default; the enlarged view overrides this.
    setOpaque (true);
    logoImage = loadWidgetArt (ArtCatalogue::editorLogo);
    badgeImage = loadWidgetArt (ArtCatalogue::editorBadge);
}

ParameterPanelBase::~ParameterPanelBase() = default;

void ParameterPanelBase::createControls()
{
    // All controls are added, hidden, before any is configured, so control i is controls[i] when
    // its row is applied.
    for (int i = 0; i < EditorControlTable::numControls; ++i)
    {
        auto* control = controls.add (new QorCont());
        addChildComponent (*control);
    }

    for (int i = 0; i < EditorControlTable::numControls; ++i)
        EditorControlTable::configure (*controls.getUnchecked (i), i);
}

void ParameterPanelBase::fillControlBackgrounds()
{
    for (auto* control : controls)
    {
        control->fillBackground = true;
        control->setOpaque (true);
        control->backgroundColour = EditorControlTable::sectionFillColour;
    }
}

void ParameterPanelBase::addChildrenAndSections()
{
    filterEnvelope = makeEnvelope (EnvelopeKind::filter);
    ampEnvelope = makeEnvelope (EnvelopeKind::amplifier);
    envelope3 = makeEnvelope (EnvelopeKind::envelope3);
    place (*filterEnvelope, filterEnvelopeBounds);
    place (*ampEnvelope, ampEnvelopeBounds);
    place (*envelope3, envelope3Bounds);

    for (auto* envelope : { filterEnvelope.get(), ampEnvelope.get(), envelope3.get() })
        addAndMakeVisible (*envelope);

    splitStrip = std::make_unique<ZoneKeyClass>();
    place (*splitStrip, splitStripBounds);
    addAndMakeVisible (*splitStrip);

    assignButton = std::make_unique<QorBut> (assignCaption, enterAssignModeId, ButtonStyle::plain);
    sequencerButton = std::make_unique<QorBut> (sequencerCaption, sequencerViewId, ButtonStyle::plain);
    for (int k = 0; k < numLayerButtons; ++k)
        layerButtons[(size_t) k] = std::make_unique<QorBut> (layerButtonCaptions[k], firstLayerButtonId + k, ButtonStyle::plain);

    // Hidden buttons are still children, so showing one later needs no re-adding; configure
    // receives design pixels.
    const auto configureButton = [this] (QorBut& button, Box bounds, bool visible)
    {
        if (visible)
            addAndMakeVisible (button);
        else
            addChildComponent (button);

        button.configure (bounds.x, bounds.y, bounds.width, bounds.height, true);
    };

    configureButton (*assignButton, assignButtonBounds, true);
    configureButton (*sequencerButton, sequencerButtonBounds, true);
    for (int k = 0; k < numLayerButtons; ++k)
    {
        auto bounds = firstLayerButtonBounds;
        bounds.x += k * layerButtonStride;
        // Voices 3 and 4 exist in combo mode only; the main window shows them there.
        configureButton (*layerButtons[(size_t) k], bounds, k < 2);
    }

    layerLabel = std::make_unique<QorLabel>();
    layerLabel->text = "A";
    layerLabel->typeface = fontName;
    layerLabel->fontHeight = layerLabelFontHeight;
    layerLabel->fontStyle = juce::Font::bold;
    layerLabel->textColour = juce::Colour (layerLabelColour);
    layerLabel->justification = juce::Justification::centred;
    addAndMakeVisible (*layerLabel);
    place (*layerLabel, layerLabelBounds);

    lcd = std::make_unique<LCD_Comp>();
    addAndMakeVisible (*lcd);
    lcd->setTopLeftPosition (lcdBounds.x, lcdBounds.y);

    // The listeners are registered only after every child exists, and all of them report to
    // changeListenerCallback.
    for (auto* control : controls)
        control->addChangeListener (this);
    for (auto* envelope : { filterEnvelope.get(), ampEnvelope.get(), envelope3.get() })
        envelope->addChangeListener (this);
    splitStrip->addChangeListener (this);

    // The per-section arrays are copies of the layout table, so a derived panel can resize or
    // retitle sections without touching it; sectionCount becomes 11.
    for (const auto& section : sections)
    {
        sectionX.add (section.box.x);
        sectionY.add (section.box.y);
        sectionWidth.add (section.box.width);
        sectionHeight.add (section.box.height);
        sectionTitles.add (section.title);
    }
    sectionCount = sectionTitles.size();

    const auto& rows = EditorControlTable::rows();
    // Each control's section comes from its table row; a negative section belongs to no box and
    // never asks for one.
    for (int i = 0; i < controls.size(); ++i)
        controls.getUnchecked (i)->section = rows[(size_t) i].section;
}

// Edits ---------------------------------------------------------------------------------------

int ParameterPanelBase::hostIndexOf (int paramIndex) const
{
    return ControlEdits::hostIndexOf (processor->midiState, paramIndex);
}

void ParameterPanelBase::handleControlChange (QorCont* control)
{
    const auto show = [this] (QorCont& shown, int value) { showControlValue (&shown, value); };
    // When handleValueEvent returns true nothing more is done; otherwise only a context request,
    // on a panel that answers them and from a control in a section, asks for that section's view.
    if (ControlEdits::handleValueEvent (processor->midiState, *control, show))
        return;

    if (control->eventCode == WidgetEventCode::contextRequest && contextRequestsAnswered && control->section >= 0)
        requestSection (control->section);
}

Envel* ParameterPanelBase::envelopeOfKind (int kind) const noexcept
{
    switch (kind)
    {
        case EnvelopeKind::filter:    return filterEnvelope.get();
        case EnvelopeKind::amplifier: return ampEnvelope.get();
        case EnvelopeKind::envelope3: return envelope3.get();
        default:                      return nullptr;
    }
}

namespace
{
int firstEnvelopeControl (int kind) noexcept
{
    switch (kind)
    {
        case EnvelopeKind::filter:    return EditorControlTable::filterEnvelopeAttack;
        case EnvelopeKind::amplifier: return EditorControlTable::ampEnvelopeAttack;
        case EnvelopeKind::envelope3: return EditorControlTable::envelope3Attack;
        default:                      return -1;
    }
}
} // namespace

void ParameterPanelBase::handleEnvelopeChange (Envel* envelope)
{
    // An editor of unknown kind is ignored entirely, including its gestures.
    const int first = firstEnvelopeControl (envelope->kind);
    if (first < 0)
        return;

    switch (envelope->eventCode)
    {
        case WidgetEventCode::valueDragged:
        {
            // The order attack, decay, sustain, release must match the four consecutive controls
            // starting at first.
            const float values[] = { envelope->attack, envelope->decay, envelope->sustain, envelope->release };

            for (int k = 0; k < EditorControlTable::controlsPerEnvelope; ++k)
            {
                auto* control = controls.getUnchecked (first + k);
                // The value is truncated, then clamped to the control's range: 57.9 on a 0 to 127
                // control gives 57, and 140 gives 127.
                const int v = juce::jmax (control->minimum, juce::jmin ((int) values[k], control->maximum));
                control->proposedValue = v;

                // Unchanged values send nothing. A changed one is fired as a drag of that control,
                // so once JUCE delivers the asynchronous message it reaches handleControlChange
                // through changeListenerCallback, like a drag on the control itself.
                if (v != control->value)
                {
                    control->eventCode = WidgetEventCode::valueDragged;
                    control->sendChangeMessage();
                }
            }
            break;
        }

        // The gesture of each of the four parameters is posted for the same host index as its
        // values, so in every layer the host sees the values inside their gestures.
        case WidgetEventCode::gestureBegin:
            for (int k = 0; k < EditorControlTable::controlsPerEnvelope; ++k)
                ControlEdits::postBegin (processor->midiState, hostIndexOf (controls.getUnchecked (first + k)->paramIndex));
            break;

        case WidgetEventCode::gestureEnd:
            for (int k = 0; k < EditorControlTable::controlsPerEnvelope; ++k)
                ControlEdits::postEnd (processor->midiState, hostIndexOf (controls.getUnchecked (first + k)->paramIndex));
            break;

        case WidgetEventCode::contextRequest:
            // The section is filterSection offset by the envelope's kind.
            if (contextRequestsAnswered)
                requestSection (filterSection + envelope->kind);
            break;

        default:
            break;
    }
}

void ParameterPanelBase::handleSplitStripClick()
{
    showNoteMenu (*this, [this] (int note)
    {
        // A negative note means no note was chosen and changes nothing.
        if (note < 0)
            return;

        auto* split = controls.getUnchecked (EditorControlTable::splitPoint);
        // Clamped to the control's range and to highestSplitNote: a chosen 127 becomes 120 when
        // the control's maximum is at least 120.
        const int v = juce::jmax (split->minimum, juce::jmin (note, highestSplitNote, split->maximum));
        split->proposedValue = v;

        // A note equal to the current split point sends nothing; otherwise the split point control
        // is fired as a drag and takes the normal edit path.
        if (v == split->value)
            return;

        split->eventCode = WidgetEventCode::valueDragged;
        split->sendChangeMessage();
    });
}

void ParameterPanelBase::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Controls are searched first, by identity; a match in the sequence-destination range returns
    // without handling, so those controls' changes are never acted on here.
    for (int i = 0; i < controls.size(); ++i)
    {
        if (source == controls.getUnchecked (i))
        {
            if (! isSequenceDestination (i))
                handleControlChange (controls.getUnchecked (i));
            return;
        }
    }

    for (auto* envelope : { filterEnvelope.get(), ampEnvelope.get(), envelope3.get() })
    {
        if (source == envelope)
        {
            handleEnvelopeChange (envelope);
            return;
        }
    }

    if (source == splitStrip.get() && splitStrip->eventCode == WidgetEventCode::splitStripClicked)
        handleSplitStripClick();
}

void ParameterPanelBase::showControlValue (QorCont* control, int value)
{
    // The value is committed with its formatted text before any mirroring.
    control->setValue (value, parameterValueText (control->formatId, value));

    const int index = control->paramIndex;

    for (const int kind : { EnvelopeKind::filter, EnvelopeKind::amplifier, EnvelopeKind::envelope3 })
    {
        const int first = firstEnvelopeControl (kind);
        // paramIndex must lie in [first, first + controlsPerEnvelope); for example, first + 2
        // writes sustain. The matching envelope handles it and returns, so an envelope parameter
        // is never checked against the split point.
        if (index < first || index >= first + EditorControlTable::controlsPerEnvelope)
            continue;

        auto* envelope = envelopeOfKind (kind);
        float* targets[] = { &envelope->attack, &envelope->decay, &envelope->sustain, &envelope->release };
        *targets[index - first] = (float) value;
        envelope->updatePath();

        // Editors not set to repaint on change are only flagged repaintPending for a later
        // repaint.
        if (envelope->repaintOnChange)
            envelope->repaint();
        else
            envelope->repaintPending = true;
        return;
    }

    if (index == EditorControlTable::splitPoint)
        splitStrip->setSplitNote (value);
}

void ParameterPanelBase::requestSection (int section)
{
    // For example, section 9 gives 109. The change message is delivered asynchronously, so the
    // listener reads whatever requestCode holds then, and a second request before delivery
    // replaces the first.
    requestCode = sectionRequestBase + section;
    sendChangeMessage();
}
