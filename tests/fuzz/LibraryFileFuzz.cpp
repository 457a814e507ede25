// The program library file reader: any bytes as the file chosen with the library page's "From
// Library File" (a library, or a program bank file offered as one), and as "default_Lib.t4l" read
// when the page is built. The library holds only whole records taken from the file, each once, and
// what it holds is written back and read again unchanged; a default library that is not one is
// never written over.

#include "FileManFuzzSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/LibClass.h"
#include "model/Prompts.h"
#include "support/TestPlatform.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr size_t head = 13;
constexpr size_t recordSize = 400;

/** Chooses "From Library File" in every menu and answers every open chooser with the input's file. */
class InputFileChooser final : public filefuzz::AtOnceAnswers
{
public:
    InputFileChooser() : AtOnceAnswers (juce::File::createTempFile (".t4l"), 200, false) {}
};

/** JUCE, the platform, a processor and its library page, set up once for the whole run; the
    input's file and the platform's folder are deleted when the process ends. */
struct Rig
{
    Rig()
    {
        processor = std::make_unique<KervexAudioProcessor> (platform.services());
        page = std::make_unique<LibClass> (*processor);
        page->setBounds (0, 0, 1000, 528);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    InputFileChooser chooser;
    Prompts::ScopedOverride installed { chooser };
    TestPlatform platform;
    std::unique_ptr<KervexAudioProcessor> processor;
    std::unique_ptr<LibClass> page;
};

Rig& rig()
{
    static Rig* shared = []
    {
        auto* r = new Rig();
        std::atexit ([]
        {
            shared->chooser.file.deleteFile();
            shared->platform.folder.getFolder().deleteRecursively();
        });
        return r;
    }();
    return *shared;
}

void check (bool holds)
{
    if (! holds)
        std::abort();
}

void writeFile (const juce::File& file, const std::uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    file.create();
    if (size > 0)
        file.replaceWithData (data, size);
}

bool startsWithHead (const std::uint8_t* data, size_t size)
{
    return size >= head && std::memcmp (data, "PX______Libr>", head) == 0;
}

/** True when some 446-byte stretch of the input begins with F0 and ends with F7. */
bool holdsProgramDumps (const std::uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 445 < size; ++i)
        if (data[i] == 0xF0 && data[i + 445] == 0xF7)
            return true;
    return false;
}

/** The library's counts and rows agree with its records. */
void checkIndex (const QorFile& list)
{
    int counted = 0;
    for (int i = 0; i < list.recordCount(); ++i)
        counted += list.record (i)[117] < 30 ? 1 : 0;

    int sum = 0;
    for (const auto c : list.categoryCounts)
        sum += c;

    check (list.categoryCounts.size() == 30 && sum == counted);
    check (list.rowCount == list.recordCount() && list.rows.size() == list.rowCount);
    check (list.selectedRecord == -1 && list.firstVisibleRow == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& r = rig();
    auto& list = *r.page->list;

    // Chosen with "From Library File" into an empty library: the import becomes the library.
    writeFile (r.chooser.file, data, size);
    list.records.reset();
    list.rebuildIndex (0);
    r.page->libButClicked (*r.page->buttons[0], 1319);

    const int n = list.recordCount();
    check (list.records.getSize() == (size_t) n * recordSize);
    check (r.page->overlay == nullptr || ! r.page->overlay->isVisible());

    if (startsWithHead (data, size) || ! holdsProgramDumps (data, size))
    {
        // A library: every record is one of the file's whole records, in file order, each once.
        const size_t inFile = size >= head ? (size - head) / recordSize : 0;
        check ((size_t) n <= inFile);
        size_t from = 0;
        for (int i = 0; i < n; ++i)
        {
            while (from < inFile && std::memcmp (data + head + from * recordSize, list.record (i), recordSize) != 0)
                ++from;
            check (from < inFile);
            ++from;
            for (int j = 0; j < i; ++j)
                check (std::memcmp (list.record (j), list.record (i), recordSize) != 0);
        }
    }
    else
    {
        // A program bank: at most a record per dump, each with zeros past its 384 dumped bytes.
        check (n >= 1 && (size_t) n <= size / 446);
        for (int i = 0; i < n; ++i)
            for (size_t b = 384; b < recordSize; ++b)
                check (list.record (i)[b] == 0);
    }
    checkIndex (list);

    // What the library holds is written back and read again unchanged.
    const auto copy = juce::File::createTempFile (".t4l");
    const juce::MemoryBlock before (list.records);
    const bool written = list.writeLibraryFile (copy);
    check (written == (n > 0));
    if (written)
    {
        check (copy.getSize() == (juce::int64) (26 + recordSize * (size_t) n));
        juce::MemoryBlock back;
        copy.loadFileAsData (back);
        list.appendRecords (back, head);
        list.commitImport (false);
        check (list.records == before);
    }
    copy.deleteFile();

    // As the default library: every whole record after the head, repeats included, when it starts
    // with the head; otherwise nothing, and the page says so and never writes the file.
    const auto defaultLibrary = getDefaultLibraryFile (r.platform.folder);
    writeFile (defaultLibrary, data, size);
    list.records.reset();
    r.page->readDefaultLibrary();
    const bool library = size == 0 || startsWithHead (data, size);
    const size_t whole = library && size >= head + recordSize ? (size - head) / recordSize : 0;
    check (list.records.getSize() == whole * recordSize);
    check (whole == 0 || std::memcmp (list.records.getData(), data + head, whole * recordSize) == 0);
    checkIndex (list);
    check ((r.page->overlay != nullptr && r.page->overlay->isVisible()) == ! library);

    if (! library)
    {
        r.page->textMsgNo (0, 0);
        list.records.setSize (recordSize, true);
        check (! r.page->storeDefaultLibrary());
        juce::MemoryBlock kept;
        check (defaultLibrary.loadFileAsData (kept) && kept.getSize() == size
               && (size == 0 || std::memcmp (kept.getData(), data, size) == 0));
    }

    return 0;
}
