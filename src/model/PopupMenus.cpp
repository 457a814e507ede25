#include "PopupMenus.h"

#include "model/Prompts.h"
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

void showPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                    Prompts::MenuChosen chosen)
{
    // The look lives until the menu has answered or gone: the answer's handler holds it. The shown
    // menu is a copy, so the caller's menu lets go of the look at once.
    std::shared_ptr<juce::LookAndFeel_V2> look = createPopupLookAndFeel();
    menu.setLookAndFeel (look.get());
    const juce::PopupMenu shown (menu);
    menu.setLookAndFeel (nullptr);

    Prompts::current().showMenu (shown, options, owner, [look, chosen = std::move (chosen)] (int id)
    {
        if (chosen)
            chosen (id);
    });
}

void showNoteMenu (juce::Component& owner, Prompts::MenuChosen chosen)
{
    juce::PopupMenu menu;

    for (int note = 0; note < noteCount; ++note)
        menu.addItem (note + noteItemIdOffset, noteName (note));

    showPopupMenu (menu, juce::PopupMenu::Options().withMousePosition(), owner,
                   [chosen = std::move (chosen)] (int id) { chosen (id - noteItemIdOffset); });
}

void showListMenu (const TextIdList& list, const juce::PopupMenu::Options& options, juce::Component& owner,
                   Prompts::MenuChosen chosen)
{
    juce::PopupMenu menu;

    for (int i = 0; i < list.texts.size(); ++i)
    {
        if (list.isSeparator (i))
            menu.addSeparator();
        else
            menu.addItem (list.ids.getUnchecked (i), list.texts[i]);
    }

    showPopupMenu (menu, options, owner, std::move (chosen));
}

void showListMenu (const TextIdList& list, juce::Component& target, Prompts::MenuChosen chosen)
{
    if (list.texts.isEmpty())
    {
        chosen (0);
        return;
    }

    showListMenu (list, juce::PopupMenu::Options().withTargetComponent (target), target, std::move (chosen));
}
