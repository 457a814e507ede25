// A panel holding one of each widget in each of its states, drawn without a display. The test
// writes the picture to the temporary folder for a person to look at, and checks that each pair of
// states draws differently.

#include "model/ParameterVocabulary.h"
#include "support/TestPictures.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/Check_But.h"
#include "widgets/Envel.h"
#include "widgets/LCD_Comp.h"
#include "widgets/ProgBar.h"
#include "widgets/QorBut.h"
#include "widgets/QorCont.h"
#include "widgets/QorLabel.h"
#include "widgets/QorResor.h"
#include "widgets/RateSlider.h"
#include "widgets/SimpleLabel.h"
#include "widgets/SwitchLED.h"
#include "widgets/VykBut.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/auxCont.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
// Shared by the section boxes, the knob backgrounds and the unselected bank rows, so those areas
// match the panel.
const juce::Colour galleryPanelColour { 0xff232323 };

/** A titled box of the panel. */
struct Section
{
    juce::String title;
    juce::Rectangle<int> area;
};

/** Piano keys drawn from the shared key pictures, some held down. */
class KeyRow final : public juce::Component
{
public:
    // Eight white keys 25 px apart make the 200 px width.
    explicit KeyRow (const QorResor& pictures) : resources (pictures) { setSize (8 * 25, 152); }

    void paint (juce::Graphics& g) override
    {
        g.setOpacity (1.0f);
        for (int i = 0; i < 8; ++i)
            g.drawImageAt (i == 2 ? resources.whiteKeyDown : resources.whiteKeyUp, i * 25, 0);
        // The five black keys sit at fixed x offsets over the white keys, and only the third of
        // them is drawn down, as with the white keys.
        const int blackX[] { 15, 44, 90, 116, 142 };
        for (int i = 0; i < 5; ++i)
            g.drawImageAt (i == 2 ? resources.blackKeyDown : resources.blackKeyUp, blackX[i], 0);
    }

private:
    // Held by reference, so the QorResor must outlive the row; Gallery declares resources before
    // keys, so it is built first and destroyed last.
    const QorResor& resources;
};

/** One frame of the wheel strip in a 24 x 112 well. */
class Wheel final : public juce::Component
{
public:
    explicit Wheel (int frameToShow) : frame (frameToShow) { setSize (24, 112); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        g.setOpacity (1.0f);
        // Copies the source rectangle starting at wheelFrameStride * frame, wheelFrameWidth wide
        // and 200 tall, scaled into the 24 x 112 well; frame 17, for example, starts 17 strides
        // in.
        g.drawImage (strip, 0, 0, 24, 112, ArtCatalogue::wheelFrameStride * frame, 0, ArtCatalogue::wheelFrameWidth, 200);
    }

private:
    int frame;
    juce::Image strip = loadWidgetArt (ArtCatalogue::wheelStrip);
};

/** The key strip with the keys above a split point shaded. */
class KeyStrip final : public juce::Component
{
public:
    KeyStrip() { setSize (269, 18); }

    void paint (juce::Graphics& g) override
    {
        g.setOpacity (1.0f);
        g.drawImageAt (strip, 0, 0);
        g.setColour (juce::Colour (0x66000000));
        // Darkens from x = 125 to the right edge with translucent black, which is 144 px of the
        // 269 px strip.
        g.fillRect (125, 0, getWidth() - 125, 18);
    }

private:
    juce::Image strip = loadWidgetArt (ArtCatalogue::keyStrip);
};

/** The number box with a velocity in it. */
class NumberBox final : public juce::Component
{
public:
    NumberBox() { setSize (27, 13); }

    void paint (juce::Graphics& g) override
    {
        g.setOpacity (1.0f);
        g.drawImageAt (box, 0, 0);
        g.setColour (juce::Colour (0xffbaddff));
        g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
        g.drawText ("100", getLocalBounds(), juce::Justification::centred, false);
    }

private:
    juce::Image box = loadWidgetArt (ArtCatalogue::numberBox);
};

