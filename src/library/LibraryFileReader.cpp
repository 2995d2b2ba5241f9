/*
 * Turns one file into library items. Audio files are decoded block by block with the registered
 * JUCE formats and fingerprinted from their values. Every other kind is opened as a buffered
 * stream and walked by BankChunkWalker. Its Collector visitor reads each bank, sample and pattern
 * chunk it is handed and gathers the items in the order found. Empty sample slots and initial
 * patterns yield no item.
 */
#include "library/LibraryFileReader.h"

#include "app/Exception.h"
#include "data/SampleChunk.h"
#include "data/SequenceBlockLayout.h"
#include "files/FileFormatManager.h"
#include "library/ContentHash.h"

#include <memory>

namespace
{
// Small reads (chunk headers, parameter blocks, peeks that step back) are
// served from this buffer rather than by the system one at a time.
constexpr int readBufferBytes = 256 * 1024;
// Frames read per block; the decode buffer holds this many per channel.
constexpr int audioBlockFrames = 65536;

std::unique_ptr<juce::InputStream> openBuffered (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        throw Exception ("Error_FileFailedToOpen");

    // The true flag hands the file stream to the buffered one, which deletes it.
    return std::make_unique<juce::BufferedInputStream> (stream.release(), readBufferBytes, true);
}
}

// Turns what the walker finds into items.
class LibraryFileReader::Collector : public BankChunkWalker::Visitor
{
public:
    std::vector<LibraryItem> items;

    void bankFound (int bank, const juce::String& name, int tempo) override
    {
        LibraryItem item;
        item.kind = LibraryItem::Kind::bank;
        item.bank = bank;
        item.name = name;
        item.tempo = tempo;
        items.push_back (std::move (item));
    }

    void sampleFound (int bank, int slot, juce::InputStream& stream) override
    {
        AudioFingerprint fingerprint;
        // The fingerprint is fed the stored PCM bytes as summarise passes them, so no audio is
        // decoded.
        const auto summary = SampleChunk::summarise (stream, [&] (const uint8_t* pcm, int bytes)
        {
            fingerprint.addPcm (pcm, bytes);
        });

        // Zero frames marks an empty slot, which yields no item.
        if (summary.frames == 0)
            return;

        LibraryItem item;
        item.kind = LibraryItem::Kind::sample;
        item.bank = bank;
        item.slot = slot;
        item.name = summary.name;
        item.sampleRate = (int) summary.sampleRate;
        item.channels = summary.channels;
        item.frames = summary.frames;
        item.parameters = parametersText (summary.parameters);
        item.fingerprint = fingerprint.finish (item.channels, item.sampleRate);
        items.push_back (std::move (item));
    }

    void patternFound (int bank, int slot, juce::InputStream& stream) override
    {
        // One SequenceData serves every pattern chunk this collector is handed.
        pattern.readFrom (stream);

        // Compared byte for byte with the initial pattern, which is built once per collector.
        if (pattern.getBlock() == initialPattern)
            return;

        LibraryItem item;
        item.kind = LibraryItem::Kind::pattern;
        item.bank = bank;
        item.slot = slot;
        item.name = pattern.getName();
        item.length = pattern.getLengthParameter();
        item.notes = countNotes (pattern);
        // Unlike a sample's, a pattern's fingerprint is the hash of its bytes alone, with no
        // format appended.
        item.fingerprint = ContentHash::of (pattern.getBytes(), (size_t) pattern.getSize());
        items.push_back (std::move (item));
    }

private:
    SequenceData pattern;
    const juce::MemoryBlock initialPattern = SequenceData::createInitialPattern();
};

LibraryFileReader::LibraryFileReader()
{
    audioFormats.registerBasicFormats();
    // The wildcard "*.wav;*.aiff" becomes ".wav" and ".aiff", which matches getFileExtension
    // because that keeps the dot.
    audioExtensions.addTokens (audioFormats.getWildcardForAllFormats().removeCharacters ("*"), ";", {});
    audioExtensions.trim();
    audioExtensions.removeEmptyStrings();
}

