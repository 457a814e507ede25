/*
 * Builds the parameter editor from the shared control table and draws its fixed artwork, with all
 * positions given in design coordinates multiplied by uiScale. Painting goes in layers: background
 * fill, concentric rings, section boxes, section titles, then logo and badge. setUiScale places
 * every child from its design bounds using the same factor. Context clicks are hit-tested against
 * the section boxes and turned into section requests. Assign mode swaps the visibility of controls
 * 96 to 98 with that of the four knob assignment lists.
 */
#include "EditorPanel.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/ArtCatalogue.h"
#include "widgets/ContextClick.h"

using namespace EditorPanelLayout;

namespace
{
bool isKnobAssignment (int index) noexcept
{
    return index >= EditorControlTable::firstKnobAssignment && index <= EditorControlTable::lastKnobAssignment;
}

/** Controls 96 to 98 share section 9 with the knob assignment lists, which replace them in
    assign mode. */
constexpr int firstPushItControl = 96;
constexpr int lastPushItControl = 98;
} // namespace

EditorPanel::EditorPanel (KervexAudioProcessor& owner)
    : ParameterPanelBase (owner, true)
{
    buildControls();
    addChildrenAndSections();
    setSize (designWidth, designHeight);
}

EditorPanel::~EditorPanel() = default;

void EditorPanel::buildControls()
{
    createControls();
    fillControlBackgrounds();

    // The split point and the key mode sit in the layer-button row, straight on the background.
    for (const int index : { EditorControlTable::splitPoint, EditorControlTable::keyMode })
    {
        // This runs after fillControlBackgrounds, so it overrides the section fill for just these
        // two controls.
        controls.getUnchecked (index)->fillBackground = false;
        controls.getUnchecked (index)->setOpaque (false);
    }

    // The knob assignment lists start hidden and controls 96 to 98 start shown, which matches the
    // panel being outside assign mode.
    for (int i = 0; i < controls.size(); ++i)
        controls.getUnchecked (i)->setVisible (! isKnobAssignment (i));
}

void EditorPanel::paint (juce::Graphics& g)
{
    const float s = uiScale;
    // The cast truncates toward zero: at scale 1.5, a design coordinate of 49 becomes 73, not 74.
    const auto trunc = [s] (int designPixels) { return (int) ((float) designPixels * s); };

    g.fillAll (juce::Colour (panelBackground));

    g.setColour (juce::Colour (ringColour));
    for (int k = 0; k < ringCount; ++k)
    {
        // Diameters grow linearly with k, and every ring is centred on (ringCentre, ringCentre) in
        // design units.
        const float d = firstRingDiameter + ringDiameterStep * (float) k;
        g.drawEllipse ((ringCentre - d / 2.0f) * s, (ringCentre - d / 2.0f) * s, d * s, d * s, lineThickness * s);
    }

    g.setFont (arialFont (titleFontHeight * s, juce::Font::bold));

    const auto box = [this, s] (int i)
    {
        return juce::Rectangle<float> ((float) sectionX[i] * s, (float) sectionY[i] * s,
                                       (float) sectionWidth[i] * s, (float) sectionHeight[i] * s);
    };

    for (int i = 0; i < sectionCount; ++i)
        drawSectionBox (g, box (i), s);

    g.setColour (juce::Colour (titleColour));
    // A section with an empty title still gets its box but no text.
    for (int i = 0; i < sectionCount; ++i)
        if (sectionTitles[i].isNotEmpty())
            g.drawSingleLineText (sectionTitles[i], trunc (sectionX[i] + titleIndent), trunc (sectionY[i] + titleBaseline));

    const auto& logo = ArtCatalogue::editorLogo;
    const auto& badge = ArtCatalogue::editorBadge;
    // The logo's drawn size follows the loaded image, while the badge's drawn size follows its
    // catalogue dimensions.
    g.drawImage (logoImage, trunc (logoX), trunc (logoY), trunc (logoImage.getWidth()), trunc (logoImage.getHeight()),
                 0, 0, logo.width, logo.height);
    g.drawImage (badgeImage, trunc (badgeX), trunc (badgeY), trunc (badge.width), trunc (badge.height),
                 0, 0, badge.width, badge.height);
}

