#pragma once

// The page commands of the main window: the ids of the buttons that ask for a page.
namespace ViewCommand
{
/** "PROGRAM" on the sequencer page: show the parameter editor. */
inline constexpr int programEditor = 97;
/** "SEQUENCER" on the parameter editor: show the sequencer page. */
inline constexpr int sequencer = 98;
} // namespace ViewCommand
