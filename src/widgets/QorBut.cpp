/*
 * Implements a button whose look and input handling depend on its style number. configure copies
 * one of the fixed looks into the colour members. For the panel, mode and dialog styles it also
 * builds an inner text button, whose clicks reach buttonClicked and are forwarded as a change
 * message. The other styles take the mouse themselves through pressAt and releaseAt. paint draws
 * the LED toggle or a bevelled face from pressed and state, and paintOverChildren writes the
 * caption over the inner button, which carries no text of its own.
 */
#include "QorBut.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

namespace
{
// A toggle with LED reacts only at or left of this x; its caption starts right of it.
constexpr int ledZoneRight = 25;

// Colours are ARGB. The zero colours of the inner-button looks are never painted, since paint
// returns early for those styles.
struct StyleLook
{
    juce::uint32 topLeft, bottomRight, background, pressedBackground, text, pressedText;
    float fontHeight;
};

constexpr StyleLook ledLook { 0xff000000, 0xff000000, 0xff202d31, 0xff040405, 0xffffffff, 0xfff0f0f0, 13.0f };
constexpr StyleLook plainLook { 0xff000000, 0xff000000, 0xff202d31, 0xff040405, 0xffffffff, 0xffffffff, 13.0f };
constexpr StyleLook panelLook { 0, 0, 0, 0, 0xff000000, 0xffffffff, 12.0f };
constexpr StyleLook dialogLook { 0, 0, 0, 0, 0xffffffff, 0xffffffff, 13.0f };

constexpr juce::uint32 panelInnerColour = 0xffacaaae;
constexpr juce::uint32 dialogInnerColour = 0xff5a6163;
constexpr juce::uint32 dialogInnerOnColour = 0xff000000;

/** The one-pixel edge of a w x h button: `upper` along its top and left, `lower` along its bottom
    and right. A raised face is lit from the top left, a pressed one from the bottom right. */
void drawBevel (juce::Graphics& g, int w, int h, juce::Colour upper, juce::Colour lower)
{
    g.setColour (upper);
    g.drawHorizontalLine (0, 1.0f, (float) (w - 1));
    g.drawVerticalLine (0, 1.0f, (float) (h - 1));
    g.setColour (lower);
    g.drawHorizontalLine (h - 1, 1.0f, (float) (w - 1));
    g.drawVerticalLine (w - 1, 1.0f, (float) (h - 1));
}
} // namespace

QorBut::QorBut (const juce::String& newText, int newId, int newStyle)
    : text (newText), id (newId), style (newStyle)
{
}

// Detaches from the inner button before the members, and with them the inner button, are
// destroyed.
QorBut::~QorBut()
{
    if (innerButton != nullptr)
        innerButton->removeListener (this);
}

bool QorBut::hasInnerButton() const
{
    return style == ButtonStyle::panelButton || style == ButtonStyle::modeButton || style == ButtonStyle::dialogButton;
}

