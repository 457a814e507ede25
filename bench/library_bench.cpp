// The program library with 10,000 records: reading it from its file, rebuilding the index (all
// and one category), adding one program, scrolling with a repaint per step, and writing the file.
// Prints milliseconds only.

#include "BenchTiming.h"
#include "librarian/QorFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
constexpr int libraryRecords = 10000;

/** A library file of `count` records. With `alike` every record has the same category, name and
    first byte, so the duplicate test must look at the whole record; otherwise categories and names
    vary. Every hundredth record repeats the one before it. */
juce::MemoryBlock libraryFile (int count, bool alike)
{
    juce::Random random (1234);
    juce::MemoryOutputStream out;
    out.write ("PX______Libr>", 13);
    juce::uint8 record[400] = {};

    for (int i = 0; i < count; ++i)
    {
        if (i % 100 != 99)
        {
            for (auto& b : record)
                b = (juce::uint8) random.nextInt (128);

            const auto name = juce::String (alike ? "Pad" : "Sound ") + (alike ? "" : juce::String (i % 300));
            for (int c = 0; c < 16; ++c)
                record[184 + c] = (juce::uint8) (c < name.length() ? name[c] : ' ');
            record[117] = (juce::uint8) (alike ? 24 : random.nextInt (26));
            if (alike)
                record[0] = 0;
        }
        out.write (record, sizeof (record));
    }

    out.write ("<PX______Libr", 13);
    return out.getMemoryBlock();
}

double milliseconds (double nanoseconds)
{
    return nanoseconds / 1.0e6;
}

void print (const char* what, double nanoseconds)
{
    std::cout << what << ": " << juce::String (milliseconds (nanoseconds), 3) << " ms\n";
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    for (const bool alike : { false, true })
    {
        const auto file = libraryFile (libraryRecords, alike);
        QorFile list;
        list.listWidth = 302;
        list.setBounds (0, 0, 334, 34 * 15);

        std::cout << libraryRecords << " records" << (alike ? " alike in category, name and first byte" : "") << "\n";
        print ("  load (read the records, drop repeats, commit, rebuild)", nanosecondsEach (5, [&] (int)
        {
            list.appendRecords (file, 13);
            list.commitImport (false);
        }, 1));
        std::cout << "  records kept: " << list.recordCount() << "\n";

        print ("  rebuild, all categories", nanosecondsEach (50, [&] (int) { list.rebuildIndex (0); }, 5));
        list.filterCategory = 24;
        print ("  rebuild, one category", nanosecondsEach (50, [&] (int) { list.rebuildIndex (1); }, 5));
        list.rebuildIndex (0);

        juce::MemoryBlock newProgram (400, true);
        print ("  add one program (compared with the whole library)", nanosecondsEach (20, [&] (int i)
        {
            newProgram[1] = (char) (i + 1);
            list.importProgramFile ("New", newProgram);
        }));

        juce::Image canvas (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
        print ("  one scroll step with its repaint", nanosecondsEach (500, [&] (int i)
        {
            list.wheelMoved (i % 200 < 100 ? -1.0f : 1.0f);
            juce::Graphics g (canvas);
            list.paint (g);
        }, 10));

        const auto target = juce::File::createTempFile (".t4l");
        print ("  write the library file", nanosecondsEach (5, [&] (int) { list.writeLibraryFile (target); }));
        target.deleteFile();
    }

    return 0;
}
