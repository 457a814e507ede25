#pragma once

/** What the preset slot list (`Plugin_File`) tells the objects registered with it. */
class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;

    /** A row was pressed (65); a context press reports a second time with 90 (in the number and
        name columns) or 88 (beyond them). */
    virtual void plugFileChanged (int code) = 0;
    /** A row was double-clicked. */
    virtual void plugFileDoubleClicked() = 0;
};
