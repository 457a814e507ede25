/*
 * Maps a host application's path to a host code. Rules in a fixed table are tried in order, each
 * against either the whole path or its last component, with case ignored unless the rule asks for
 * an exact match. The first rule that matches gives the code.
 */
#include "HostDetection.h"

namespace
{
enum class SearchIn { fullPath, fileName };
enum class Case { ignored, exact };

struct HostRule
{
    const char* word;
    SearchIn where;
    Case matching;
    int code;
};

// Tried in order; the first rule whose word occurs gives the code.
constexpr HostRule hostRules[] = {
    { "Live 6.", SearchIn::fullPath, Case::ignored, 1 },
    { "Live 7.", SearchIn::fullPath, Case::ignored, 2 },
    { "Live 8.", SearchIn::fullPath, Case::ignored, 3 },
    { "Live", SearchIn::fileName, Case::ignored, 4 },
    { "Adobe Premiere", SearchIn::fileName, Case::ignored, 5 },
    { "Logic", SearchIn::fileName, Case::exact, hostCodeDelayModes },
    { "Pro Tools", SearchIn::fileName, Case::ignored, 9 },
    { "Cubase 4", SearchIn::fileName, Case::ignored, 14 },
    { "Cubase 5", SearchIn::fileName, Case::ignored, 15 },
    { "Cubase 6", SearchIn::fileName, Case::ignored, 18 },
    { "Cubase 7", SearchIn::fileName, Case::ignored, 19 },
    { "Cubase", SearchIn::fileName, Case::ignored, 17 },
    { "Wavelab 7", SearchIn::fullPath, Case::ignored, 22 },
    { "Wavelab", SearchIn::fileName, Case::ignored, 23 },
    { "WaveBurner", SearchIn::fileName, Case::ignored, 27 },
    { "Digital Performer", SearchIn::fileName, Case::exact, 28 },
    { "reaper", SearchIn::fileName, Case::ignored, 11 },
    { "Studio One", SearchIn::fullPath, Case::ignored, 29 },
};
} // namespace

int hostCodeForPath (const juce::String& fullPath)
{
    // The path is taken apart as text, with no check that the file exists, only to get its last
    // component.
    const auto fileName = juce::File::createFileWithoutCheckingPath (fullPath).getFileName();

    for (const auto& rule : hostRules)
    {
        const auto& text = rule.where == SearchIn::fullPath ? fullPath : fileName;
        const bool found = rule.matching == Case::exact ? text.contains (rule.word) : text.containsIgnoreCase (rule.word);

        if (found)
            return rule.code;
    }

    // A path that matches no rule gives 0.
    return hostCodeUnknown;
}

int detectHost()
{
    return hostCodeForPath (juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName());
}
