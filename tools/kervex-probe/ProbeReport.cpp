/*
 * Examines a VST3 bundle in two ways. readFactoryClasses opens the module binary with dlopen and
 * reads its factory's class list directly, bypassing JUCE. printInstanceReport works on an
 * instance the host format created: it prints the description, buses, channels, parameters,
 * programs and state sizes. It also checks that parameter IDs are distinct and that a state set
 * back reads out byte for byte the same. Then it runs four audio blocks carrying a note on and a
 * note off, and lists any MIDI the plug-in sends. A failed check makes the report return false but
 * never cuts it short.
 */
#include "ProbeReport.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>
#include <iostream>
#include <map>

namespace
{
// Keeps printable ASCII (32 to 126) and shows any other byte as "?". For example, 0x41 gives 65 -
// 32 = 33, which is in range, so "A". 0x7F gives 95, which is not below 95, so "?".
juce::String fourCharacters (const char* bytes)
{
    juce::String text;
    for (int i = 0; i < 4; ++i)
        text += juce::isPositiveAndBelow ((int) (unsigned char) bytes[i] - 32, 95) ? juce::String::charToString (bytes[i]) : "?";
    return text;
}

// A path naming a file is taken as the module itself. Otherwise the Linux x86_64 layout inside the
// bundle is assumed, so "Synth.vst3" gives Contents/x86_64-linux/Synth.so.
juce::File findModuleBinary (const juce::File& bundle)
{
    if (bundle.existsAsFile())
        return bundle;

    const auto name = bundle.getFileNameWithoutExtension();
    return bundle.getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile (name + ".so");
}

void print (const juce::String& key, const juce::String& value)
{
    std::cout << key << ": " << value << "\n";
}

/** The plug-in's own state inside a hosted VST3 state: the component's bytes without the trailer
    the wrapper appends (eight zero bytes, its private data, their size and its marker). Empty when
    the state holds no component. */
juce::MemoryBlock processorStateOf (const juce::MemoryBlock& hostedState)
{
    // Null when the bytes are not in JUCE's binary XML form. The function then returns an empty
    // block.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostedState.getData(), (int) hostedState.getSize());

    if (xml == nullptr)
        return {};

    auto* component = xml->getChildByName ("IComponent");

    juce::MemoryBlock bytes;
    if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText().trim()))
        return {};

    static constexpr char marker[] = "JUCEPrivateData";
    const auto markerLength = sizeof (marker) - 1;
    auto size = bytes.getSize();

    // The size of the private data sits in the 8 bytes just before the 15-byte marker, stored
    // little-endian. For 1000 bytes with 100 private bytes, the trailer is 100 + 15 + 16 = 131,
    // which leaves 869. A claimed size larger than the block leaves the bytes as they are.
    if (size >= markerLength + 2 * sizeof (juce::int64)
        && std::memcmp (static_cast<const char*> (bytes.getData()) + size - markerLength, marker, markerLength) == 0)
    {
        juce::int64 privateSize = 0;
        std::memcpy (&privateSize, static_cast<const char*> (bytes.getData()) + size - markerLength - sizeof (privateSize),
                     sizeof (privateSize));
        const auto trailer = (size_t) juce::ByteOrder::swapIfBigEndian (privateSize) + markerLength + 2 * sizeof (juce::int64);

        if (trailer <= size)
            size -= trailer;
    }

    bytes.setSize (size);
    return bytes;
}
/** Prints the VST3 ID of every parameter the host sees, and a line for each parameter whose ID an
    earlier one already has: a host that finds two parameters under one ID automates the wrong one.
    Returns false when any ID repeats. */
