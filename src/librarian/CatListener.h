#pragma once

/** What the library page's category grid (`CatContainer`) reports. */
class CatListener
{
public:
    virtual ~CatListener() = default;

    /** Category button `index` was released over; 27 means every category. */
    virtual void categorySelected (int index) = 0;
};
