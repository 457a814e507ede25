#include "MidiSetupShared.h"

#include "model/ModalPrompts.h"
#include "model/PopupMenus.h"

int showMenuAtMousePosition (const TextIdList& items)
{
    // Lives until the modal menu has closed.
    const auto look = createPopupLookAndFeel();

    juce::PopupMenu menu;
    menu.setLookAndFeel (look.get());

    for (int i = 0; i < items.texts.size(); ++i)
    {
        if (items.isSeparator (i))
            menu.addSeparator();
        else
            menu.addItem (items.ids.getUnchecked (i), items.texts[i]);
    }

    return ModalPrompts::current().showMenu (menu, juce::PopupMenu::Options().withMousePosition());
}
