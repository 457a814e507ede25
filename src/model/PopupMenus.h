#pragma once

#include "model/Prompts.h"
#include "model/TextIdList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Every popup menu of the system is black with white text and a grey highlight. The menus do not
// wait: each is shown through Prompts for an owner, and its choice arrives later in a callback
// that runs only while the owner exists (see Prompts). Message thread only.

/** A new look for popup menus; it must outlive every menu it is given to. */
std::unique_ptr<juce::LookAndFeel_V2> createPopupLookAndFeel();

/** Shows the menu in the popup look with the given options; `chosen` receives the chosen id, or 0
    when the menu was dismissed. The menu keeps no look afterwards. */
void showPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                    Prompts::MenuChosen chosen);

/** Offers the 128 note names at the mouse position; `chosen` receives the chosen note 0 to 127, or
    -1 when the menu was dismissed. */
void showNoteMenu (juce::Component& owner, Prompts::MenuChosen chosen);

/** Offers the list's texts (separators where an entry has no id above 0) attached to `target`, its
    owner; `chosen` receives the chosen id, or 0 when the menu was dismissed. An empty list shows no
    menu and answers 0 at once. */
void showListMenu (const TextIdList& list, juce::Component& target, Prompts::MenuChosen chosen);

/** Offers the list's texts (separators where an entry has no id above 0) with the given options;
    `chosen` receives the chosen id, or 0 when the menu was dismissed. */
void showListMenu (const TextIdList& list, const juce::PopupMenu::Options& options, juce::Component& owner,
                   Prompts::MenuChosen chosen);
