#pragma once

/** What the slot chooser of SET CURRENT (`TextSetCurCont`) reports: OK with the chosen slot, or
    CANCEL. The chooser neither hides itself nor changes anything; the listener does. */
class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;

    virtual void textSetCurChanged (int slot) = 0;
    virtual void textSetCurCancelled() = 0;
};
