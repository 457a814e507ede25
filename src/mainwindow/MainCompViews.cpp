// The editor and sequencer views, the sequencer panel's one-track view and the enlarged view of an
// editor section.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"
#include "model/ModelConstants.h"

namespace
{
/** Where the editor panel waits, hidden, while one sequencer track is shown large. */
constexpr int editorAsideX = -2000;
} // namespace

// Accepts only the editor and sequencer views; any other value leaves the view unchanged.
void MainComp::showView (int newView)
{
    if (newView != ViewCommand::programEditor && newView != ViewCommand::sequencer)
        return;

    // Going to the editor ends the sequencer's one-track view first.
    if (newView == ViewCommand::programEditor && seqPanel->singleTrackView)
        seqPanel->showSequencerView();

    view = newView;
    layoutPanels();
}

void MainComp::showSingleSequencerTrack (int track)
{
    // Track numbers out of range do nothing.
    if (! juce::isPositiveAndBelow (track, kervex::model::sequencerTracks))
        return;

    // The large track takes the place of the editor thumbnail.
    editorPanel->setTopLeftPosition (editorAsideX, MainWindowLayout::titleStripHeight);
    editorPanel->setVisible (false);

    seqPanel->selectedTrack = track;
    seqPanel->singleTrackView = true;
    // Places the one-track view, then lays out the side controls at the current UI scale.
    seqPanel->placeSingleTrackView();
    seqPanel->layoutWithSideControls (owner.midiState.uiScale);
    seqPanel->repaint();
}

// Shows one editor section large. It hides the view and whatever the last section showed, places
// the new section's controls, envelope or split strip, copies the editor's values, then shows the
// view in front.
void MainComp::openEnlargedSection (int section)
{
    auto& view = *flashPanel;
    if (! juce::isPositiveAndBelow (section, view.sectionCount))
        return;

    const float scale = view.uiScale;
    view.setVisible (false);
    view.currentSection = section;
    // Centres the scaled section across the component. For example, a width of 1148 and a section
    // 400 wide at scale 1.5 give (1148 - 600) / 2 = 274. The offset goes negative when the scaled
    // section is wider than the component.
    view.offsetX = (int) (((float) getWidth() - (float) view.sectionWidth[section] * scale) * 0.5f);
    view.offsetY = FlashPanelLayout::boxTop;

    // Hides the previous section's controls by the index list kept from the last opening.
    for (const int i : view.shownControls)
        view.controls.getUnchecked (i)->setVisible (false);
    for (auto* envelope : { view.filterEnvelope.get(), view.ampEnvelope.get(), view.envelope3.get() })
        envelope->setVisible (false);
    view.splitStrip->setVisible (false);
    view.shownControls.clear();

    // Controls are picked by their `section` field, and their design positions are scaled and
    // shifted by the offsets.
    for (int i = 0; i < view.controls.size(); ++i)
    {
        auto* control = view.controls.getUnchecked (i);
        if (control->section != section)
            continue;

        view.shownControls.add (i);
        control->setTopLeftPosition ((int) ((float) view.offsetX + control->designBounds.getX() * scale),
                                     (int) ((float) view.offsetY + control->designBounds.getY() * scale));
        control->setVisible (true);
    }

    // The envelope is chosen by the section's distance from the filter section; a null result
    // means this section has no envelope.
    if (auto* envelope = view.envelopeOfKind (section - EditorPanelLayout::filterSection))
    {
        envelope->uiScale = scale;
        // Every envelope is sized from the filter envelope's design bounds.
        envelope->setBounds ((int) ((float) view.offsetX + (float) FlashPanelLayout::envelopeX * scale),
                             (int) ((float) view.offsetY + (float) FlashPanelLayout::envelopeY * scale),
                             (int) (EditorPanelLayout::filterEnvelopeBounds.width * scale),
                             (int) (EditorPanelLayout::filterEnvelopeBounds.height * scale));
        envelope->updatePath();
        envelope->setVisible (true);
    }

    if (section == EditorPanelLayout::splitSection)
    {
        auto& strip = *view.splitStrip;
        // A layer offset of 0 shades above and any other offset shades below, matching what
        // `selectLayer` sets for A and B.
        strip.side = owner.midiState.layerOffset != 0 ? ZoneSide::shadeBelow : ZoneSide::shadeAbove;
        // The strip gets its own extra scale on top of the view's.
        strip.uiScale = scale * FlashPanelLayout::splitStripScale;
        strip.setBounds ((int) ((float) view.offsetX + (float) FlashPanelLayout::splitStripX * scale),
                         (int) ((float) view.offsetY + (float) FlashPanelLayout::splitStripY * scale),
                         (int) (EditorPanelLayout::splitStripBounds.width * strip.uiScale),
                         (int) (EditorPanelLayout::splitStripBounds.height * strip.uiScale));
        strip.setVisible (true);
    }

    // Editor and view controls are matched by index, so both lists must hold the same controls in
    // the same order.
    for (int i = 0; i < editorPanel->controls.size(); ++i)
    {
        const auto* source = editorPanel->controls.getUnchecked (i);
        if (source->section != section)
            continue;

        auto* control = view.controls.getUnchecked (i);
        // Each control of the section is reset to -1, and only the shown ones then take the
        // editor's value.
        control->value = -1;
        if (view.shownControls.contains (i))
            view.showControlValue (control, source->value);
    }

    // From below the title strip to the keyboard, in front of the editor (which may itself be
    // always on top since the sequencer view).
    const auto top = MainWindowLayout::titleStripHeight;
    // The view spans the scaled design width, from the title strip down to the keyboard's top.
    view.setBounds (0, top, (int) (owner.midiState.uiScale * (float) MainWindowLayout::designWidth), keyboard->getY() - top);
    view.setAlwaysOnTop (false);
    view.setAlwaysOnTop (true);
    view.setVisible (true);
}

void MainComp::closeEnlargedSection()
{
    // Only hides the view; its controls and current section stay as they are until the next
    // opening.
    flashPanel->setVisible (false);
}
