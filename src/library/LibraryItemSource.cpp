/*
 * Reads one sample or pattern back out of a library file. It walks every chunk with a visitor that
 * keeps only the chunk at the wanted kind, bank and slot. The file's kind decides which walk runs,
 * and a file of any other kind reads nothing, so the result is null. For the preview, a sample's
 * audio is written into an in-memory 16-bit WAV, and a reader over that block is handed back.
 */
#include "library/LibraryItemSource.h"

#include "app/Exception.h"
#include "library/BankChunkWalker.h"
#include "library/LibraryFileReader.h"

namespace
{
// Reads the chunk at the wanted place and leaves every other one.
class PlaceReader : public BankChunkWalker::Visitor
{
public:
    PlaceReader (LibraryItem::Kind wantedKind, int wantedBank, int wantedSlot)
        : kind (wantedKind), bank (wantedBank), slot (wantedSlot) {}

    void bankFound (int, const juce::String&, int) override {}

    void sampleFound (int b, int s, juce::InputStream& stream) override
    {
        // Chunks that do not match are left to the walker. If two chunks match, the later one
        // replaces the earlier.
        if (kind == LibraryItem::Kind::sample && b == bank && s == slot)
        {
            sample = std::make_unique<SampleData>();
            sample->readFrom (stream);
        }
    }

    void patternFound (int b, int s, juce::InputStream& stream) override
    {
        if (kind == LibraryItem::Kind::pattern && b == bank && s == slot)
        {
            pattern = std::make_unique<SequenceData>();
            pattern->readFrom (stream);
        }
    }

    std::unique_ptr<SampleData> sample;
    std::unique_ptr<SequenceData> pattern;

private:
    LibraryItem::Kind kind;
    int bank, slot;
};

// Returned by value so that the caller can move out whichever pointer was filled; both stay null
// when nothing matched.
PlaceReader read (const juce::File& file, LibraryItem::Kind kind, int bank, int slot)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        throw Exception ("Error_FileFailedToOpen");

    PlaceReader place (kind, bank, slot);
    BankChunkWalker walker (place);

    switch (LibraryFileReader().kindOf (file))
    {
        case LibraryFileReader::FileKind::backup:     walker.walkBackup (stream); break;
        case LibraryFileReader::FileKind::bank:       walker.walkBank (stream, LibraryItem::noBank); break;
        case LibraryFileReader::FileKind::sample:     walker.walkSampleFile (stream); break;
        case LibraryFileReader::FileKind::patternSet: walker.walkPatternSet (stream, LibraryItem::noBank); break;
        default:                                      break;
    }
    return place;
}
}

namespace LibraryItemSource
{
std::unique_ptr<SampleData> readSample (const juce::File& file, int bank, int slot)
{
    return std::move (read (file, LibraryItem::Kind::sample, bank, slot).sample);
}

std::unique_ptr<SequenceData> readPattern (const juce::File& file, int bank, int slot)
{
    return std::move (read (file, LibraryItem::Kind::pattern, bank, slot).pattern);
}

std::unique_ptr<juce::AudioFormatReader> audioReaderFor (const SampleData& sample)
{
    juce::MemoryBlock wave;
    juce::WavAudioFormat format;
    {
        // Writes into the local block from its start. Once a writer is created it owns the stream
        // and deletes it when the writer is destroyed at the end of this scope.
        auto* out = new juce::MemoryOutputStream (wave, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (out, sample.getSampleRate(),
                                                                                (unsigned int) sample.getNumChannels(), 16, {}, 0));
        if (writer == nullptr)
        {
            // No writer took the stream, so it is freed here.
            delete out;
            return nullptr;
        }

        // The writer finishes the file and lets go of the stream as it ends.
        writer->writeFromAudioSampleBuffer (sample.getAudio(), 0, sample.getNumFrames());
    }

    // The input stream keeps its own copy of the bytes, since wave ends with this function, and
    // the reader owns that stream.
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new juce::MemoryInputStream (wave, true), true));
}
}
