#pragma once

#include "model/TextIdList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Every popup menu of the system is black with white text and a grey highlight. The menus are
// modal and shown through ModalPrompts; message thread only.

/** A new look for popup menus; it must outlive every menu it is given to. */
std::unique_ptr<juce::LookAndFeel_V2> createPopupLookAndFeel();

/** Shows the menu in the popup look with the given options and waits for the choice. Returns the
    chosen id, or 0 when the menu was dismissed; the menu keeps no look afterwards. */
int showPopupMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options);

/** Offers the 128 note names at the mouse position and waits for the choice. Returns the chosen
    note 0 to 127, or -1 when the menu was dismissed. */
int showNoteMenu();

/** Offers the list's texts (separators where an entry has no id above 0) attached to `target` and
    waits for the choice. Returns the chosen id, or 0 when the menu was dismissed; an empty list
    shows no menu. */
int showListMenu (const TextIdList& list, juce::Component& target);

/** Offers the list's texts (separators where an entry has no id above 0) with the given options and
    waits for the choice. Returns the chosen id, or 0 when the menu was dismissed. */
int showListMenu (const TextIdList& list, const juce::PopupMenu::Options& options);
