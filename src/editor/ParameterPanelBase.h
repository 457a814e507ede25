#pragma once

#include "editor/EditorControlTable.h"
#include "editor/EditorPanelLayout.h"
#include "widgets/Envel.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorBut.h"
#include "widgets/QorCont.h"
#include "widgets/QorLabel.h"
#include "widgets/ZoneKeyClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class KervexAudioProcessor;

/** What the parameter editor and its enlarged section view share: the 117 value controls of the
    control table, the three envelope editors, the split strip, the buttons, the layer label, the
    LCD, the eleven section boxes and the way every edit reaches the host.

    An edit commits its value on the control at once and is posted, as a gesture begin, a
    normalised value and a gesture end, into the MIDI link's three parameter-change queues; the
    processor drains them into the host and its parameter setter. Begin, value and end of one edit
    always name the same host index (`hostIndexOf`), so the host sees each value inside its gesture.

    Threads: message thread only (construction, mouse, change callbacks, calls from the main
    window). The queues guard themselves; `MidiCntrState::layerOffset` is written on this thread
    by the main window's layer selection and read at every post. */
class ParameterPanelBase : public juce::Component,
                           public juce::ChangeListener,
                           public juce::ChangeBroadcaster
{
public:
    ~ParameterPanelBase() override;

    /** Controls 0 to 106 and 111 to 116, the envelope editors and the split strip's click. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Acts on the control's event code: gestures, value steps, value lists, context requests. */
    void handleControlChange (QorCont* control);
    /** Acts on the envelope editor's event code: its drags become drag changes of its four
        controls, its gestures are posted for their host indices. */
    void handleEnvelopeChange (Envel* envelope);
    /** Commits a value with its text on one of this panel's controls and mirrors it to the
        envelope editor or the split strip that shows the same parameter. */
    void showControlValue (QorCont* control, int value);

    /** The host index that an edit of record position `paramIndex` is posted for, in the shown
        layer. The split point and the key mode never take the layer offset. */
    int hostIndexOf (int paramIndex) const;

    /** The envelope editor of an EnvelopeKind, or nullptr. */
    Envel* envelopeOfKind (int kind) const noexcept;

    KervexAudioProcessor* processor;
    float uiScale = 1.0f;

    std::unique_ptr<Envel> filterEnvelope;
    std::unique_ptr<Envel> ampEnvelope;
    std::unique_ptr<Envel> envelope3;
    std::unique_ptr<ZoneKeyClass> splitStrip;
    std::unique_ptr<QorBut> assignButton;
    std::unique_ptr<QorBut> sequencerButton;
    std::array<std::unique_ptr<QorBut>, EditorPanelLayout::numLayerButtons> layerButtons;
    std::unique_ptr<QorLabel> layerLabel;
    std::unique_ptr<LCD_Comp> lcd;

    juce::Image logoImage;
    juce::Image badgeImage;

    juce::Array<int> sectionX, sectionY, sectionWidth, sectionHeight;
    juce::StringArray sectionTitles;
    int sectionCount = 0;

    /** 100 + the section whose enlarged view the panel asks for; written before each of the
        panel's change messages. */
    int requestCode = 0;

    /** Control i edits record position i. Declared after every other member that owns
        something, so the controls are deleted first (from the last down), then the other
        children, the last made first. */
    juce::OwnedArray<QorCont> controls;

protected:
    /** Decodes the pictures; the derived constructor then builds its controls and calls
        `addChildrenAndSections`. `answersContextRequests` false makes context clicks on controls
        and envelope editors do nothing. */
    ParameterPanelBase (KervexAudioProcessor& owner, bool answersContextRequests);

    /** Creates the 117 controls as hidden children and configures each from its table row. */
    void createControls();
    /** Every control gets the section boxes' fill as its opaque background. */
    void fillControlBackgrounds();

    /** Envelope editors, split strip, buttons, label, LCD, the listener registrations, the section
        boxes and titles and the controls' section numbers. */
    void addChildrenAndSections();

    /** Stores the request for a section and sends the panel's change message. */
    void requestSection (int section);

private:
    void handleSplitStripClick();

    const bool contextRequestsAnswered;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPanelBase)
};
