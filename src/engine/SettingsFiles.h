#pragma once

#include "PlatformServices.h"

#include <juce_core/juce_core.h>

// The files of the MIDI link live in the folder "Tralvendir" under the application-data folder.
// Both builds use the same folder and names. File access runs on the message thread.

juce::File getSettingsFolder (const AppDataFolder& appData);
/** "T4_plugsts.dat": the settings block. */
juce::File getSettingsFile (const AppDataFolder& appData);
/** "t4plports.dat": the chosen port names. */
juce::File getPortSettingsFile (const AppDataFolder& appData);
/** "data.tt4": the four program banks and the combo bank. */
juce::File getTetraDataFile (const AppDataFolder& appData);
/** ".locks": the hidden folder in the settings folder that holds the locks between processes of
    the shared files (see SharedFileLock). */
juce::File getLockFolder (const AppDataFolder& appData);

/** The whole content of the file when the path names an existing file that is not a folder,
    else an empty block. */
juce::MemoryBlock readWholeFile (const juce::File& path);

/** What reading a file found. */
enum class FileReadResult
{
    missing,      ///< nothing there, or a folder
    unreadable,   ///< something there that could not be read whole
    read          ///< read whole (it may be empty)
};

/** Reads the whole file into `content` (emptied unless the result is `read`). */
FileReadResult readExistingFile (const juce::File& path, juce::MemoryBlock& content);

/** The Tetra Data image to write when instances share the file: `ours` (this instance's banks, a
    whole image), except that every record it left as it was in `before` (the image it loaded or
    last wrote) is taken from `file` (the file's content as it is now), where the file holds that
    record whole. When `before` or `ours` is not a whole image, `ours`. */
juce::MemoryBlock mergeTetraDataFile (const juce::MemoryBlock& file, const juce::MemoryBlock& before,
                                      const juce::MemoryBlock& ours);

/** Writes the block (an empty block gives an empty file) to a temporary file beside the target,
    creating the folder when needed, and replaces the target with it only when every byte was
    written; on any failure the target is left as it was. Returns false on failure, and when the
    path names a folder (nothing is written then). */
bool saveDataToFile (const juce::MemoryBlock& block, const juce::File& path);
