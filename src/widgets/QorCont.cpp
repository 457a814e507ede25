#include "QorCont.h"

#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "widgets/WidgetEventCode.h"

namespace
{
// The caption line lies this far below the control's top edge.
constexpr int captionLineOffset = 16;

// The vertical slider's travel is divided into this many steps.
constexpr int sliderSteps = 61;
constexpr int sliderThumbHeightPixels = 31;

// Menu item ids are the value plus one, since id 0 means the menu was dismissed.
constexpr int menuIdOffset = 1;
} // namespace

void QorCont::configure (int newParamIndex, const juce::String& newCaption, int x, int y, int w, int h,
                         int newMinimum, int newMaximum, int newType, int newFormatId, int newListWidth)
{
    paramIndex = newParamIndex;
    caption = newCaption;
    minimum = newMinimum;
    maximum = newMaximum;
    type = newType;
    formatId = newFormatId;
    listWidth = newListWidth;

    designBounds = juce::Rectangle<int> (x, y - captionLineOffset, w, h).toFloat();
    designWidth = w;
    designHeight = h;
    value = 0;
    setBounds (x, y - captionLineOffset, w, h);

    if (type == ControlType::knob)
    {
        knobFrame = 0;
        knobRange = maximum - minimum;
    }
    else if (type == ControlType::verticalSlider)
    {
        sliderThumbHeight = sliderThumbHeightPixels;
        sliderStep = (maximum - minimum) / sliderSteps;
    }

    loadImagesForType();
}

void QorCont::showValueMenu (std::function<void (int)> chosen)
{
    juce::PopupMenu menu;

    for (int i = 0; i <= maximum; ++i)
    {
        const auto text = parameterValueText (formatId, i);
        if (text != kTextOutsideList)
            menu.addItem (i + menuIdOffset, text);
    }

    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this), *this,
                   [chosen = std::move (chosen)] (int id) { chosen (id - menuIdOffset); });
}