void EditorPanel::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.position.x, e.position.y, isContextClick (e.mods));
}

void EditorPanel::pressAt (float x, float y, bool contextClick)
{
    // Plain clicks on the panel itself do nothing.
    if (! contextClick)
        return;

    const float s = uiScale;

    for (int i = 0; i < sectionCount; ++i)
    {
        // The comparisons are strict, so a press exactly on a box edge falls outside it. Where
        // boxes overlap, the lowest section index wins.
        const bool inside = (float) sectionX[i] * s < x && x < (float) (sectionX[i] + sectionWidth[i]) * s
                         && (float) sectionY[i] * s < y && y < (float) (sectionY[i] + sectionHeight[i]) * s;
        if (inside)
        {
            requestSection (i);
            return;
        }
    }
}

void EditorPanel::setUiScale (float scale)
{
    uiScale = scale;

    for (auto* control : controls)
    {
        control->uiScale = scale;
        control->setBounds (scaled (control->designBounds, scale));
    }

    const std::pair<Envel*, Box> envelopes[] = { { filterEnvelope.get(), filterEnvelopeBounds },
                                                 { ampEnvelope.get(), ampEnvelopeBounds },
                                                 { envelope3.get(), envelope3Bounds } };
    for (const auto& [envelope, bounds] : envelopes)
    {
        envelope->uiScale = scale;
        envelope->setBounds (scaled (bounds, scale));
    }

    splitStrip->uiScale = scale;
    splitStrip->setBounds (scaled (splitStripBounds, scale));

    layerLabel->fontHeight = layerLabelFontHeight * scale;
    layerLabel->setBounds (scaled (layerLabelBounds, scale));

    assignButton->fontHeight = assignFontHeight * scale;
    assignButton->setBounds (scaled (assignButtonBounds, scale));

    sequencerButton->fontHeight = sequencerFontHeight * scale;
    sequencerButton->setBounds (scaled (sequencerButtonBounds, scale));

    for (int k = 0; k < numLayerButtons; ++k)
    {
        auto bounds = firstLayerButtonBounds;
        // Button k is shifted right by k strides from the first button; button 2, for example,
        // lies at the first button's x plus 2 * layerButtonStride.
        bounds.x += k * layerButtonStride;
        layerButtons[(size_t) k]->fontHeight = layerButtonFontHeight * scale;
        layerButtons[(size_t) k]->setBounds (scaled (bounds, scale));
    }

    lcd->setBounds (scaled (lcdBounds, scale));
    lcd->uiScale = scale;
    lcd->repaint();
    repaint();
}

void EditorPanel::setAssignMode (int code)
{
    // Any code other than the enter id counts as not assigning.
    const bool assigning = code == enterAssignModeId;

    // Only the two assign ids relabel the button and the title; any other code still resets which
    // controls are visible.
    if (code == enterAssignModeId || code == leaveAssignModeId)
    {
        assignButton->id = assigning ? leaveAssignModeId : enterAssignModeId;
        assignButton->text = assigning ? pushItCaption : assignCaption;
        sectionTitles.set (pushItSection, assigning ? assignTitle : sections[(size_t) pushItSection].title);
    }

    for (int i = EditorControlTable::firstKnobAssignment; i <= EditorControlTable::lastKnobAssignment; ++i)
        controls.getUnchecked (i)->setVisible (assigning);
    for (int i = firstPushItControl; i <= lastPushItControl; ++i)
        controls.getUnchecked (i)->setVisible (! assigning);

    if (code == enterAssignModeId || code == leaveAssignModeId)
    {
        assignButton->repaint();
        // Only the title area is repainted, clipped to the panel so that no region outside it is
        // invalidated.
        repaint (scaled (assignTitleArea, uiScale).getIntersection (getLocalBounds()));
    }
}