bool printParameterIds (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    // emplace never overwrites, so each repeat is reported against the first parameter that had
    // the ID.
    std::map<juce::String, int> firstWithId;
    int repeated = 0;

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameters[i]);
        // Parameters that are not hosted ones all share "none", so a second one counts as a
        // repeat.
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String ("none");
        std::cout << "id of parameter " << i << ": " << id << "\n";

        const auto [first, inserted] = firstWithId.emplace (id, i);
        if (! inserted)
        {
            std::cout << "same id " << id << ": parameters " << first->second << " and " << i << "\n";
            ++repeated;
        }
    }

    print ("parameter ids", repeated == 0 ? juce::String ("distinct") : juce::String (repeated) + " repeated");
    return repeated == 0;
}
} // namespace

juce::Array<FactoryClass> readFactoryClasses (const juce::File& bundle, juce::String& error)
{
    juce::Array<FactoryClass> classes;
    const auto binary = findModuleBinary (bundle);

    // RTLD_NOW resolves every symbol at load, so a module with an unresolved symbol fails here
    // rather than later. RTLD_LOCAL keeps its symbols out of the global namespace.
    auto* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "cannot load " + binary.getFullPathName() + ": " + juce::String (dlerror());
        return classes;
    }

    using EntryFunction = bool (*) (void*);
    using ExitFunction = bool (*)();
    using FactoryFunction = Steinberg::IPluginFactory* (*)();

    auto entry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry"));
    auto exit = reinterpret_cast<ExitFunction> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));

    // ModuleEntry is optional, but when it is present it must succeed. Without GetPluginFactory,
    // ModuleEntry is never called.
    if (getFactory == nullptr || (entry != nullptr && ! entry (handle)))
    {
        error = "no plug-in factory in " + binary.getFullPathName();
        dlclose (handle);
        return classes;
    }

    if (auto* factory = getFactory())
    {
        Steinberg::IPluginFactory2* factory2 = nullptr;
        // When the query fails, factory2 stays null and each class falls back to the older
        // PClassInfo, with the vendor taken from the factory info.
        factory->queryInterface (Steinberg::IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));

        Steinberg::PFactoryInfo factoryInfo;
        factory->getFactoryInfo (&factoryInfo);

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            FactoryClass c;
            Steinberg::TUID cid {};

            if (factory2 != nullptr)
            {
                Steinberg::PClassInfo2 info;
                // A class that cannot be read is skipped, so list positions may not match factory
                // indices.
                if (factory2->getClassInfo2 (i, &info) != Steinberg::kResultOk)
                    continue;
                std::memcpy (cid, info.cid, sizeof (cid));
                c.name = info.name;
                c.category = info.category;
                c.subCategories = info.subCategories;
                c.vendor = info.vendor;
                c.version = info.version;
                c.sdkVersion = info.sdkVersion;
                c.classFlags = info.classFlags;
            }
            else
            {
                Steinberg::PClassInfo info;
                if (factory->getClassInfo (i, &info) != Steinberg::kResultOk)
                    continue;
                std::memcpy (cid, info.cid, sizeof (cid));
                c.name = info.name;
                c.category = info.category;
                c.vendor = factoryInfo.vendor;
            }

            // The 16 bytes become 32 hex digits with no separators.
            c.classIdHex = juce::String::toHexString (cid, (int) sizeof (cid), 0).toUpperCase();
            // Bytes 8 to 11 and 12 to 15 of the class ID are printed as the two four-character
            // codes.
            c.manufacturerCode = fourCharacters (cid + 8);
            c.pluginCode = fourCharacters (cid + 12);
            classes.add (c);
        }

        if (factory2 != nullptr)
            factory2->release();
        factory->release();
    }

    // ModuleExit runs only after every factory reference has been released.
    if (exit != nullptr)
        exit();
    dlclose (handle);
    return classes;
}

