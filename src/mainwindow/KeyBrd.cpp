/*
 * Builds the keyboard drawer's children from the MIDI link's stored keyboard settings, scales them
 * with setUiScale and moves the drawer with the mouse. The channel selector's messages arrive in
 * changeListenerCallback. A list request opens the channel menu, and both a menu choice and a
 * dragged value go through chooseChannel, which clamps, shows and stores the channel. A press on
 * the bar starts a drag in pressAt, dragTo moves the panel's top within its limits, and
 * releaseDrawer snaps it into place and sends a change message.
 */
#include "KeyBrd.h"

#include "engine/KervexAudioProcessor.h"
#include "mainwindow/MainWindowLayout.h"
#include "model/PopupMenus.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

using namespace KeyboardPanel;

KeyBrd::KeyBrd (KervexAudioProcessor& processor)
    : owner (&processor),
      stripImage (loadWidgetArt (ArtCatalogue::keyboardBar)),
      wheelImage (loadWidgetArt (ArtCatalogue::wheelWell))
{
    auto& link = processor.midiState;
    setOpaque (true);

    velocitySetter = std::make_unique<VelIndClass> (link);
    addChildComponent (*velocitySetter);
    velocitySetter->designBounds = designRect (velocitySetterBounds);
    // Clamped to the range from 0 to the setter's maximum and written back, so the link and the
    // setter agree even when the stored value was out of range.
    const int velocity = juce::jlimit (0, VelocitySetter::maximumVelocity, link.keyboardVelocity);
    velocitySetter->velocity = velocity;
    link.keyboardVelocity = velocity;
    velocitySetter->repaint();
    velocitySetter->setVisible (true);

    keyPad = std::make_unique<PianoPad> (link);
    // Placed at its own design bounds and laid out for the current scale; setUiScale lays it out
    // again.
    keyPad->setBounds (keyPad->designBounds.toNearestInt());
    keyPad->layoutKeys (uiScale);
    addAndMakeVisible (*keyPad);

    // The strip shows the octave the keys play in, the start octave in a new instance.
    octaveStrip = std::make_unique<OctaveKeyClass> (link);
    octaveStrip->span = OctaveStrip::defaultSpan;
    addAndMakeVisible (*octaveStrip);
    // The low note is the octave times 12, clamped, so octave 3 gives note 36.
    octaveStrip->lowNote = juce::jlimit (0, OctaveStrip::highestLowNote, link.keyboardOctave * 12);
    octaveStrip->repaint();

    pitchWheel = std::make_unique<WheelCnt> (link, Wheel::pitchCentre, true);
    pitchWheel->designBounds = designRect (pitchWheelBounds);
    pitchWheel->setBounds (pitchWheel->designBounds.toNearestInt());
    addAndMakeVisible (*pitchWheel);

    modWheel = std::make_unique<WheelCnt> (link, 0, false);
    modWheel->designBounds = designRect (modWheelBounds);
    modWheel->setBounds (modWheel->designBounds.toNearestInt());
    addAndMakeVisible (*modWheel);

    channelSelector = std::make_unique<auxCont>();
    addChildComponent (*channelSelector);
    auto& selector = *channelSelector;
    selector.paramIndex = 0;
    selector.caption = {};
    selector.designBounds = designRect (channelSelectorBounds);
    // The selector keeps its unscaled size next to its design bounds.
    selector.designWidth = (int) selector.designBounds.getWidth();
    selector.designHeight = (int) selector.designBounds.getHeight();
    selector.setBounds (selector.designBounds.toNearestInt());
    selector.minimum = 0;
    // The range runs from 0 to the link's highest channel, and channelText shows 0 as Global.
    selector.maximum = kervex::link::highestChannel;
    selector.type = ControlType::list;
    selector.formatId = channelFormat;
    selector.listWidth = 0;
    selector.setVisible (true);
    selector.value = -1;
    selector.setValue (link.keyboardChannel, channelText (link.keyboardChannel));
    selector.addChangeListener (this);

    // Places the panel closed and sizes every child for scale 1.
    setUiScale (1.0f);
}

KeyBrd::~KeyBrd()
{
    // Detached before the members are destroyed, so the selector cannot call back into a panel
    // being torn down.
    channelSelector->removeChangeListener (this);
}

void KeyBrd::setUiScale (float s)
{
    uiScale = s;
    const auto design = (float) MainWindowLayout::designWidth;
    // The top is at the closed place, so at scale 1.5 the panel's y is the closed top times 1.5,
    // truncated.
    setBounds (0, (int) ((float) MainWindowLayout::keyboardTop * s), (int) (design * s),
               (int) ((float) MainWindowLayout::keyboardHeight * s));

    // The strip uses 0.7 of the panel's scale for both its place and its size, so at s 1 its
    // bounds become 28, 26, 188, 11.
    const auto o = (float) ((double) s * octaveStripScale);
    octaveStrip->uiScale = o;
    octaveStrip->setBounds (scaledRect (designRect (octaveStripBounds), o));

    for (auto* wheel : { pitchWheel.get(), modWheel.get() })
    {
        wheel->uiScale = s;
        wheel->setBounds (scaledRect (wheel->designBounds, s));
    }

    // The keys lay themselves out; the panel sets no bounds for them here.
    keyPad->layoutKeys (s);

    velocitySetter->uiScale = s;
    velocitySetter->setBounds (scaledRect (velocitySetter->designBounds, s));

    channelSelector->uiScale = s;
    channelSelector->setBounds (scaledRect (channelSelector->designBounds, s));

    // Turning always-on-top off first makes the second call take effect, which brings the panel
    // back in front of its siblings.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
}

