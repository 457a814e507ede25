#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PianoKey;

/** The transparent mouse layer over the keys of the on-screen keyboard. It finds the key under the
    pointer, presses it on a click, moves the press from key to key during a drag (the held key is
    released when the pointer reaches another one, which the next drag event then presses), and
    releases every lit key when the mouse comes up.

    Mouse input arrives through pressAt, dragTo and releaseAll (overlay pixels), which the JUCE
    overrides call. Message thread only. */
class KeyOverlay : public juce::Component
{
public:
    KeyOverlay();
    ~KeyOverlay() override;

    /** The index of the key under (x, y), or -1 for none. In the upper area (above the bottom of
        the black keys) the last key whose upper hit area starts at or left of x, key 0 left of the
        keyboard; below it the last white key that starts at or left of x. */
    int keyAt (float x, int y) const;

    void pressAt (float x, int y);
    void dragTo (float x, int y);
    /** Releases every lit key, in index order. */
    void releaseAll();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The keys in index order; owned by the pad. */
    juce::Array<PianoKey*> keys;
    /** Set by the pad's layout to the number of keys. */
    int keyCount = 0;
    /** The key a drag is holding; -1 for none. */
    int heldKey = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};
