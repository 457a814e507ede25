// kervex-probe: loads a VST3 bundle as a host would and prints what the host sees.
//
//   kervex-probe BUNDLE.vst3 [--params FROM:TO] [--programs N] [--screenshot FILE.png] [--delay MS]
//                [--restore COUNT|headless] [--restore-params FROM:TO] [--seed N] [--play]
//   kervex-probe BUNDLE.vst3 --alongside OTHER.vst3 [--rounds N]

#include "ProbeReport.h"
#include "ProbeRestoration.h"
#include "ProbeScreenshot.h"
#include "ProbeSideBySide.h"

#include <iostream>

namespace
{
// Prints the synopsis and returns 2, which sets bad usage apart from the 1 that every failed check
// or missing file returns.
int usage()
{
    std::cerr << "usage: kervex-probe BUNDLE.vst3 [--params FROM:TO] [--programs N] [--screenshot FILE.png] [--delay MS]\n"
                 "                    [--restore COUNT|headless] [--restore-params FROM:TO] [--seed N] [--play]\n"
                 "       kervex-probe BUNDLE.vst3 --alongside OTHER.vst3 [--rounds N]\n";
    return 2;
}

// Splits "FROM:TO" at the first colon, so "3:10" gives {3, 10}. A text without a colon gives an
// end of 0, and a part that is not a number reads as 0.
juce::Range<int> parseRange (const juce::String& text)
{
    return { text.upToFirstOccurrenceOf (":", false, false).getIntValue(),
             text.fromFirstOccurrenceOf (":", false, false).getIntValue() };
}

// Takes each option's value by advancing i past it. An option with no value after it, an unknown
// option and a second bare path all fall through to return false. A repeated option keeps its last
// value. Succeeds only once a bundle path was given.
bool parseOptions (const juce::StringArray& args, ProbeOptions& options)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Guards every option with a value, so a trailing "--seed" fails the parse and never reads
        // past the end.
        const auto hasValue = i + 1 < args.size();

        if (arg == "--params" && hasValue)
            options.parameterRange = parseRange (args[++i]);
        else if (arg == "--restore" && hasValue)
        {
            const auto& value = args[++i];
            // "headless" forces the count to 0 so that main skips the counted check. Any other
            // text that is not a number also yields 0, which turns off both checks.
            options.headlessRestore = value == "headless";
            options.restoreCount = options.headlessRestore ? 0 : value.getIntValue();
        }
        else if (arg == "--restore-params" && hasValue)
            options.restoreRange = parseRange (args[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = args[++i].getLargeIntValue();
        else if (arg == "--programs" && hasValue)
            options.programsToList = args[++i].getIntValue();
        else if (arg == "--screenshot" && hasValue)
            options.screenshot = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (arg == "--play")
            options.playing = true;
        else if (arg == "--alongside" && hasValue)
            options.alongside = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else if (arg == "--rounds" && hasValue)
            options.rounds = args[++i].getIntValue();
        else if (arg == "--delay" && hasValue)
            options.screenshotDelayMs = args[++i].getIntValue();
        else if (! arg.startsWith ("--") && options.bundle == juce::File())
            options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        else
            return false;
    }
    return options.bundle != juce::File();
}
} // namespace

// The arguments after the program name are decoded as UTF-8 before parsing.
int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    ProbeOptions options;
    if (! parseOptions (args, options))
        return usage();

    // Checked before JUCE is initialised, so a wrong path costs no start-up.
    if (! options.bundle.exists())
    {
        std::cerr << "no such bundle: " << options.bundle.getFullPathName() << "\n";
        return 1;
    }

    // The side-by-side run replaces everything below. The report, restoration and screenshot
    // options play no part in it.
    if (options.alongside != juce::File())
    {
        if (! options.alongside.exists())
        {
            std::cerr << "no such bundle: " << options.alongside.getFullPathName() << "\n";
            return 1;
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        return runSideBySide (options.bundle, options.alongside, options.rounds) ? 0 : 1;
    }

    // The display has to be there before JUCE opens it.
    bool haveDisplay = false;
    // A display is sought only for a screenshot. Its message is printed whether or not one came
    // up.
    if (options.screenshot != juce::File())
    {
        juce::String message;
        haveDisplay = ensureDisplay (message);
        if (message.isNotEmpty())
            std::cout << "display: " << message << "\n";
    }

    // A private display started above is stopped on every way out.
    const struct StopDisplayOnExit { ~StopDisplayOnExit() { stopPrivateDisplay(); } } stopDisplayOnExit;

    // Failed checks only set the result, so every later check still runs. The early returns are
    // kept for an instance that never came to exist.
    int result = 0;
    {
        // Scoped so that JUCE shuts down at the end of this block, which comes before the private
        // display is stopped by the guard declared earlier. This also holds on the early returns.
        juce::ScopedJuceInitialiser_GUI juce;
        if (haveDisplay)
            installLenientXErrorHandler();

        juce::String error;
        // Reads the module's factory directly, before JUCE's format loads the same bundle.
        const auto classes = readFactoryClasses (options.bundle, error);
        if (classes.isEmpty())
        {
            std::cerr << error << "\n";
            return 1;
        }

        for (int i = 0; i < classes.size(); ++i)
        {
            const auto& c = classes.getReference (i);
            std::cout << "class " << i << ": \"" << c.name << "\" category \"" << c.category << "\" sub-categories \""
                      << c.subCategories << "\" flags " << (int) c.classFlags << " vendor \"" << c.vendor << "\" version \""
                      << c.version << "\" sdk \"" << c.sdkVersion << "\" id " << c.classIdHex << " (manufacturer "
                      << c.manufacturerCode << ", plug-in " << c.pluginCode << ")\n";
        }

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile (descriptions, options.bundle.getFullPathName());
        if (descriptions.isEmpty())
        {
            std::cerr << "the bundle holds no plug-in\n";
            return 1;
        }

        juce::String createError;
        // Only the first description found is instantiated, at the same 48 kHz and 256-sample
        // block that the report later prepares with.
        auto plugin = format.createInstanceFromDescription (*descriptions[0], 48000.0, 256, createError);
        if (plugin == nullptr)
        {
            std::cerr << "cannot create the plug-in: " << createError << "\n";
            return 1;
        }

        if (! printInstanceReport (*plugin, options))
            result = 1;

        // Both restoration checks run on the instance the report has just used, with the state it
        // left behind.
        if (options.restoreCount > 0 && ! checkStateRestoration (*plugin, options))
            result = 1;

        if (options.headlessRestore && ! checkHeadlessStateRestoration (*plugin, options))
            result = 1;

        if (options.screenshot != juce::File())
        {
            juce::String message = "no display";
            // Without a display the screenshot is never attempted and the message stays "no
            // display".
            const bool ok = haveDisplay && takeEditorScreenshot (*plugin, options.screenshot, options.screenshotDelayMs, message);
            std::cout << "screenshot: " << (ok ? options.screenshot.getFullPathName() + " (" + message + ")" : "failed, " + message) << "\n";
            if (! ok)
                result = 1;
        }

        // The instance is destroyed while JUCE is still initialised.
        plugin.reset();
    }

    return result;
}
