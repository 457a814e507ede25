#include "MainComp.h"

#include "engine/EngineConstants.h"
#include "engine/KervexAudioProcessor.h"

MainComp::MainComp (KervexAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), owner (processorToUse)
{
    setOpaque (false);
    auto& link = owner.midiState;

    link.transfer.active = false;
    link.transfer.storeIntoBank = false;
    link.requestGlobalDump();
    link.sendGlobalNrpn (kervex::link::modeGlobalNrpn, kervex::link::editorModeGlobalValue);

    constructed = true;
}

MainComp::~MainComp()
{
    owner.midiState.removeListener (this);
    cancelPendingUpdate();
}

void MainComp::layoutPanels()
{
    owner.midiState.uiScale = (float) getWidth() / (float) kervex::editor::wideWidth;
}

void MainComp::resized()
{
    if (! constructed)
        return;

    layoutPanels();

    auto& settings = owner.midiState.settingsBlock;
    const auto bounds = getBounds();
    settings.writeInt32 (PluginSettingsBlock::windowXPosition, bounds.getX());
    settings.writeInt32 (PluginSettingsBlock::windowYPosition, bounds.getY());
    settings.writeInt32 (PluginSettingsBlock::windowWidthPosition, bounds.getWidth());
    settings.writeInt32 (PluginSettingsBlock::windowHeightPosition, bounds.getHeight());
}

void MainComp::midiCntrStateChanged (MidiCntrState&)
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    for (const auto event : owner.midiState.takeStateEvents())
        handleStateEvent (event);
}

void MainComp::handleStateEvent (StateEvent event)
{
    switch (stateEvent::typeOf (event))
    {
        case (juce::uint64) StateEventType::transferFinished:
            owner.midiState.transfer.active = false;
            owner.midiState.transfer.storeIntoBank = false;
            break;

        default:
            break;
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster*) {}
