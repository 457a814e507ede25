#include "PopupMenus.h"

#include "model/ModalPrompts.h"
#include "model/ParameterVocabulary.h"

namespace
{
constexpr int noteCount = 128;

// The note menu's item ids are the note plus one, since id 0 means the menu was dismissed.
constexpr int noteItemIdOffset = 1;
} // namespace

std::unique_ptr<juce::LookAndFeel_V2> createPopupLookAndFeel()
{
    auto look = std::make_unique<juce::LookAndFeel_V2>();
    look->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    look->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    look->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return look;
}

int showNoteMenu()
{
    // Lives until the modal menu has closed.
    const auto look = createPopupLookAndFeel();

    juce::PopupMenu menu;
    menu.setLookAndFeel (look.get());

    for (int note = 0; note < noteCount; ++note)
        menu.addItem (note + noteItemIdOffset, noteName (note));

    return ModalPrompts::current().showMenu (menu, juce::PopupMenu::Options().withMousePosition())
           - noteItemIdOffset;
}

int showListMenu (const TextIdList& list, juce::Component& target)
{
    if (list.texts.isEmpty())
        return 0;

    const auto look = createPopupLookAndFeel();

    juce::PopupMenu menu;
    menu.setLookAndFeel (look.get());

    for (int i = 0; i < list.texts.size(); ++i)
    {
        if (list.isSeparator (i))
            menu.addSeparator();
        else
            menu.addItem (list.ids.getUnchecked (i), list.texts[i]);
    }

    return ModalPrompts::current().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (target));
}
