/*
 * Builds the on-screen keyboard from a per-octave table. The constructor repeats the 12-entry kind
 * and value rows over 12 octaves, creates the 60 keys and hands each one to the overlay. Keys have
 * no bounds until layoutKeys runs, so it must be called after construction and again on each scale
 * change. Layout places the white keys first, then the black keys in front of them, and the
 * overlay last over all.
 */
#include "PianoPad.h"

#include "engine/MidiCntrState.h"

using namespace PianoPadLayout;

PianoPad::PianoPad (MidiCntrState& linkState)
    : link (linkState)
{
    setOpaque (true);

    for (int octave = 0; octave < keyTableOctaves; ++octave)
    {
        for (int k = 0; k < PianoKeys::notesPerOctave; ++k)
        {
            keyKinds.add (keyKindsOfOctave[k]);
            keyValues.add (keyValuesOfOctave[k]);
        }
    }

    overlay = std::make_unique<KeyOverlay>();
    addChildComponent (*overlay);

    for (int i = 0; i < PianoKeys::numKeys; ++i)
    {
        // keys owns each new key, and the overlay receives the same pointer.
        auto* key = keys.add (new PianoKey (link, keyKinds[i], i, 1.0f));
        addChildComponent (*key);
        key->setVisible (true);
        overlay->keys.add (key);
    }

    overlay->setVisible (true);
}

PianoPad::~PianoPad()
{
    // Notes of keys still held end before the keys go.
    overlay->releaseAll();
    // The overlay's list is emptied before keys deletes the keys, so it keeps no pointer to a
    // deleted key.
    overlay->keys.clear();
    keys.clear();
    overlay.reset();
}

void PianoPad::layoutKeys (float s)
{
    const int w = (int) ((float) PianoKeys::whiteWidth * s);
    const int h = (int) ((float) PianoKeys::whiteHeight * s);

    uiScale = s;
    // The pad's origin is the design origin (250, 20) scaled. Its width is 38 white keys, wider
    // than the 35 placed: at scale 1 the pad is 950 px wide while the keys end at 875.
    setBounds ((int) (designBounds.getX() * s), (int) (designBounds.getY() * s), padWidthInWhiteKeys * w,
               (int) (designBounds.getHeight() * s));

    for (auto* key : keys)
        key->uiScale = s;

    int x = 0;
    for (int i = 0; i < keys.size(); ++i)
    {
        // Black keys are skipped here so that the white keys sit edge to edge and x grows only by
        // white key widths.
        if (i < keyKinds.size() && keyKinds[i] == PianoKeys::blackKind)
            continue;

        auto& key = *keys[i];
        key.setBounds (x, 0, w, h);
        key.layoutBounds = { (float) x, 0.0f, (float) w, (float) h };
        key.hitX = (float) x;
        key.hitWidth = (float) w;
        x += w;
    }

    const int bw = (int) ((float) PianoKeys::blackWidth * s);
    const int bh = (int) ((float) PianoKeys::blackHeight * s);
    for (int i = 0; i < keys.size(); ++i)
    {
        if (i >= keyKinds.size() || keyKinds[i] != PianoKeys::blackKind)
            continue;

        auto& key = *keys[i];
        // A black key's x is its scaled octave offset plus the start of its octave in rounded
        // white key widths. At scale 1, key 13 (value 15) lands at 15 + 1 * 7 * 25 = 190.
        const int bx = (int) ((float) keyValues[i] * s + (float) ((i / PianoKeys::notesPerOctave) * whiteKeysPerOctave * w));
        key.setBounds (bx, 0, bw, bh);
        key.layoutBounds = { (float) bx, 0.0f, (float) bw, (float) bh };
        key.hitX = (float) bx;
        key.hitWidth = (float) bw;
        if (i + 1 < keys.size())
            keys[i + 1]->hitX = (float) bx + (float) bw + blackKeyHitMargin * s;

        // Turning always-on-top off and then on again reapplies the ordering, so the black key
        // comes in front of the white keys placed above.
        key.setAlwaysOnTop (false);
        key.setAlwaysOnTop (true);
    }

    // The overlay is as tall as a white key and spans the pad width. Raising it last puts it in
    // front of every key.
    overlay->setBounds (0, 0, getWidth(), h);
    overlay->setAlwaysOnTop (false);
    overlay->setAlwaysOnTop (true);
    overlay->keyCount = keys.size();
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (padColour));
}
