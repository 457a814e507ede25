#include "KeyOverlay.h"

#include "mainwindow/PianoKey.h"

KeyOverlay::KeyOverlay()
{
    setOpaque (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

KeyOverlay::~KeyOverlay() = default;

int KeyOverlay::keyAt (float x, int y) const
{
    int found = -1;
    const int upperAreaHeight = keys.size() > 1 ? keys[1]->getHeight() : 0;

    if (y < upperAreaHeight)
    {
        // The hit areas grow from left to right in index order, so the last that starts at or
        // left of x is the key; the white key right of a black one starts a little past its edge.
        found = 0;
        for (int i = 0; i < keys.size(); ++i)
            if (keys[i]->hitX <= x)
                found = i;
    }
    else
    {
        for (int i = 0; i < keys.size(); ++i)
            if (keys[i]->kind != PianoKeys::blackKind && keys[i]->layoutBounds.getX() <= x)
                found = i;
    }

    return juce::isPositiveAndBelow (found, keyCount) ? found : -1;
}

void KeyOverlay::pressAt (float x, int y)
{
    const int k = keyAt (x, y);
    if (k >= 0)
        keys[k]->press (y);
}

void KeyOverlay::dragTo (float x, int y)
{
    const int k = keyAt (x, y);
    if (k < 0 || k == heldKey)
        return;

    if (heldKey == -1)
    {
        heldKey = k;
        keys[k]->press (y);
        return;
    }

    if (juce::isPositiveAndBelow (heldKey, keys.size()))
        keys[heldKey]->release();
    heldKey = -1;
}

void KeyOverlay::releaseAll()
{
    for (auto* key : keys)
        key->release();
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.position.x, e.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.position.x, e.y);
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    releaseAll();
}