void KeyBrd::paint (juce::Graphics& g)
{
    const auto s = uiScale;
    const auto scaled = [s] (const float (&b)[4]) { return scaledRect (designRect (b), s); };

    g.fillAll (juce::Colour (backgroundColour));

    g.setColour (juce::Colours::black);
    // The bar image is stretched over the whole panel width at the bar's scaled height.
    g.drawImage (stripImage, 0, 0, (int) ((float) MainWindowLayout::designWidth * s), (int) ((float) barHeight * s),
                 0, 0, stripImage.getWidth(), stripImage.getHeight());

    for (const auto& well : wellBounds)
    {
        const auto r = scaled (well);
        g.drawImage (wheelImage, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, wheelImage.getWidth(), wheelImage.getHeight());
    }

    g.setColour (juce::Colours::white);
    g.setFont (arialFont (channelCaptionFontHeight * s));
    g.drawText (channelCaption, scaled (channelCaptionBounds), juce::Justification::centred, false);

    g.setColour (juce::Colour (statusColour));
    g.setFont (arialFont (statusFontHeight * s));
    // A status text too long for its area ends in an ellipsis.
    g.drawText (statusText, scaled (statusBounds), juce::Justification::centredLeft, true);
}

void KeyBrd::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != channelSelector.get())
        return;

    // Only the list request and a drag matter; every other event code is ignored.
    switch (channelSelector->eventCode)
    {
        case WidgetEventCode::openValueList:
        {
            showChannelMenu();
            break;
        }

        case WidgetEventCode::valueDragged:
            chooseChannel (channelSelector->proposedValue);
            break;

        default:
            break;
    }
}

void KeyBrd::chooseChannel (int c)
{
    // Any input is clamped first: a drag past the end gives the highest channel, and one below 0
    // gives Global.
    c = juce::jlimit (0, kervex::link::highestChannel, c);
    // The clamped value overwrites the proposed one, so the selector's pending value and its shown
    // value agree.
    channelSelector->proposedValue = c;
    channelSelector->setValue (c, channelText (c));
    owner->midiState.keyboardChannel = c;
}

void KeyBrd::showChannelMenu()
{
    juce::PopupMenu menu;
    for (int c = 0; c <= kervex::link::highestChannel; ++c)
        menu.addItem (c + channelItemOffset, channelText (c));

    showPopupMenu (menu, juce::PopupMenu::Options().withMousePosition(), *this, [this] (int item)
    {
        // A result of 0, a dismissed menu, changes nothing.
        if (item > 0)
            chooseChannel (item - channelItemOffset);
    });
}

// Drawer -------------------------------------------------------------------------------------------

void KeyBrd::pressAt (int y)
{
    // Every press brings the panel forward, whether or not it lands on the bar.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);

    dragging = false;
    // Only a press within the bar's scaled height starts a drag, which at scale 1.5 means above 30
    // pixels.
    if ((float) y < (float) barHeight * uiScale)
    {
        dragStartY = y;
        dragging = true;
    }
}

void KeyBrd::dragTo (int y)
{
    if (! dragging)
        return;

    const auto closed = (float) MainWindowLayout::keyboardTop * uiScale;
    // y is relative to the panel, so adding the panel's y and subtracting the grab point keeps the
    // grabbed spot under the pointer. With the panel at 682, a grab at 10 and the pointer at -90,
    // the top becomes 582.
    auto top = y + getY() - dragStartY;
    if ((float) top > closed)
        top = (int) closed;
    // The upper limit of 23 is not scaled, unlike the closed place.
    if (top <= highestTop)
        top = highestTop;

    setTopLeftPosition (0, top);
}

void KeyBrd::releaseDrawer()
{
    const auto s = uiScale;
    const int closed = (int) ((float) MainWindowLayout::keyboardTop * s);
    // The snap reach is half the panel's scaled height.
    const int half = (int) ((float) MainWindowLayout::keyboardHeight * s * snapReach);
    const int open = (int) ((float) openTop * s);
    const int top = getY();

    // Closed is tested first: a top lower than closed minus the reach snaps closed. Otherwise a
    // top lower than open minus the reach snaps open, and a top higher than that stays where it
    // was dropped.
    if (top > closed - half)
        setTopLeftPosition (0, closed);
    else if (top > open - half)
        setTopLeftPosition (0, open);

    // Sent on every release, even when no drag took place.
    sendChangeMessage();
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    const bool onBar = (float) e.y < (float) barHeight * uiScale;
    // The resize cursor shows only over the draggable bar.
    setMouseCursor (onBar ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.y);
}

void KeyBrd::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void KeyBrd::mouseUp (const juce::MouseEvent&)
{
    releaseDrawer();
}
