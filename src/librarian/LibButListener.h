#pragma once

class LibBut;

/** What a library button reports to the objects registered with it. The id is always the
    button's `LibBut::buttonId`. */
class LibButListener
{
public:
    virtual ~LibButListener() = default;

    /** The button was pressed. */
    virtual void libButClicked (LibBut& button, int id) = 0;
    /** The pointer entered the button. */
    virtual void libButEntered (LibBut& button, int id) = 0;
    /** The pointer left the button. */
    virtual void libButExited (LibBut& button, int id) = 0;
};
