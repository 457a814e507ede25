/*
 * Builds the Tetra Data image and reads records back out of one. The builder writes the first
 * byte, the open marker, each program bank between its own markers, then the combo bank and the
 * close marker, padding every bank to its full size so the total matches tetraDataSize. The reader
 * copies whole records from a possibly short image and takes the rest from the factory image at
 * the same offsets.
 */
#include "model/TetraData.h"

#include "model/BankFolder.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"

#include <cstring>

using namespace kervex::model;

namespace
{
void appendText (juce::MemoryOutputStream& out, const char* text)
{
    out.write (text, std::strlen (text));
}

void appendBank (juce::MemoryOutputStream& out, const juce::Array<juce::uint8>* bankData, int bankBytes)
{
    // A null bank counts as zero bytes and a long bank is cut to bankBytes; the padding below
    // makes up the rest, so a 100-byte bank for a bankBytes of 128 gets 28 zero bytes.
    const int available = bankData != nullptr ? juce::jmin (bankData->size(), bankBytes) : 0;

    if (available > 0)
        out.write (bankData->getRawDataPointer(), (size_t) available);

    out.writeRepeatedByte (0, (size_t) (bankBytes - available));
}

/** Copies `length` bytes from `offset` of `image` into `out`, zeros where the image has none. */
void copyWithZeros (const juce::MemoryBlock& image, juce::int64 offset, int length, juce::uint8* out)
{
    const auto size = (juce::int64) image.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (image.getData());

    // Positions before 0 or past the image's end become zero, so a short factory image is never
    // read out of range.
    for (int i = 0; i < length; ++i)
        out[i] = (offset + i >= 0 && offset + i < size) ? bytes[offset + i] : 0;
}
} // namespace

juce::MemoryBlock buildTetraDataImage (const Bank_Program* const programBanks[4], const Bank_Combo& comboBank,
                                       juce::uint8 firstByte)
{
    juce::MemoryOutputStream out ((size_t) tetraDataSize);

    out.writeByte ((char) firstByte);
    appendText (out, tetraDataOpenMarker);

    for (int n = 0; n < numProgramBanks; ++n)
    {
        appendText (out, programBankOpenMarkers[n]);
        appendBank (out, programBanks[n] != nullptr ? &programBanks[n]->data : nullptr, programBankBytes);
        appendText (out, programBankCloseMarkers[n]);
    }

    appendText (out, comboBankOpenMarker);
    appendBank (out, &comboBank.data, comboBankBytes);
    appendText (out, comboBankCloseMarker);
    appendText (out, tetraDataCloseMarker);

    jassert ((int) out.getDataSize() == tetraDataSize);
    return out.getMemoryBlock();
}

void readTetraDataRecords (const juce::MemoryBlock& image, int offset, int recordSize, int numRecords,
                           juce::Array<juce::uint8>& out)
{
    const int length = juce::jmax (0, recordSize * numRecords);
    juce::Array<juce::uint8> result;
    result.insertMultiple (0, 0, length);

    const auto imageSize = (juce::int64) image.getSize();
    // Only records lying wholly inside the image count: with 250 bytes after offset and recordSize
    // 100, two records (200 bytes) come from the image and the rest from the factory image. An
    // offset past the end gives a negative quotient, clamped to 0.
    const auto wholeRecords = (offset < 0 || recordSize <= 0)
                                  ? 0
                                  : (int) juce::jlimit ((juce::int64) 0, (juce::int64) numRecords, (imageSize - offset) / recordSize);
    const int fromImage = wholeRecords * recordSize;

    if (fromImage > 0)
        std::memcpy (result.getRawDataPointer(), static_cast<const juce::uint8*> (image.getData()) + offset, (size_t) fromImage);

    if (fromImage < length)
    {
        BankFolder folder;
        const auto factory = folder.copyFactoryImage();
        copyWithZeros (factory, (juce::int64) offset + fromImage, length - fromImage, result.getRawDataPointer() + fromImage);
    }

    // Swapped in only once complete, so `out` never holds a partly filled result.
    out.swapWith (result);
}
