#pragma once

/** What the program library list (`QorFile`) reports to the library page. */
class QorFileListener
{
public:
    virtual ~QorFileListener() = default;

    /** Code 202 with value 100 after every rebuild of the row index; code 201 with the record
        index when a row becomes selected. */
    virtual void qorFileChanged (int code, int value) = 0;
    /** The list was double-clicked (anywhere in it); both arguments are 0. */
    virtual void qorFileDoubleClicked (int, int) = 0;
};
