/*
 * Builds the enlarged single-section view on ParameterPanelBase: a full second set of controls,
 * re-laid so that each control's designBounds is relative to its section's box and drawn at the
 * fixed scale 1.2. The constructor's order matters: the controls are configured from their rows,
 * the section sizes and the split and key-mode rows are replaced, and only then are the controls
 * moved into box coordinates. paint draws the veil, the shown box and its title at
 * offsetX/offsetY, and pressAt turns a press outside that box into the change message.
 */
#include "FlashPanel.h"

#include "widgets/ArialSubstitute.h"

using namespace EditorPanelLayout;

FlashPanel::FlashPanel (KervexAudioProcessor& owner)
    : ParameterPanelBase (owner, false)
{
    buildControls();
    addChildrenAndSections();

    uiScale = FlashPanelLayout::scale;
    // The translucent veil must let the window show through.
    setOpaque (false);

    for (juce::Component* child : { static_cast<juce::Component*> (lcd.get()), static_cast<juce::Component*> (sequencerButton.get()),
                                    static_cast<juce::Component*> (splitStrip.get()), static_cast<juce::Component*> (assignButton.get()),
                                    static_cast<juce::Component*> (layerLabel.get()) })
        child->setVisible (false);
    for (auto& button : layerButtons)
        button->setVisible (false);

    sectionTitles.set (pushItSection, FlashPanelLayout::pushItTitle);
    sectionTitles.set (sequencerSection, FlashPanelLayout::sequencerTitle);

    sectionWidth.set (pushItSection, FlashPanelLayout::pushItWidth);
    sectionWidth.set (FlashPanelLayout::lfoSection, FlashPanelLayout::lfoWidth);
    // Growth applies after the two width overrides, so section 9 ends 285 x 188; section 10 then
    // gains 200 and 30 more, so its 282 x 62 becomes 487 x 97.
    for (int i = 0; i < sectionCount; ++i)
    {
        sectionWidth.set (i, sectionWidth[i] + FlashPanelLayout::boxGrowth);
        sectionHeight.set (i, sectionHeight[i] + FlashPanelLayout::boxGrowth);
    }
    sectionWidth.set (splitSection, sectionWidth[splitSection] + FlashPanelLayout::splitSectionExtraWidth);
    sectionHeight.set (splitSection, sectionHeight[splitSection] + FlashPanelLayout::splitSectionExtraHeight);

    // This comes after addChildrenAndSections and before the placement, which works from the
    // designBounds each control holds at that point.
    EditorControlTable::configure (*controls.getUnchecked (EditorControlTable::splitPoint), EditorControlTable::splitPoint, FlashPanelLayout::splitRow);
    EditorControlTable::configure (*controls.getUnchecked (EditorControlTable::keyMode), EditorControlTable::keyMode, FlashPanelLayout::keyModeRow);

    placeControlsInTheirBoxes();
    setSize (designWidth, designHeight);
}

FlashPanel::~FlashPanel() = default;

void FlashPanel::buildControls()
{
    createControls();

    // Control 59 is configured again from a copy of its row with only x and width changed, so the
    // shared table itself is untouched.
    const auto& row = EditorControlTable::rows()[(size_t) FlashPanelLayout::wideAmountControl];
    auto wideRow = row;
    wideRow.x = FlashPanelLayout::wideAmountX;
    wideRow.width = FlashPanelLayout::wideAmountWidth;
    EditorControlTable::configure (*controls.getUnchecked (FlashPanelLayout::wideAmountControl), FlashPanelLayout::wideAmountControl, wideRow);

    fillControlBackgrounds();
}

void FlashPanel::placeControlsInTheirBoxes()
{
    const auto placeAtDesignBounds = [] (QorCont& control)
    { control.setBounds (scaled (control.designBounds, control.uiScale)); };

    for (int k = 0; k < controls.size(); ++k)
    {
        auto& control = *controls.getUnchecked (k);
        control.setVisible (false);

        const int g = control.section;
        const bool inSection = juce::isPositiveAndBelow (g, sectionCount);
        const float bx = inSection ? (float) sectionX[g] : 0.0f;
        const float by = inSection ? (float) sectionY[g] : 0.0f;

        // For example, designBounds at (1056, -76) in section 10, whose box is at (885, -98),
        // gives x = 1056 - 885 + 3 = 174 and y = (-76 + 98 + 20) - 16 = 26, shown at (208, 31)
        // after scaling by 1.2 with truncation. Controls in no section keep only the fixed shifts.
        const auto x = (float) (int) (control.designBounds.getX() - bx + (float) FlashPanelLayout::controlShiftX);
        const auto y = (float) ((int) (control.designBounds.getY() - by + (float) FlashPanelLayout::controlShiftY) - FlashPanelLayout::captionLineOffset);
        control.designBounds.setPosition (x, y);
        control.uiScale = FlashPanelLayout::scale;
        placeAtDesignBounds (control);

        if (g == currentSection)
            shownControls.add (k);
    }

    // The knob assignment lists move again from their box-relative place: list j goes 140 right
    // and 25 + 3j - 16 down, so 9 down for the first and 12 for the second.
    for (int j = 0; j <= EditorControlTable::lastKnobAssignment - EditorControlTable::firstKnobAssignment; ++j)
    {
        auto& control = *controls.getUnchecked (EditorControlTable::firstKnobAssignment + j);
        const auto x = (float) (int) (control.designBounds.getX() + (float) FlashPanelLayout::knobListShiftX);
        const auto y = (float) ((int) (control.designBounds.getY() + (float) (FlashPanelLayout::knobListShiftY + FlashPanelLayout::knobListStepY * j)) - FlashPanelLayout::captionLineOffset);
        control.designBounds.setPosition (x, y);
        placeAtDesignBounds (control);
    }
}

juce::Rectangle<float> FlashPanel::shownBoxSize (int section) const
{
    if (! juce::isPositiveAndBelow (section, sectionCount))
        return {};

    return { (float) sectionWidth[section] * uiScale, (float) sectionHeight[section] * uiScale };
}

void FlashPanel::paint (juce::Graphics& g)
{
    const float s = uiScale;
    const auto size = shownBoxSize (currentSection);
    const juce::Rectangle<float> box ((float) offsetX, (float) offsetY, size.getWidth(), size.getHeight());

    g.fillAll (juce::Colour (FlashPanelLayout::veil));

    drawSectionBox (g, box, s);

    g.setColour (juce::Colour (titleColour));
    g.setFont (arialFont (titleFontHeight * s, juce::Font::bold));
    g.drawSingleLineText (sectionTitles[currentSection], (int) ((float) offsetX + (float) titleIndent * s),
                          (int) ((float) offsetY + (float) FlashPanelLayout::titleBaseline * s));
}

void FlashPanel::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void FlashPanel::pressAt (int x, int y)
{
    // Points on the box's edge count as inside. With no valid section the size is empty, so every
    // press except one exactly at the offset closes the view.
    const auto size = shownBoxSize (currentSection);
    const bool outside = x < offsetX || (float) x > (float) offsetX + size.getWidth()
                      || y < offsetY || (float) y > (float) offsetY + size.getHeight();
    if (outside)
        sendChangeMessage();
}
