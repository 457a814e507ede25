/*
 * Sets the on-screen keyboard's note velocity by a vertical drag that starts left of the bar
 * column. Each press decides afresh whether the following drags count. A changed velocity is
 * written straight into the shared MIDI state's `keyboardVelocity`, and only the bar and box area
 * is repainted.
 */
#include "VelIndClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

VelIndClass::VelIndClass (MidiCntrState& linkState)
    : link (linkState),
      numberBoxImage (loadWidgetArt (ArtCatalogue::numberBox))
{
    // Opaque because paint fills its whole area with black first.
    setOpaque (true);
    setSize (VelocitySetter::designWidth, VelocitySetter::designHeight);
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::pressAt (int x)
{
    // The column test is scaled, but dragTo reads y in raw component pixels.
    armed = (float) x < VelocitySetter::barColumnWidth * uiScale;
}

void VelIndClass::dragTo (int y)
{
    using namespace VelocitySetter;

    if (! armed)
        return;

    // One pixel a step from the top of the component, not scaled.
    const auto v = juce::jlimit (0, maximumVelocity, maximumVelocity - y);
    // An unchanged velocity neither writes the shared state nor repaints.
    if (v == velocity)
        return;

    velocity = v;
    link.keyboardVelocity = v;

    const auto s = uiScale;
    const auto top = juce::jmax (0, (int) (barTop * s));
    const auto bottom = juce::jmin (getHeight(), (int) (barTop * s + repaintHeight * s));
    // The repaint area is clipped to the component's bounds, so a large scale cannot reach past
    // them.
    repaint (0, top, juce::jmin (getWidth(), (int) (repaintWidth * s)), bottom - top);
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x);
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void VelIndClass::paint (juce::Graphics& g)
{
    using namespace VelocitySetter;
    const auto s = uiScale;
    const auto& box = ArtCatalogue::numberBox;

    g.fillAll (juce::Colours::black);
    g.drawImage (numberBoxImage, (int) (boxX * s), (int) (barTop * s), (int) ((float) box.width * s), (int) ((float) box.height * s),
                 0, 0, numberBoxImage.getWidth(), numberBoxImage.getHeight());

    const juce::Rectangle<float> bar (0.0f, barTop * s, barWidth * s, barHeight * s);
    g.setColour (barBackColour);
    g.fillRoundedRectangle (bar, barCorner * s);

    // The dark part above the level; an unset velocity shows an empty bar.
    const auto stepHeight = barHeight * s / (float) maximumVelocity;
    // A velocity of -1 counts as 0 here, so the whole bar is dark.
    const auto level = juce::jlimit (0, maximumVelocity, velocity);
    g.setColour (barDarkColour);
    g.fillRoundedRectangle (bar.withHeight ((float) (maximumVelocity - level) * stepHeight), barCorner * s);

    g.setColour (barOutlineColour);
    g.drawRoundedRectangle (bar, barCorner * s, barOutlineThickness * s);

    g.setColour (valueColour);
    g.setFont (arialFont (valueFontHeight * s));
    // Below 0 the box shows the unset text in place of a number.
    g.drawText (velocity < 0 ? juce::String (unsetText) : juce::String (velocity),
                juce::Rectangle<float> (boxX * s, barTop * s, textWidth * s, (float) box.height * s).toType<int>(),
                juce::Justification::centred, true);

    g.setColour (captionColour);
    g.setFont (arialFont (VelocitySetter::captionFontHeight * s));
    g.drawText (caption, juce::Rectangle<float> (0.0f, 0.0f, VelocitySetter::captionWidth * s, VelocitySetter::captionHeight * s).toType<int>(),
                juce::Justification::centredLeft, true);
}
