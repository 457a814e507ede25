// The Tetra mode and the shown layer: what the mode buttons, the layer buttons and the parameter
// editor show for them.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowLayout.h"
#include "model/ModelConstants.h"

using namespace kervex::model;

namespace
{
/** Marks a mode button on or off: a mode button (style 135) by its inner button's colour, any other
    by its state. */
void markModeButton (QorBut* button, bool on)
{
    if (button == nullptr)
        return;

    if (button->style == ButtonStyle::modeButton && button->innerButton != nullptr)
    {
        using namespace MainWindowLayout;
        button->innerButton->setColour (juce::TextButton::buttonColourId, juce::Colour (on ? modeButtonOnColour : modeButtonOffColour));
        return;
    }

    if (button->state != on)
    {
        button->state = on;
        button->repaint();
    }
}

/** Layers in use: two (A and B) in program mode without multi mode, four otherwise. */
constexpr int twoLayers = 2;
constexpr int fourLayers = 4;
} // namespace

void MainComp::applyMode (int mode, bool send)
{
    using namespace MainWindowLayout;
    auto& link = owner.midiState;
    const bool multi = link.multiMode;
    int layersInUse = twoLayers;

    const auto caption = [this] (int k, const juce::String& text)
    {
        auto& button = *editorPanel->layerButtons[(size_t) k];
        button.text = text;
        button.repaint();
    };
    const auto channelCaptions = [&]
    {
        for (int k = 0; k < fourLayers; ++k)
            caption (k, layerChannelPrefix + juce::String (link.baseChannel + k));
    };

    if (mode == tetraProgramMode || mode == tetraComboMode)
    {
        const bool combo = mode == tetraComboMode;
        link.mode = mode;
        link.layerOffset = combo ? voiceOffsets[0] : 0;
        link.stateMayHaveChanged();

        if (multi)
        {
            channelCaptions();
            layersInUse = fourLayers;
        }
        else if (combo)
        {
            for (int k = 0; k < fourLayers; ++k)
                caption (k, "Voice " + juce::String (k + 1));
            layersInUse = fourLayers;
        }
        else
        {
            for (int k = 0; k < twoLayers; ++k)
                caption (k, EditorPanelLayout::layerButtonCaptions[k]);
        }

        markModeButton (titleBar->buttonWithId (TitleCommand::program), ! combo);
        markModeButton (titleBar->buttonWithId (TitleCommand::combo), combo);

        if (send)
        {
            link.sendGlobalNrpn (kervex::link::modeGlobalNrpn, combo ? 1 : 0);
            link.sendGlobalNrpn (kervex::link::multiModeGlobalNrpn, multi ? 1 : 0);
        }
    }

    markModeButton (titleBar->buttonWithId (TitleCommand::multi), multi);
    shownMode = link.mode;
    shownMultiMode = multi;

    const bool four = layersInUse == fourLayers;
    for (int k = twoLayers; k < fourLayers; ++k)
        editorPanel->layerButtons[(size_t) k]->setVisible (four);

    // The split point and the key mode have no layers: they are shown with two layers only.
    editorPanel->splitStrip->setVisible (! four);
    for (const int index : { EditorControlTable::splitPoint, EditorControlTable::keyMode })
        editorPanel->controls.getUnchecked (index)->setVisible (! four);

    selectLayer (0);
}

void MainComp::selectLayer (int n)
{
    auto& link = owner.midiState;
    link.currentLayer = n;

    const bool programMode = link.mode == tetraProgramMode;
    const bool comboMode = link.mode == tetraComboMode;
    const bool multi = link.multiMode;

    if (juce::isPositiveAndBelow (n, layerBlockCount) && (programMode || comboMode))
    {
        juce::String label;

        if (programMode && ! multi)
        {
            // Program mode has layers A and B only.
            if (n < twoLayers)
            {
                link.layerOffset = n * layerBOffset;
                label = n == 0 ? "A" : "B";
                editorPanel->splitStrip->side = n == 0 ? ZoneSide::shadeAbove : ZoneSide::shadeBelow;
                editorPanel->splitStrip->repaint();
            }
        }
        else
        {
            link.layerOffset = voiceOffsets[n];
            label = multi ? "Ch-" + juce::String (link.baseChannel + n) : "V-" + juce::String (n + 1);
        }

        if (label.isNotEmpty())
        {
            editorPanel->layerLabel->text = label;
            editorPanel->layerLabel->repaint();
        }
    }

    if (programMode || comboMode)
        refreshAll();
}