bool printInstanceReport (juce::AudioPluginInstance& plugin, const ProbeOptions& options)
{
    bool ok = true;
    const auto description = plugin.getPluginDescription();

    print ("name", plugin.getName());
    print ("descriptive name", description.descriptiveName);
    print ("vendor", description.manufacturerName);
    print ("version", description.version);
    print ("category", description.category);
    print ("instrument", description.isInstrument ? "yes" : "no");

    // Buses are listed as created, so a bus that starts off shows as disabled.
    for (const bool isInput : { true, false })
        for (int b = 0; b < plugin.getBusCount (isInput); ++b)
            if (auto* bus = plugin.getBus (isInput, b))
                print (juce::String (isInput ? "input bus " : "output bus ") + juce::String (b),
                       bus->getName() + ", " + juce::String (bus->getNumberOfChannels()) + " channels"
                           + (bus->isEnabled() ? "" : " (disabled)"));

    // A host switches the main buses on.
    plugin.enableAllBuses();
    // These channel totals are read after the buses were enabled, so they can exceed the sums
    // listed above.
    print ("audio inputs", juce::String (plugin.getTotalNumInputChannels()));
    print ("audio outputs", juce::String (plugin.getTotalNumOutputChannels()));
    print ("midi input", plugin.acceptsMidi() ? "yes" : "no");
    print ("midi output", plugin.producesMidi() ? "yes" : "no");

    const auto& parameters = plugin.getParameters();
    print ("parameters", juce::String (parameters.size()));
    int automatable = 0;
    for (auto* p : parameters)
        automatable += p->isAutomatable() ? 1 : 0;
    print ("automatable parameters", juce::String (automatable));
    if (! printParameterIds (parameters))
        ok = false;
    // The end is clipped to the parameter count.
    for (int i = options.parameterRange.getStart(); i < juce::jmin (options.parameterRange.getEnd(), parameters.size()); ++i)
    {
        auto* p = parameters[i];
        std::cout << "parameter " << i << ": \"" << p->getName (128) << "\" = " << p->getValue() << " \""
                  << p->getText (p->getValue(), 128) << "\"" << (p->isAutomatable() ? "" : " (not automatable)") << "\n";
    }

    print ("programs", juce::String (plugin.getNumPrograms()));
    for (int i = 0; i < juce::jmin (options.programsToList, plugin.getNumPrograms()); ++i)
        std::cout << "program " << i << ": \"" << plugin.getProgramName (i) << "\"\n";

    juce::MemoryBlock state, programState;
    plugin.getStateInformation (state);
    plugin.getCurrentProgramStateInformation (programState);
    print ("state bytes", juce::String ((int) state.getSize()));
    print ("program state bytes", juce::String ((int) programState.getSize()));

    const auto processorState = processorStateOf (state);
    print ("processor state bytes", juce::String ((int) processorState.getSize()));
    // Shows the first 26 bytes as text. A shorter state prints nothing.
    print ("processor state starts", processorState.getSize() >= 26 ? juce::String (static_cast<const char*> (processorState.getData()), 26) : juce::String());

    // The instance's own state is set back and read again. Any byte difference fails the report.
    plugin.setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock again;
    plugin.getStateInformation (again);
    const bool identical = again == state;
    print ("state round trip", identical ? "identical" : "different");
    ok = ok && identical;

    // A few blocks with MIDI fed in; everything the plug-in puts out is listed.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // The channel layout is set before prepareToPlay, which sizes the processing for it.
    plugin.setPlayConfigDetails (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    // One buffer with enough channels for either side is processed in place and cleared before
    // each block, so the input is silence.
    juce::AudioBuffer<float> audio (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    int midiOut = 0;
    for (int block = 0; block < 4; ++block)
    {
        audio.clear();
        juce::MidiBuffer midi;
        // A note on at sample 10 of block 0 and its note off at sample 20 of block 2. Blocks 1 and
        // 3 carry no input MIDI.
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        if (block == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 20);

        plugin.processBlock (audio, midi);

        // After processBlock the buffer holds what the plug-in put out.
        for (const auto metadata : midi)
        {
            std::cout << "midi out block " << block << " sample " << metadata.samplePosition << ": "
                      << juce::String::toHexString (metadata.data, metadata.numBytes) << "\n";
            ++midiOut;
        }
    }
    plugin.releaseResources();
    print ("midi out messages", juce::String (midiOut));

    return ok;
}
