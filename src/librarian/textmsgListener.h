#pragma once

/** The answer to a question of the text-entry overlay (`TextInputCont`), with the request code
    and the extra code that its owner gave it. The overlay neither hides itself nor changes when it
    reports: the listener reads the typed text and the category and hides it. */
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;

    /** OK (id 1201) was pressed. */
    virtual void textMsgOk (int requestCode, int extraCode) = 0;
    /** NO (id 1200) was pressed. */
    virtual void textMsgNo (int requestCode, int extraCode) = 0;
    /** Cancel (id 1202) was pressed. */
    virtual void textMsgCancel (int requestCode, int extraCode) = 0;
};
