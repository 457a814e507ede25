#pragma once

namespace juce
{
class Component;
}

/** Told by a window-tool strip (`WinMovCan`) what the window holding it should do: a
    `WindowToolCode` (120 minimise, 121 toggle full screen, 122 hide). `source` is the strip. Called on
    the message thread. No object is deleted through this interface. */
class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void winToolCommand (juce::Component* source, int code) = 0;
};
