#include "MainWindowLayout.h"

namespace MainWindowLayout
{
BankBrowserPlaces bankBrowserPlaces (int width, int keyboardTop, float scale)
{
    // Only the margins scale; the block of buttons and lists is centred by h and may begin left of
    // the browser in a narrow window. The list shows whole rows.
    const int f = (int) ((float) browserFrameMargin * scale);
    const int g = (int) ((float) browserBlockTop * scale);
    const int h = (width - browserBlockWidth) / 2;
    constexpr int listTopGap = 40;
    constexpr int listBottomRoom = 84;
    const int listHeight = ((keyboardTop - g - listBottomRoom) / browserRowHeight) * browserRowHeight;
    const auto button = [] (int x, int y) { return juce::Rectangle<int> (x, y, browserButtonWidth, browserButtonHeight); };

    BankBrowserPlaces places;
    // The browser ends one pixel above the keyboard panel.
    places.browser = { 0, titleStripHeight, width, keyboardTop - titleStripHeight - 1 };

    constexpr int frameBottomRoom = 30;
    places.frame = { f, g, width - 2 * f, keyboardTop - g - frameBottomRoom };

    constexpr int bankButtonLeft = 100;
    constexpr int rowStride = 36;
    for (int k = 0; k < 4; ++k)
        places.bankButtons[k] = button (h - bankButtonLeft, g + listTopGap + rowStride * k);

    constexpr int buttonRowTop = 10;
    constexpr int buttonStride = 78;
    places.fileButton = button (h, g + buttonRowTop);
    places.midiButton = button (h + buttonStride, g + buttonRowTop);
    places.presetsButton = button (h + 2 * buttonStride, g + buttonRowTop);

    constexpr int switchLeft = 244;
    constexpr int switchTop = 16;
    places.loadedDataSwitch = { h + switchLeft, g + switchTop };

    places.list = { h, g + listTopGap, browserListWidth, listHeight };

    constexpr int categoryLeft = 380;
    for (int r = 0; r < browserCategoryRows; ++r)
        for (int c = 0; c < browserCategoryColumns; ++c)
            places.categoryButtons[c + browserCategoryColumns * r] = button (h + categoryLeft + buttonStride * c, g + listTopGap + rowStride * r);

    // OK sits under the last category column.
    constexpr int okGap = 22;
    places.okButton = button (places.categoryButtons[browserCategoryColumns - 1].getX(), g + listHeight + okGap);
    return places;
}
} // namespace MainWindowLayout
