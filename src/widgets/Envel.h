#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Which envelope an Envel edits; set by its owner. */
namespace EnvelopeKind
{
    constexpr int filter = 0;
    constexpr int amplifier = 1;
    constexpr int envelope3 = 2;
}

/** The handles of an Envel. */
namespace EnvelopeHandle
{
    constexpr int none = -1;
    constexpr int attack = 0;
    constexpr int decaySustain = 1;
    constexpr int release = 2;
}

/** The graphic editor of an ADSR envelope with three draggable handles (attack peak, the
    decay-sustain corner, release end). Follows the value controls' protocol: a press on a handle
    sends gestureBegin, each drag that changes a value sends valueDragged with the new values in the
    members, and gestureEnd follows 100 ms after the release; a context click sends contextRequest.
    The owner writes the four values directly when they change elsewhere, then calls updatePath and
    repaints (or marks repaintPending while repaintOnChange is off).

    Mouse input arrives through pressAt, dragTo, releaseAt and pointerMovedTo (component pixels),
    which the JUCE overrides call. Message thread only. */
class Envel : public juce::Component,
              public juce::ChangeBroadcaster,
              public juce::Timer
{
public:
    Envel();
    ~Envel() override;

    /** Recomputes the corner points (design pixels) and the polygon (scaled pixels). */
    void updatePath();

    /** The handle under (x, y) in component pixels, or EnvelopeHandle::none; the attack handle is
        tested first, then the release handle, then the decay-sustain handle. */
    int hitTestHandle (int x, int y) const;

    /** Sets `repaintOnChange`; a repaint owed while it was off is done now. */
    void setRepaintOnChange (bool shouldRepaint);

    void pressAt (int x, int y, bool contextClick);
    void dragTo (int x, int y, bool contextClick);
    void releaseAt (bool contextClick);
    void pointerMovedTo (int x, int y);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** The envelope values, whole numbers 0..127. */
    float attack = 30.0f;
    float decay = 30.0f;
    float sustain = 30.0f;
    float release = 30.0f;
    int kind = EnvelopeKind::filter;
    int eventCode = 0;
    float uiScale = 1.0f;
    bool repaintOnChange = true;
    bool repaintPending = false;

    /** 127 value units span 48 design pixels. */
    float pixelsPerUnit = 48.0f / 127.0f;
    /** Left end and top of the drawing; the baseline lies envelopeHeight below the top. */
    float originX = 16.0f;
    float originY = 16.0f;
    float envelopeHeight = 54.0f;
    /** The corners: start, attack peak, decay end, sustain end, release end (design pixels). */
    std::array<juce::Point<float>, 5> points;
    juce::Path path;
    int timeMaximum = 127;
    int sustainMaximum = 127;

    int activeHandle = EnvelopeHandle::none;
    /** Set by a press on a handle, cleared by the next press. */
    bool dragging = false;
    /** Attack, decay, sustain and release at the press. */
    std::array<float, 4> startValues {};
    int mouseDownX = 0;
    int mouseDownY = 0;
    int lastX = 0;
    int lastY = 0;
    /** The value text shown beside the pointer while dragging. */
    juce::String hoverText;

private:
    juce::Image panelImage, glassImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
