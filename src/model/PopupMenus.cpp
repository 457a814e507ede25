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

int showPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Lives until the modal menu has closed; the menu lets go of it before it is deleted.
    const auto look = createPopupLookAndFeel();
    menu.setLookAndFeel (look.get());
    const int chosen = ModalPrompts::current().showMenu (menu, options);
    menu.setLookAndFeel (nullptr);
    return chosen;
}

int showNoteMenu()
{
    juce::PopupMenu menu;

    for (int note = 0; note < noteCount; ++note)
        menu.addItem (note + noteItemIdOffset, noteName (note));

    return showPopupMenu (menu, juce::PopupMenu::Options().withMousePosition()) - noteItemIdOffset;
}

int showListMenu (const TextIdList& list, const juce::PopupMenu::Options& options)
{
    juce::PopupMenu menu;

    for (int i = 0; i < list.texts.size(); ++i)
    {
        if (list.isSeparator (i))
            menu.addSeparator();
        else
            menu.addItem (list.ids.getUnchecked (i), list.texts[i]);
    }

    return showPopupMenu (menu, options);
}

int showListMenu (const TextIdList& list, juce::Component& target)
{
    if (list.texts.isEmpty())
        return 0;

    return showListMenu (list, juce::PopupMenu::Options().withTargetComponent (target));
}
