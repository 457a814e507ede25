// Throughput of the sound model: dump decoding and the Tetra Data image. Prints figures only.

#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/DSI_Combo.h"
#include "model/DSI_Program.h"
#include "model/TetraData.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Times `iterations` calls of `work (i)` with JUCE's high-resolution millisecond counter, without
// warm-up, and prints calls per second; for example 200000 calls in 0.5 s print 400000 per second.
template <typename Work>
void report (const char* what, int iterations, Work&& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < iterations; ++i)
        work (i);
    // Clamping to 1e-9 s keeps a run too short to register from dividing by zero.
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    std::cout << what << ": " << juce::roundToInt (iterations / juce::jmax (seconds, 1.0e-9)) << " per second ("
              << iterations << " in " << seconds << " s)\n";
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // Four program banks named A to D, each filled with the factory bank of the same index.
    juce::OwnedArray<Bank_Program> programBanks;
    for (int n = 0; n < 4; ++n)
    {
        programBanks.add (new Bank_Program ("Program Bank " + juce::String::charToString ('A' + n)));
        loadFactoryProgramBank (*programBanks[n], n);
    }
    Bank_Combo combos ("Combo Bank");
    loadFactoryCombos (combos);

    juce::Array<juce::uint8> programDump, comboDump;
    packProgramDump (programDump, programBanks[0]->data.getRawDataPointer(), 400, true, 0, 0);
    packComboDump (comboDump, combos.data.getRawDataPointer(), combos.data.size(), true, 0);

    DSI_Program program;
    DSI_Combo combo;
    // Counts the decodes that succeed; it is printed at the end, so every decode's result is used.
    int decoded = 0;
    report ("program dumps decoded (446 bytes)", 200000,
            [&] (int) { decoded += program.decodeDump (programDump.getRawDataPointer(), programDump.size()) ? 1 : 0; });
    report ("combo dumps decoded (1177 bytes)", 100000,
            [&] (int) { decoded += combo.decodeDump (comboDump.getRawDataPointer(), comboDump.size()) ? 1 : 0; });

    const Bank_Program* const banks[4] = { programBanks[0], programBanks[1], programBanks[2], programBanks[3] };
    juce::MemoryBlock image;
    // The image left by the last build is the one the parse timing reads, so the build must run
    // first.
    report ("Tetra Data images built", 2000, [&] (int) { image = buildTetraDataImage (banks, combos, '*'); });

    Bank_Program bank ("Program Bank");
    Bank_Combo comboBank ("Combo Bank");
    // Each round loads all four program banks into the same bank object in turn, then the combos.
    report ("Tetra Data images parsed", 2000, [&] (int)
    {
        for (int n = 0; n < 4; ++n)
            bank.loadFromTetraData (n, image);
        comboBank.loadFromTetraData (image);
    });

    std::cout << "(" << decoded << " dumps decoded, last image " << image.getSize() << " bytes)\n";
    return 0;
}