class Gallery final : public juce::Component
{
public:
    Gallery()
    {
        // Every section rectangle below lies inside this 1170 x 610 area; for example, BUTTONS
        // ends at x 1160 and KEYBOARD at y 600.
        setSize (1170, 610);

        sections = {
            { "KNOBS", { 10, 10, 300, 100 } },
            { "LISTS", { 320, 10, 330, 100 } },
            { "CHECKS AND SWITCHES", { 660, 10, 500, 100 } },
            { "ENVELOPES", { 10, 120, 480, 115 } },
            { "DISPLAY", { 500, 120, 210, 115 } },
            { "LEDS AND LABELS", { 720, 120, 440, 115 } },
            { "BUTTONS", { 10, 245, 1150, 75 } },
            { "KEYBOARD", { 10, 330, 420, 270 } },
            { "MIDI SETUP", { 440, 330, 270, 270 } },
            { "TRANSFER", { 720, 330, 440, 270 } },
        };

        // Knobs sit at x 20, 90, 160 and 230, 70 px apart. Only the tempo knob, whose minimum is
        // above 0, gets the bpm suffix.
        addKnob (knobMinimum, "Cutoff", 20, 0, 0, 127);
        addKnob (knobMiddle, "Resonance", 90, 64, 0, 127);
        addKnob (knobMaximum, "Cutoff", 160, 127, 0, 127);
        addKnob (knobTempo, "Tempo", 230, 120, 30, 250);

        // Glide mode shows value 2 of 0..3, and bend range shows its maximum, 12; both take their
        // text from parameterValueText.
        addList (glideList, "Glide Mode", 330, 80, 3, ValueTextKinds::glideMode, 2);
        addList (bendList, "Bend Range", 420, 100, 12, ValueTextKinds::pitchBendRange, 12);
        // The channel list is set up field by field rather than through configure, and its value 0
        // is shown with the text Global.
        channel.type = ControlType::list;
        channel.maximum = 16;
        channel.designWidth = 50;
        channel.designHeight = 20;
        channel.setBounds (530, 60, 50, 20);
        channel.setValue (0, "Global");
        addAndMakeVisible (channel);

        // Each two-state pair differs only in value, so the test can compare their pictures;
        // switches are 54 x 30 and checks are 110 x 20.
        addTwoState (checkOff, "Sync 2->1", 670, 54, 110, 20, ControlType::check, 0);
        addTwoState (checkOn, "Sync 2->1", 670, 84, 110, 20, ControlType::check, 1);
        addTwoState (switchOff, "Keyboard", 830, 64, 54, 30, ControlType::switchButton, 0);
        addTwoState (switchOn, "Keyboard", 910, 64, 54, 30, ControlType::switchButton, 1);
        addTwoState (checkOffWide, "Unison", 1010, 54, 110, 20, ControlType::check, 0);
        addTwoState (switchOnWide, "Arpeggiator", 1010, 84, 110, 30, ControlType::switchButton, 1);

        for (auto* e : { &envelopeIdle, &envelopeDragged })
        {
            e->kind = EnvelopeKind::amplifier;
            addAndMakeVisible (*e);
        }
        envelopeIdle.setBounds (14, 142, 226, 83);
        envelopeDragged.setBounds (250, 142, 226, 83);
        // The stage values are set before updatePath so that the points read next are built from
        // them.
        envelopeDragged.attack = 12.0f;
        envelopeDragged.decay = 70.0f;
        envelopeDragged.sustain = 90.0f;
        envelopeDragged.release = 64.0f;
        envelopeDragged.updatePath();
        // The third path point, rounded to whole pixels, anchors the drag: the press lands 3 px
        // right of it, then the drag moves 3 px further right and 3 px up.
        const auto corner = envelopeDragged.points[2].roundToInt();
        envelopeDragged.pressAt (corner.x + 3, corner.y, false);
        envelopeDragged.dragTo (corner.x + 6, corner.y - 3, false);

        lcd.setTopLeftPosition (510, 150);
        lcd.setProgramText (false, 1, 41, 9, "Warm Analog Pad", "Pads");
        addAndMakeVisible (lcd);
        comboLcd.setTopLeftPosition (510, 194);
        // The combo LCD passes true as the first argument to setProgramText, where the program LCD
        // passes false.
        comboLcd.setProgramText (true, 0, 5, 0, "Split Bass+Lead", "Sync");
        addAndMakeVisible (comboLcd);

        for (auto* led : { &ledOff, &ledOn })
        {
            led->caption = "Clock ON/OFF";
            led->fontHeight = 13.0f;
            addAndMakeVisible (*led);
        }
        // Two LEDs with the same caption are stacked 22 px apart and differ only in state.
        ledOff.setBounds (730, 140, 120, 18);
        ledOn.setBounds (730, 162, 120, 18);
        ledOn.state = true;

        // The three labels at x 730, 800 and 870 share every field except frameStyle, which takes
        // 0, 1 and 2.
        const auto setUpLabel = [this] (QorLabel& label, int frameStyle, int x)
        {
            label.text = "Label";
            label.fontHeight = 13.0f;
            label.justification = juce::Justification::centred;
            label.textColour = juce::Colours::white;
            label.frameStyle = frameStyle;
            label.backgroundColour = juce::Colour (0xff2e3b40);
            label.borderColour = juce::Colour (0xff8a939a);
            label.setBounds (x, 190, 60, 20);
            addAndMakeVisible (label);
        };
        setUpLabel (plainLabel, 0, 730);
        setUpLabel (filledLabel, 1, 800);
        setUpLabel (framedLabel, 2, 870);

        status.text = "Tetra on-line";
        status.backgroundColour = juce::Colour (0xff101315);
        status.textColour = juce::Colour (0xff7fe8ff);
        status.justification = juce::Justification::centred;
        status.setBounds (950, 140, 190, 40);
        addAndMakeVisible (status);

        // The button row pairs off and on states of the same style; each QorBut's state is set
        // after addButton configures it.
        addButton (layerOff, 20, 270, 80);
        addButton (layerOn, 110, 270, 80);
        layerOn.state = true;
        addButton (plainUp, 205, 270, 70);
        addButton (plainLatched, 285, 270, 70);
        plainLatched.state = true;
        addButton (bankButton, 370, 272, 60);
        addButton (programMode, 445, 272, 80);
        addButton (comboMode, 530, 272, 80);
        // The combo mode button's inner TextButton is filled with the colour the section titles
        // use.
        comboMode.innerButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffe0a21a));
        addButton (okButton, 625, 274, 60);

        const auto face = loadWidgetArt (ArtCatalogue::categoryButton);
        // The three category buttons share one face image and step 110 px from 720, to 720, 830
        // and 940, each 90 px wide.
        int x = 720;
        for (auto* b : { &categoryUp, &categoryHover, &categoryPressed })
        {
            b->image = face;
            b->textColour = juce::Colour (0xffe8e8e8);
            b->pressedTextColour = juce::Colour (0xffe0a21a);
            b->setBounds (x, 272, 90, 18);
            addAndMakeVisible (*b);
            x += 110;
        }
        // One button is hovered and one pressed, which gives the three states the test compares.
        categoryHover.setHover (true);
        categoryPressed.pressAt();

        keys.setTopLeftPosition (100, 380);
        addAndMakeVisible (keys);
        pitchWheel.setTopLeftPosition (30, 380);
        modWheel.setTopLeftPosition (62, 380);
        addAndMakeVisible (pitchWheel);
        addAndMakeVisible (modWheel);
        keyStrip.setTopLeftPosition (100, 545);
        addAndMakeVisible (keyStrip);
        velocity.setTopLeftPosition (30, 500);
        addAndMakeVisible (velocity);

        // The check boxes sit at y 350, 376 and 402 with the same caption.
        int y = 350;
        for (auto* box : { &checkUnticked, &checkTicked, &checkPressed })
        {
            box->setTopLeftPosition (450, y);
            box->caption = "THRU: Host -> MIDI Out Port";
            box->captionColour = juce::Colours::white;
            addAndMakeVisible (*box);
            y += 26;
        }
        // Pressing then releasing leaves this box ticked; the third box is only pressed, so it
        // stays held.
        checkTicked.pressAt();
        checkTicked.releaseAt();
        checkPressed.pressAt();

        y = 440;
        for (auto* slider : { &sliderIdle, &sliderLeft, &sliderRight })
        {
            slider->setTopLeftPosition (455, y);
            addAndMakeVisible (*slider);
            y += 28;
        }
        // sliderLeft at 500 is pressed at x 5 and sliderRight at 1000 at x 190; both stay pressed
        // until the destructor releases them.
        sliderLeft.value = 500.0f;
        sliderLeft.pressAt (5);
        sliderRight.value = 1000.0f;
        sliderRight.pressAt (190);

        // The overlay dims the section as it dims the whole window during a transfer.
        transferArea.setBounds (721, 331, 438, 268);
        // transferArea is inset one pixel inside the TRANSFER box (720, 330, 440, 270) on each
        // side, which gives 438 x 268.
        addAndMakeVisible (transferArea);
        progress.setBounds (transferArea.getLocalBounds());
        transferArea.addAndMakeVisible (progress);
        // createChildren runs before fill and caption are dereferenced below; the fill is then set
        // 160 px wide at the track height.
        progress.createChildren (transferArea.getWidth(), transferArea.getHeight());
        progress.fill->setSize (160, ProgBar::trackHeight);
        progress.caption->setText ("42 %", juce::dontSendNotification);
    }

    ~Gallery() override
    {
        // Releases the two sliders that the constructor left pressed, so that neither is destroyed
        // while held.
        sliderLeft.releaseAt();
        sliderRight.releaseAt();
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff181a1c));

        for (const auto& s : sections)
        {
            // Shrinking by half a pixel puts the 1 px outline on pixel centres, inside the
            // section.
            const auto box = s.area.toFloat().reduced (0.5f);
            g.setColour (galleryPanelColour);
            g.fillRoundedRectangle (box, 4.0f);
            g.setColour (juce::Colour (0xff3b4045));
            g.drawRoundedRectangle (box, 4.0f, 1.0f);
            g.setColour (juce::Colour (0xffe0a21a));
            g.setFont (juce::Font ("Arial", 11.0f, juce::Font::bold));
            g.drawText (s.title, s.area.getX() + 8, s.area.getY() + 3, s.area.getWidth() - 16, 13, juce::Justification::left, false);
        }

        // The check boxes' captions are drawn by the gallery's own paint, which JUCE runs before
        // its children paint.
        for (const auto* box : { &checkUnticked, &checkTicked, &checkPressed })
            box->drawCaption (g);

        // Rows of a bank list behind the transfer overlay.
        g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
        // Twelve 20 px rows from y 352 end at 592, inside the TRANSFER box, and row 3 is
        // highlighted. Because the gallery paints them, they lie under the transferArea child and
        // its progress overlay.
        for (int row = 0; row < 12; ++row)
        {
            g.setColour (row == 3 ? juce::Colour (0xff2e3b40) : galleryPanelColour);
            g.fillRect (730, 352 + 20 * row, 420, 20);
            g.setColour (juce::Colour (0xffdadada));
            g.drawText (LCD_Comp::slotLabel (false, 0, row) + "   Program " + juce::String (row + 1),
                        juce::Rectangle<int> (740, 352 + 20 * row, 400, 20), juce::Justification::centredLeft, false);
        }
    }

    void addKnob (QorCont& knob, const juce::String& caption, int x, int v, int minimum, int maximum)
    {
        knob.configure (0, caption, x, 45, 65, 64, minimum, maximum, ControlType::knob, ValueTextKinds::plainNumber, 0);
        // For the tempo knob at 120 the text is "120 bpm"; for the others it is just the number.
        knob.setValue (v, minimum > 0 ? juce::String (v) + " bpm" : juce::String (v));
        // A knob at 0 is set again after value is forced to -1, so that this setValue starts from
        // a value different from 0.
        if (v == 0)
        {
            knob.value = -1;
            knob.setValue (0, "0");
        }
        knob.fillBackground = true;
        knob.backgroundColour = galleryPanelColour;
        addAndMakeVisible (knob);
    }

    void addList (QorCont& list, const juce::String& caption, int x, int w, int maximum, int kind, int v)
    {
        // Lists are 32 px tall at y 52, and the last argument is 110 here, where knobs pass 0.
        list.configure (0, caption, x, 52, w, 32, 0, maximum, ControlType::list, kind, 110);
        list.setValue (v, parameterValueText (kind, v));
        addAndMakeVisible (list);
    }

    void addTwoState (QorCont& control, const juce::String& caption, int x, int y, int w, int h, int type, int v)
    {
        // The range is 0..1 with on/off text. Setting value to -1 first means setValue never
        // starts from the value it sets, for either 0 or 1.
        control.configure (0, caption, x, y, w, h, 0, 1, type, ValueTextKinds::onOff, 0);
        control.value = -1;
        control.setValue (v, {});
        addAndMakeVisible (control);
    }

    void addButton (QorBut& button, int x, int y, int w)
    {
        // Every button is 20 px tall, and true is passed for all of them.
        button.configure (x, y, w, 20, true);
        addAndMakeVisible (button);
    }

    std::vector<Section> sections;
    QorCont knobMinimum, knobMiddle, knobMaximum, knobTempo;
    QorCont glideList, bendList;
    auxCont channel;
    QorCont checkOff, checkOn, switchOff, switchOn, checkOffWide, switchOnWide;
    Envel envelopeIdle, envelopeDragged;
    LCD_Comp lcd, comboLcd;
    SwitchLED ledOff, ledOn;
    QorLabel plainLabel, filledLabel, framedLabel;
    SimpleLabel status;
    // Each pair shares caption, number and style, so only the state set in the constructor
    // separates the two.
    QorBut layerOff { "Layer A", 200, ButtonStyle::toggleWithLed };
    QorBut layerOn { "Layer A", 200, ButtonStyle::toggleWithLed };
    QorBut plainUp { "COPY", 1, ButtonStyle::plain };
    QorBut plainLatched { "COPY", 1, ButtonStyle::plain };
    QorBut bankButton { "Bank A", 2, ButtonStyle::panelButton };
    QorBut programMode { "PROGRAM", 48, ButtonStyle::modeButton };
    QorBut comboMode { "COMBO", 49, ButtonStyle::modeButton };
    QorBut okButton { "OK", 203, ButtonStyle::dialogButton };
    VykBut categoryUp { "Pads", 24 }, categoryHover { "Pads", 24 }, categoryPressed { "Pads", 24 };
    QorResor resources;
    KeyRow keys { resources };
    Wheel pitchWheel { 17 }, modWheel { 30 };
    KeyStrip keyStrip;
    NumberBox velocity;
    Check_But checkUnticked, checkTicked, checkPressed;
    RateSlider sliderIdle, sliderLeft, sliderRight;
    // Parent of progress, so that the overlay covers only this section.
    juce::Component transferArea;
    ProgBar progress;
};