void QorBut::configure (int x, int y, int w, int h, bool applyBounds)
{
    const auto apply = [this] (const StyleLook& look)
    {
        topLeftColour = juce::Colour (look.topLeft);
        bottomRightColour = juce::Colour (look.bottomRight);
        backgroundColour = juce::Colour (look.background);
        pressedBackgroundColour = juce::Colour (look.pressedBackground);
        textColour = juce::Colour (look.text);
        pressedTextColour = juce::Colour (look.pressedText);
        fontHeight = look.fontHeight;
    };

    switch (style)
    {
        case ButtonStyle::toggleWithLed:
            apply (ledLook);
            offImage = loadWidgetArt (ArtCatalogue::buttonLedOff);
            onImage = loadWidgetArt (ArtCatalogue::buttonLedOn);
            break;

        case ButtonStyle::plain:
            apply (plainLook);
            break;

        case ButtonStyle::panelButton:
        case ButtonStyle::modeButton:
            apply (panelLook);
            break;

        case ButtonStyle::dialogButton:
            apply (dialogLook);
            break;

        default:
            break;
    }

    if (hasInnerButton())
    {
        // A second configure replaces the inner button, and the old one stops reporting here
        // before the assignment destroys it.
        if (innerButton != nullptr)
            innerButton->removeListener (this);

        innerButton = std::make_unique<juce::TextButton>();
        innerButton->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

        if (style == ButtonStyle::dialogButton)
        {
            innerButton->setColour (juce::TextButton::buttonColourId, juce::Colour (dialogInnerColour));
            innerButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (dialogInnerOnColour));
            // Starts 5 pixels above the top and ends 2 above the bottom. The lowest strip of this
            // component stays uncovered and takes presses through pressAt, and the part above the
            // top is clipped by this component.
            innerButton->setBounds (0, -5, w, h + 3);
        }
        else
        {
            innerButton->setColour (juce::TextButton::buttonColourId, juce::Colour (panelInnerColour));
            // Runs from 3 pixels above to 3 below the component, covering all of it, so only the
            // inner button gets the mouse.
            innerButton->setBounds (0, -3, w, h + 6);
        }

        innerButton->addListener (this);
        addAndMakeVisible (innerButton.get());
    }

    if (applyBounds)
        setBounds (x, y, w, h);
}

void QorBut::pressAt (int x, int)
{
    if (style == ButtonStyle::panelButton || style == ButtonStyle::modeButton)
        return;

    // An LED toggle reacts only at x 25 or less; a press at x 30 is ignored and leaves pressed
    // false.
    if (style == ButtonStyle::toggleWithLed && x > ledZoneRight)
        return;

    sendChangeMessage();
    pressed = true;
    repaint();
}

void QorBut::releaseAt()
{
    if (style == ButtonStyle::panelButton || style == ButtonStyle::modeButton)
        return;

    // A release that follows an ignored press (right of a toggle's LED) changes nothing: the
    // listener was not told, so the toggle must not change behind its back.
    if (! pressed)
        return;

    pressed = false;
    repaint();

    if (style == ButtonStyle::toggleWithLed)
    {
        state = ! state;
        repaint();
    }
}

void QorBut::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void QorBut::mouseUp (const juce::MouseEvent&)
{
    releaseAt();
}

void QorBut::buttonClicked (juce::Button* button)
{
    if (button == innerButton.get())
        sendChangeMessage();
}

void QorBut::paint (juce::Graphics& g)
{
    // Panel, mode and dialog styles are drawn by the inner button and paintOverChildren.
    if (style > 100)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    g.setFont (arialFont (fontHeight));

    if (style == ButtonStyle::toggleWithLed)
    {
        const auto& led = ArtCatalogue::buttonLedOn;
        g.setOpacity (1.0f);
        // Only the first buttonLedUsedWidth columns of the LED picture are drawn.
        g.drawImage (state ? onImage : offImage, 2, 5, ArtCatalogue::buttonLedUsedWidth, led.height,
                     0, 0, ArtCatalogue::buttonLedUsedWidth, led.height);
        g.setColour (textColour);
        g.drawText (text, juce::Rectangle<int> (ledZoneRight, 1, w, h), juce::Justification::left, false);
        return;
    }

    // Raised face, inset one pixel and lit from the top left; a pressed or latched button falls
    // through to the sunken face below.
    if (! pressed && ! state)
    {
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 1.0f);
        g.setColour (textColour);
        g.drawText (text, juce::Rectangle<int> (0, 0, w, h), juce::Justification::centred, false);
        drawBevel (g, w, h, topLeftColour, bottomRightColour);
        return;
    }

    g.setColour (pressedBackgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
    drawBevel (g, w, h, bottomRightColour, topLeftColour);
    g.setColour (pressedTextColour);
    // The text moves one pixel right and down to look pushed in.
    g.drawText (text, juce::Rectangle<int> (1, 1, w, h), juce::Justification::centred, false);
}

void QorBut::paintOverChildren (juce::Graphics& g)
{
    // Styles from panelButton up get the caption here, drawn on top of the inner button.
    if (style < ButtonStyle::panelButton)
        return;

    g.setColour (textColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}
