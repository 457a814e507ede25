#pragma once

/** What the computer-keyboard player strip (`KeyPlayClass`) reports of the mouse: the pointer
    position in the coordinates of the strip's parent. The library manager window drags itself by
    these. */
class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;

    virtual void keyPlayMouseDown (int x, int y) = 0;
    virtual void keyPlayMouseUp (int x, int y) = 0;
    virtual void keyPlayMouseDrag (int x, int y) = 0;
};
