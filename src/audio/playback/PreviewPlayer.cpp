/*
 * Streams an audio file for audition. A BufferingAudioSource reads the file ahead on its own
 * thread, a rate converter brings it to the prepared rate, and a ring buffer of converted frames
 * feeds render. One lock guards this chain: the calls that load, prepare or play take it, while
 * render only tries it. prepare must come before loading; a later prepare rebuilds the chain for
 * the loaded file and starts it again from the beginning.
 */
#include "audio/playback/PreviewPlayer.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"

namespace
{
constexpr int ringReserve = 2048;
constexpr int lowRingLevel = 100;
constexpr int maxChannels = 2;
}

PreviewPlayer::PreviewPlayer() = default;

PreviewPlayer::~PreviewPlayer()
{
    const juce::ScopedLock scopedLock (lock);
    // The file is released before the read-ahead thread stops, with a wait of up to 2000 ms.
    releaseFile();
    readAheadThread.stopThread (2000);
}

void PreviewPlayer::prepare (double rate, int blockSize)
{
    const juce::ScopedLock scopedLock (lock);
    preparedRate = rate;
    preparedBlockSize = blockSize;

    // A loaded file is rebuilt for the new rate and block size, and its position returns to the
    // start.
    if (reader != nullptr)
        buildStreaming();
}

bool PreviewPlayer::loadFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return loadReader (std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file)));
}

bool PreviewPlayer::loadReader (std::unique_ptr<juce::AudioFormatReader> newReader)
{
    const juce::ScopedLock scopedLock (lock);

    // Before prepare there is no rate to convert to, so nothing is loaded.
    if (preparedRate <= 0.0)
        return false;

    playing = false;
    releaseFile();
    // The old file is released first; a null reader then leaves the player empty and returns
    // false.
    reader = std::move (newReader);

    if (reader == nullptr)
        return false;

    // The source is given false, so it does not delete the reader, which stays owned by reader.
    readerSource = std::make_unique<juce::AudioFormatReaderSource> (reader.get(), false);
    buildStreaming();
    return true;
}

void PreviewPlayer::buildStreaming()
{
    const int fileRate = (int) reader->sampleRate;
    // Channels beyond two are not read; a mono file stays mono through the whole chain.
    const int channels = juce::jmin (maxChannels, (int) reader->numChannels);

    if (! readAheadThread.isThreadRunning())
        readAheadThread.startThread();

    bufferingSource = std::make_unique<juce::BufferingAudioSource> (readerSource.get(), readAheadThread, false,
                                                                    (int) preparedRate * 10, channels);
    bufferingSource->prepareToPlay (preparedBlockSize, preparedRate);
    readPosition = 0;

    converter = std::make_unique<CRealTimeFsConverterPcmOutput> (channels);
    converter->setRates (fileRate, (int) preparedRate);
    converter->reset();
    ring = std::make_unique<PcmRingBuffer> (preparedBlockSize + ringReserve, channels);

    // Room for the largest block render asks for, with the top-up.
    const int maxFileFrames = (int) ((juce::int64) (preparedBlockSize + ringReserve) * fileRate / (int) preparedRate) + 16;
    fileBlock.setSize (channels, maxFileFrames);
    convertedBlock.setSize (channels, converter->getMaxOutputFrames (maxFileFrames) + 16);
    ringBlock.setSize (channels, preparedBlockSize + ringReserve);
}

void PreviewPlayer::releaseFile()
{
    // Objects are released in the reverse order of building: each one reads from the next, so none
    // outlives what it reads from.
    ring.reset();
    converter.reset();
    bufferingSource.reset();
    readerSource.reset();
    reader.reset();
}

void PreviewPlayer::play()
{
    {
        const juce::ScopedLock scopedLock (lock);
        if (reader == nullptr)
            return;
        // Converted audio left from an earlier run is dropped so it is not heard at the start.
        ring->clear();
        playing = true;
    }
    MessageEngine::broadcast (MessageIds::previewStarted);
}

void PreviewPlayer::stop()
{
    playing = false;
    MessageEngine::broadcast (MessageIds::previewStopped);
}

void PreviewPlayer::render (float* const* outputs, int channels, int frames)
{
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::clear (outputs[c], frames);

    // The audio thread never waits: while another call holds the lock, this block stays silent.
    const juce::ScopedTryLock scopedLock (lock);
    if (! scopedLock.isLocked() || ! playing || reader == nullptr || frames >= ring->getCapacity())
        return;

    fillRing (frames);

    if (ring->getLevel() >= frames)
    {
        ring->read (ringBlock.getArrayOfWritePointers(), frames);
        const bool mono = ring->getNumChannels() == 1;
        // A mono ring is copied to every output; otherwise each output takes its own ring channel,
        // and outputs past the ring's channels stay cleared.
        for (int c = 0; c < channels && (mono || c < ring->getNumChannels()); ++c)
            juce::FloatVectorOperations::copy (outputs[c], ringBlock.getReadPointer (mono ? 0 : c), frames);
    }

    // Once the read position reaches the file's length, finish clears the ring, rewinds and
    // broadcasts the stop.
    if (readPosition >= bufferingSource->getTotalLength())
        finish();
}

void PreviewPlayer::fillRing (int frames)
{
    if (ring->getLevel() >= frames)
        return;

    const int fileRate = (int) reader->sampleRate;
    const int rate = (int) preparedRate;
    // Output frames become file frames by the ratio of the rates, and a ring below lowRingLevel
    // gets that many output frames' worth extra. At 44.1 kHz into 48 kHz, 512 frames ask for 470
    // file frames; from an empty ring, 470 + 91 = 561.
    int count = (int) ((juce::int64) frames * fileRate / rate);
    if (ring->getLevel() < lowRingLevel)
        count += (int) ((juce::int64) fileRate * lowRingLevel / rate);
    count = juce::jmin (count, fileBlock.getNumSamples());

    // The position is set before each read because the render keeps its own readPosition.
    bufferingSource->setNextReadPosition (readPosition);
    juce::AudioSourceChannelInfo info (&fileBlock, 0, count);
    bufferingSource->getNextAudioBlock (info);

    const int converted = converter->process (fileBlock.getArrayOfWritePointers(),
                                              convertedBlock.getArrayOfWritePointers(), count);
    // At most capacity - 1 frames are written in one call.
    ring->write (convertedBlock.getArrayOfReadPointers(), juce::jmin (converted, ring->getCapacity() - 1));
    // The position advances by the frames requested, whatever the converter produced.
    readPosition += count;
}

void PreviewPlayer::finish()
{
    ring->clear();
    readPosition = 0;
    playing = false;
    MessageEngine::broadcast (MessageIds::previewStopped);
}