LibraryFileReader::FileKind LibraryFileReader::kindOf (const juce::File& file) const
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == FileFormatManager::allDataExtension)      return FileKind::backup;
    if (extension == FileFormatManager::bankExtension)         return FileKind::bank;
    if (extension == FileFormatManager::sampleExtension)       return FileKind::sample;
    if (extension == FileFormatManager::sequenceSetExtension)  return FileKind::patternSet;
    // The program's own extensions are checked first, so they win over any audio format that
    // shares them; a file with no extension is none.
    if (extension.isNotEmpty() && audioExtensions.contains (extension)) return FileKind::audio;
    return FileKind::none;
}

std::vector<LibraryItem> LibraryFileReader::read (const juce::File& file, FileKind kind)
{
    if (kind == FileKind::audio)
        return readAudioFile (file);

    // Errors from opening the file or from the walker's checks leave as Exceptions, so no partial
    // list is returned.
    auto stream = openBuffered (file);
    Collector collector;
    BankChunkWalker walker (collector);

    switch (kind)
    {
        case FileKind::backup:     walker.walkBackup (*stream); break;
        case FileKind::bank:       walker.walkBank (*stream, LibraryItem::noBank); break;
        case FileKind::sample:     walker.walkSampleFile (*stream); break;
        case FileKind::patternSet: walker.walkPatternSet (*stream, LibraryItem::noBank); break;
        // FileKind::none ends up here.
        default:                   throw Exception ("Error_FileUnsupportedFormat");
    }

    return std::move (collector.items);
}

std::vector<LibraryItem> LibraryFileReader::readAudioFile (const juce::File& file)
{
    // Checked first so that a missing file reports a failed open rather than an unsupported
    // format.
    if (! file.existsAsFile())
        throw Exception ("Error_FileFailedToOpen");

    std::unique_ptr<juce::AudioFormatReader> reader (audioFormats.createReaderFor (file));

    // The length must fit an int, since item.frames and the read loop count in int.
    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0
        || reader->lengthInSamples < 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
        throw Exception ("Error_FileUnsupportedFormat");

    LibraryItem item;
    item.kind = LibraryItem::Kind::audio;
    item.name = file.getFileNameWithoutExtension();
    item.sampleRate = (int) reader->sampleRate;
    item.channels = (int) reader->numChannels;
    item.frames = (int) reader->lengthInSamples;

    // Integer formats are taken as integers: their values would not all
    // come back exactly through float.
    AudioFingerprint fingerprint;
    juce::AudioBuffer<float> block (item.channels, audioBlockFrames);
    // The float buffer doubles as int storage. JUCE's integer read writes floats into it for float
    // formats and left-justified ints otherwise, and the branch below reads it back the same way.
    auto* const* destination = reinterpret_cast<int* const*> (block.getArrayOfWritePointers());

    for (int done = 0; done < item.frames;)
    {
        // 150000 frames are read as 65536, 65536 and 18928.
        const int count = std::min (audioBlockFrames, item.frames - done);

        // A file cut short reads as silence where its data ends; that is
        // what a preview or an import would get as well.
        reader->read (destination, item.channels, done, count, true);

        if (reader->usesFloatingPointData)
            fingerprint.addAudio (block.getArrayOfReadPointers(), item.channels, count);
        else
            fingerprint.addAudio (reinterpret_cast<const int* const*> (block.getArrayOfReadPointers()), item.channels, count);

        done += count;
    }

    item.fingerprint = fingerprint.finish (item.channels, item.sampleRate);
    return { std::move (item) };
}

juce::String LibraryFileReader::parametersText (const SampleData::Parameters& parameters)
{
    juce::StringArray values;
    // The values are joined by commas: 1, 0, 5 gives "1,0,5", and no values give an empty string.
    for (auto value : parameters)
        values.add (juce::String (value));
    return values.joinIntoString (",");
}

int LibraryFileReader::countNotes (const SequenceData& pattern)
{
    int notes = 0;
    const auto* bytes = pattern.getBytes();

    // Steps through fixed-size events from eventsOffset while a whole event fits, and counts those
    // whose first byte is 0x90 or 0x91, the two values the 0xFE mask lets through.
    for (int offset = SequenceBlockLayout::eventsOffset; offset + SequenceBlockLayout::eventSize <= pattern.getSize();
         offset += SequenceBlockLayout::eventSize)
        if ((bytes[offset] & 0xFE) == 0x90)
            ++notes;

    return notes;
}