// Compares b's area pixel by pixel against a's, using a's size for both and returning at the first
// differing pixel. Bounds are in gallery coordinates, which match the snapshot's pixels.
bool regionsDiffer (const juce::Image& picture, const juce::Component& a, const juce::Component& b)
{
    const auto ra = a.getBoundsInParent();
    const auto rb = b.getBoundsInParent();
    for (int y = 0; y < ra.getHeight(); ++y)
        for (int x = 0; x < ra.getWidth(); ++x)
            if (picture.getPixelAt (ra.getX() + x, ra.getY() + y) != picture.getPixelAt (rb.getX() + x, rb.getY() + y))
                return true;
    return false;
}
} // namespace

TEST (WidgetGallery, EachStateDrawsDifferentlyAndThePanelIsWrittenForViewing)
{
    // Holds the shared ArialSubstitute instance for the length of the test, while the gallery is
    // drawn.
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    Gallery gallery;
    const auto picture = testpictures::snapshot (gallery);
    // Equal widths let regionsDiffer use component bounds directly as picture coordinates.
    ASSERT_EQ (picture.getWidth(), gallery.getWidth());

    const auto file = testpictures::writeTestPicture (picture, "kervex-widget-gallery.png");
    // The test fails here if writeTestPicture returns an empty File.
    ASSERT_NE (file, juce::File());

    // Each Pair holds references into gallery, which lives until the test ends.
    struct Pair { const char* what; const juce::Component& a; const juce::Component& b; };
    const Pair pairs[] {
        { "knob at its minimum and maximum", gallery.knobMinimum, gallery.knobMaximum },
        { "check off and on", gallery.checkOff, gallery.checkOn },
        { "switch off and on", gallery.switchOff, gallery.switchOn },
        { "envelope idle and dragged", gallery.envelopeIdle, gallery.envelopeDragged },
        { "LED switch off and on", gallery.ledOff, gallery.ledOn },
        { "toggle button off and on", gallery.layerOff, gallery.layerOn },
        { "plain button up and latched", gallery.plainUp, gallery.plainLatched },
        { "category button up and hovered", gallery.categoryUp, gallery.categoryHover },
        { "category button hovered and pressed", gallery.categoryHover, gallery.categoryPressed },
        { "check box unticked and ticked", gallery.checkUnticked, gallery.checkTicked },
        { "check box ticked and pressed", gallery.checkTicked, gallery.checkPressed },
        { "slider at 0 and 500 with its left arrow held", gallery.sliderIdle, gallery.sliderLeft },
        { "slider at 500 and at 1000 with its right arrow held", gallery.sliderLeft, gallery.sliderRight },
        { "wheel frames", gallery.pitchWheel, gallery.modWheel },
    };

    // Each pair must differ in at least one pixel; the message names any pair that does not.
    for (const auto& p : pairs)
        EXPECT_TRUE (regionsDiffer (picture, p.a, p.b)) << p.what;
}
