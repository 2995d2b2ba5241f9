/*
 * Exercises the playback chain piece by piece: the PCM ring buffer, the decibel table, the sample
 * and preview players, the engine that mixes and converts them, device opening, the player
 * manager, the stored device settings, the real-time rate converter and the device-manager
 * singleton. Samples are built so that each frame's value encodes its index, which lets rendered
 * output be read back as frame numbers and compared with plain integer lists. The engine is driven
 * through its device callback with caller-owned buffers, so most tests run without a sound card.
 */
#include "TestSupport.h"
#include "audio/AudioTestFiles.h"
#include "app/MessageIds.h"
#include "support/CommandTestBench.h"
#include "support/SilentAudioDeviceType.h"

#include "audio/playback/AudioEngine.h"
#include "audio/playback/AudioPlayerManager.h"
#include "audio/playback/DecibelTable.h"
#include "audio/playback/X3872AudioDeviceManager.h"

#include <gtest/gtest.h>

namespace
{
// A sample whose frame i holds i / 1000 (mono) at a rate.
SampleData numberedSample (int frames, double rate)
{
    SampleData sample;
    sample.resize (1, frames, rate, false);
    // Frame values stay tiny (40 frames reach only 0.039), so the player's 0.7 mix scale never
    // enters the SamplePlayer tests: they read the player directly.
    for (int f = 0; f < frames; ++f)
        sample.getAudio().setSample (0, f, (float) f / 1000.0f);
    return sample;
}

// Renders frames from the player and returns channel 0 as frame numbers.
std::vector<int> renderFrames (SamplePlayer& player, int frames)
{
    // The player renders two channels; only channel 0 is read, and multiplying by 1000 and
    // rounding turns each value back into its frame index.
    juce::AudioBuffer<float> out (2, frames);
    player.render (out.getArrayOfWritePointers(), 2, frames);
    std::vector<int> values;
    for (int f = 0; f < frames; ++f)
        values.push_back (juce::roundToInt (out.getSample (0, f) * 1000.0f));
    return values;
}

std::vector<int> range (int first, int last, int step = 1)
{
    std::vector<int> values;
    // Inclusive at both ends, and the sign of step picks the comparison: range (20, 10, -1) yields
    // the 11 values 20 down to 10.
    for (int v = first; step > 0 ? v <= last : v >= last; v += step)
        values.push_back (v);
    return values;
}

std::vector<int> concat (std::vector<int> a, const std::vector<int>& b)
{
    // a is taken by value, so the caller's vector is untouched and the joined copy is returned.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Drives the engine as a device would.
void runCallback (AudioEngine& engine, juce::AudioBuffer<float>& out)
{
    // No input channels and an empty context: the engine only fills the output buffer, as a
    // playback-only device would ask.
    engine.audioDeviceIOCallbackWithContext (nullptr, 0, out.getArrayOfWritePointers(), out.getNumChannels(),
                                             out.getNumSamples(), {});
}

AudioDeviceSettings freshSettings()
{
    // Built from an empty element, so every setting reads its default; the settings test shows
    // these are default type and rate, an empty name, buffer size 0 and rate 0.
    return AudioDeviceSettings (juce::XmlElement (AudioDeviceSettings::elementName));
}
}

TEST (PcmRingBuffer, WrapsAndRefusesBlocksAsLargeAsItself)
{
    PcmRingBuffer ring (8, 2);
    float a[6] = { 1, 2, 3, 4, 5, 6 }, b[6] = { -1, -2, -3, -4, -5, -6 };
    const float* sources[2] = { a, b };
    float x[8] = {}, y[8] = {};
    float* destinations[2] = { x, y };

    // A write of the full capacity is refused outright (returns 0), not shortened.
    EXPECT_EQ (ring.write (sources, 8), 0);
    EXPECT_EQ (ring.write (sources, 6), 6);
    EXPECT_EQ (ring.read (destinations, 4), 4);
    EXPECT_EQ (x[3], 4.0f);
    // After the read of 4, two frames (5, 6) remain; six more fill the ring to exactly 8, the
    // write crossing the end of storage.
    EXPECT_EQ (ring.write (sources, 6), 6);        // wraps at the capacity
    EXPECT_EQ (ring.getLevel(), 8);
    EXPECT_EQ (ring.write (sources, 3), 0);        // full
    // The oldest two frames come first, then the second write's 1 to 5; y[2] is the second write's
    // first value on channel 1.
    EXPECT_EQ (ring.read (destinations, 7), 7);
    EXPECT_EQ ((std::vector<float> (x, x + 7)), (std::vector<float> { 5, 6, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (y[2], -1.0f);
    // A read as large as the capacity is refused even with a frame held, while a smaller read is
    // clipped to the level.
    EXPECT_EQ (ring.read (destinations, 8), 0);
    EXPECT_EQ (ring.read (destinations, 5), 1);    // what is left
    ring.clear();
    EXPECT_EQ (ring.getLevel(), 0);
}

TEST (DecibelTable, StepsInHalfDecibelsFromMinusSixty)
{
    // 0.001 is -60 dB, the table's floor, so silence and that level read the same.
    EXPECT_EQ (DecibelTable::toDecibels (0.0f), -60.0f);
    EXPECT_EQ (DecibelTable::toDecibels (0.001f), -60.0f);
    // A level between two steps reads as the higher one: 0.00105 is about -59.6 dB and reads
    // -59.5; 0.0011 is about -59.2 and reads -59.
    EXPECT_EQ (DecibelTable::toDecibels (0.00105f), -59.5f);
    EXPECT_EQ (DecibelTable::toDecibels (0.0011f), -59.0f);
    EXPECT_EQ (DecibelTable::toDecibels (0.5f), -6.0f);       // 0.5 lies between -6.5 and -6 dB
    EXPECT_EQ (DecibelTable::toDecibels (1.0f), 0.0f);
    EXPECT_EQ (DecibelTable::toDecibels (1.49f), 3.5f);
    EXPECT_EQ (DecibelTable::toDecibels (1.5f), 3.5f);        // beyond the last entry (+3.5 dB)
    // Index 127 is the top step: -60 plus 127 half-decibel steps gives +3.5 dB.
    EXPECT_NEAR (DecibelTable::threshold (127), std::pow (10.0, 3.5 / 20.0), 1e-6);
}

TEST (SamplePlayer, RepeatsEachFrameOfALowerRate)
{
    SamplePlayer player;
    auto sample = numberedSample (40, 24000.0);
    sample.setParameter (SampleData::end, 30);
    ASSERT_TRUE (player.loadSample (sample));
    player.play();

    // Each 24 kHz frame comes out twice, so the player runs at twice that rate; the position
    // counts source frames, 8 rendered frames advancing it by 4.
    EXPECT_EQ (renderFrames (player, 8), (std::vector<int> { 0, 0, 1, 1, 2, 2, 3, 3 }));
    EXPECT_EQ (player.getPlayPosition(), 4);
}

TEST (SamplePlayer, PlaysForwardOnceAndStopsBackAtTheStart)
{
    SamplePlayer player;
    auto sample = numberedSample (40, 48000.0);
    sample.setParameter (SampleData::start, 10);
    sample.setParameter (SampleData::end, 20);
    sample.setParameter (SampleData::loop, 0);
    player.loadSample (sample);
    player.play();

    const auto out = renderFrames (player, 16);
    // Forward play stops before the end frame: frames 10 to 19, then silence for the remaining 6
    // of the 16.
    EXPECT_EQ (out, concat (range (10, 19), std::vector<int> (6, 0)));
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.getPlayPosition(), 10);
}

TEST (SamplePlayer, PlaysInReverseAndLoops)
{
    SamplePlayer player;
    auto sample = numberedSample (40, 48000.0);
    sample.setParameter (SampleData::start, 10);
    sample.setParameter (SampleData::end, 20);
    sample.setParameter (SampleData::reverse, 1);
    player.loadSample (sample);
    // Loading in reverse sets the position to the end frame, not the start.
    EXPECT_EQ (player.getPlayPosition(), 20);
    player.play();

    // Reverse play includes both ends (20 down to 10, eleven frames) and on looping restarts at
    // 19, giving five more frames to fill 16.
    EXPECT_EQ (renderFrames (player, 16), concat (range (20, 10, -1), range (19, 15, -1)));
    EXPECT_TRUE (player.isPlaying());
}

TEST (SamplePlayer, PlaysTheSelectionAndRefusesOddBlocksAndForeignRates)
{
    SamplePlayer player;
    auto sample = numberedSample (40, 48000.0);
    sample.setParameter (SampleData::end, 38);
    player.loadSample (sample);
    player.setSelectionMode (true, 4, 7);
    player.rewind();
    player.play();
    // The selection 4 to 7 plays 4, 5 and 6 and loops, the same end-exclusive rule as the sample
    // range.
    EXPECT_EQ (renderFrames (player, 8), (std::vector<int> { 4, 5, 6, 4, 5, 6, 4, 5 }));

    EXPECT_EQ (renderFrames (player, 12), std::vector<int> (12, 0));   // not a multiple of 8

    auto foreign = numberedSample (10, 44100.0);
    EXPECT_FALSE (player.loadSample (foreign));
    EXPECT_EQ (renderFrames (player, 8), (std::vector<int> { 4, 5, 6, 4, 5, 6, 4, 5 }));   // rewound
    // The peak is the largest value rendered since the last take (frame 6, 0.006); taking it
    // resets it, so the next take reads the -60 dB floor.
    EXPECT_EQ (player.takePeakLevel (0), DecibelTable::toDecibels (0.006f));
    EXPECT_EQ (player.takePeakLevel (0), -60.0f);
}

TEST (AudioEngine, RendersEnoughAt48kHzForTheDevicesBlock)
{
    // 441 frames at 44.1 kHz span 10 ms, which is 480 frames at 48 kHz; every result here is a
    // multiple of 8, the block size the sample player accepts.
    EXPECT_EQ (AudioEngine::framesToRender (441, 44100.0, 200), 480);
    EXPECT_EQ (AudioEngine::framesToRender (441, 44100.0, 99), 584);   // 480 + 108, down to a multiple of 8
    EXPECT_EQ (AudioEngine::framesToRender (512, 48000.0, 0), 608);
}

TEST (AudioEngine, MixesBothPlayersScaledBy07)
{
    TestSupport::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("p.wav");
    ASSERT_TRUE (AudioTestFiles::writeWav (file, 48000.0, 1, 48000, AudioTestFiles::constant (0.25f)));

    AudioEngine engine (freshSettings(), {});
    engine.prepareForDevice (48000.0, 256);

    SampleData sample;
    sample.resize (2, 4000, 48000.0, false);
    sample.getAudio().clear();
    for (int f = 0; f < 4000; ++f)
        sample.getAudio().setSample (0, f, 0.5f), sample.getAudio().setSample (1, f, -0.5f);
    sample.setParameter (SampleData::end, 3998);
    engine.getSamplePlayer().loadSample (sample);
    engine.getSamplePlayer().play();
    ASSERT_TRUE (engine.getPreviewPlayer().loadFile (file));
    engine.getPreviewPlayer().play();

    juce::AudioBuffer<float> out (2, 256);
    runCallback (engine, out);
    // The mono preview file adds 0.25 to both channels, and the sum is scaled by 0.7.
    EXPECT_NEAR (out.getSample (0, 100), 0.7f * (0.5f + 0.25f), 1e-6f);
    EXPECT_NEAR (out.getSample (1, 100), 0.7f * (-0.5f + 0.25f), 1e-6f);
    // The engine's peak is taken after scaling: 0.7 × 0.75 = 0.525 on channel 0.
    EXPECT_EQ (engine.takePeakLevel (0), DecibelTable::toDecibels (0.525f));

    engine.getPreviewPlayer().stop();
    runCallback (engine, out);
    runCallback (engine, out);
    // With the preview stopped, only the sample remains: 0.7 × 0.5.
    EXPECT_NEAR (out.getSample (0, 200), 0.35f, 1e-6f);
}

TEST (PreviewPlayer, PlaysAFileAtAnotherRateToItsEndAndStops)
{
    TestSupport::TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("p.wav");
    ASSERT_TRUE (AudioTestFiles::writeWav (file, 44100.0, 2, 4410, AudioTestFiles::constant (0.25f)));

    AudioEngine engine (freshSettings(), {});
    engine.prepareForDevice (48000.0, 256);
    auto& preview = engine.getPreviewPlayer();
    // A failed load leaves no file behind.
    EXPECT_FALSE (preview.loadFile (temp.folder.getChildFile ("missing.wav")));
    EXPECT_FALSE (preview.hasFile());
    ASSERT_TRUE (preview.loadFile (file));
    preview.play();

    juce::AudioBuffer<float> out (2, 256);
    int blocks = 0;
    float middle = 0.0f;
    // The cap of 100 blocks turns a player that never stops into a failed count instead of a hung
    // test.
    while (preview.isPlaying() && blocks < 100)
    {
        runCallback (engine, out);
        if (++blocks == 10)
            middle = out.getSample (1, 128);
    }

    // 4410 frames at 44.1 kHz last 4800 frames at 48 kHz: about 19 blocks.
    EXPECT_GE (blocks, 17);
    EXPECT_LE (blocks, 21);
    // The tolerance leaves room for the ripple of the 44.1 to 48 kHz conversion of a constant.
    EXPECT_NEAR (middle, 0.7f * 0.25f, 0.003f);
}

TEST (AudioEngine, ConvertsTheMixToTheDevicesRate)
{
    AudioEngine engine (freshSettings(), {});
    engine.prepareForDevice (44100.0, 441);

    SampleData sample;
    // Only the first 48000 frames are filled; 20 blocks of 441 use about 8820 device frames, far
    // fewer than the sample holds, so it never ends during the test.
    sample.resize (1, 48001, 48000.0, false);
    juce::FloatVectorOperations::fill (sample.getAudio().getWritePointer (0), 0.5f, 48000);
    sample.setParameter (SampleData::end, 47999);
    engine.getSamplePlayer().loadSample (sample);
    engine.getSamplePlayer().play();

    juce::AudioBuffer<float> out (2, 441);
    for (int block = 0; block < 20; ++block)
    {
        runCallback (engine, out);
        EXPECT_GT (out.getSample (0, 440), 0.0f) << "block " << block;   // the ring never ran dry
    }
    // The mono sample reaches both output channels at 0.7 × 0.5, within the converter's ripple.
    EXPECT_NEAR (out.getSample (0, 200), 0.35f, 0.005f);
    EXPECT_NEAR (out.getSample (1, 200), 0.35f, 0.005f);
}

TEST (AudioEngine, ComesUpWithoutADeviceAndRunsOn)
{
    AudioEngine none (freshSettings(), {});
    // With no device types at all, opening reports this key and leaves no device.
    EXPECT_EQ (none.openDevice(), "Error_AudioNotFoundDeviceType");
    EXPECT_EQ (none.getDevice(), nullptr);

    // This machine's platform types, and none of another platform's: without
    // a sound card nothing opens; either way the engine keeps rendering.
   #if JUCE_WINDOWS
    const juce::StringArray platformTypes { "DirectSound", "Windows Audio" };
   #else
    const juce::StringArray platformTypes { "ALSA", "JACK" };
   #endif
    AudioEngine engine (freshSettings(), AudioEngine::createPlatformDeviceTypes());
    EXPECT_EQ (engine.getDeviceTypeNames(), platformTypes);
    const auto key = engine.openDevice();
    if (engine.getDevice() == nullptr)
    {
        // Without a sound card the open fails at one of two stages, each with its own key.
        EXPECT_TRUE (key == "Error_AudioFailedToCreateAudioDevice" || key == "Error_AudioFailedToOpenAudioDevice") << key;
    }

    // A type alone opens nothing and reports nothing.
    EXPECT_EQ (engine.selectDeviceType (platformTypes[0]), "");
    EXPECT_EQ (engine.getDevice(), nullptr);
    // Selecting a type writes it into the settings as a non-default choice, clears the
    // default-name flag and sets the rate to 48000 (the fresh settings held 0).
    EXPECT_FALSE (engine.getSettings().useDefaultDeviceType());
    EXPECT_EQ (engine.getSettings().getDeviceType(), platformTypes[0]);
    EXPECT_FALSE (engine.getSettings().useDefaultDeviceName());
    EXPECT_EQ (engine.getSettings().getSampleRate(), 48000.0);

    juce::AudioBuffer<float> out (2, 64);
    out.clear();
    runCallback (engine, out);
    // With nothing loaded and no device, a callback still runs and writes silence.
    EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
}

TEST (AudioPlayerManager, PlaysTheChosenSampleInItsRange)
{
    SampleData slot = numberedSample (20, 24000.0);
    slot.setParameter (SampleData::start, 2);
    slot.setParameter (SampleData::end, 9);
    WaveSelectedStatus selection;
    selection.start = 5;
    selection.end = 8;
    selection.channelFlags[1] = 1;
    juce::StringArray messages;

    AudioPlayerManager::Hooks hooks;
    // Only index 3 has a sample; any other index yields null.
    hooks.getSample = [&] (int index) { return index == 3 ? &slot : nullptr; };
    hooks.getSelection = [&] { return selection; };
    hooks.canPlay = [] { return true; };
    hooks.showMessage = [&] (const juce::String& key) { messages.add (key); };

    AudioPlayerManager manager (std::make_unique<AudioEngine> (TestSupport::SilentAudioDeviceType::settings(),
                                                               TestSupport::SilentAudioDeviceType::asDeviceTypes()),
                                hooks);
    EXPECT_TRUE (messages.isEmpty());

    manager.selectSample (3);
    manager.selectSample (40);
    // Selecting an index with no sample leaves the earlier sample loaded.
    EXPECT_EQ (manager.getLoadedSampleIndex(), 3);
    // A freshly selected sample starts at its start parameter (2).
    EXPECT_EQ (manager.getSamplePlayer().getPlayPosition(), 2);

    manager.setPlaySelection (true);
    manager.rewind();
    // With selection play on, rewinding goes to the selection's start (5) rather than the
    // sample's.
    EXPECT_EQ (manager.getSamplePlayer().getPlayPosition(), 5);

    manager.play();
    EXPECT_TRUE (manager.isPlaying());
    manager.stop();
    EXPECT_FALSE (manager.isPlaying());
}

// Nothing renders without a device: a request must not leave a player
// playing, and the reason is told once, by the start-up when it failed.
TEST (AudioPlayerManager, WithoutADeviceNothingStaysPlayingAndTheReasonIsToldOnce)
{
    // Held so that broadcast messages such as the playback-stopped notices have an engine to go
    // through.
    const SingletonReference<MessageEngine> engine;
    const auto wave = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("none.wav");
    SampleData slot = numberedSample (20, 48000.0);

    struct Case { bool withType; const char* expected; };
    // Without any device type the start-up fails at finding a type; with the silent type but no
    // device name it fails at opening.
    for (auto& c : { Case { false, "Error_AudioNotFoundDeviceType" }, Case { true, "Error_AudioFailedToOpenAudioDevice" } })
    {
        juce::StringArray messages;
        AudioPlayerManager::Hooks hooks;
        hooks.getSample = [&] (int) { return &slot; };
        hooks.showMessage = [&] (const juce::String& key) { messages.add (key); };

        // With the silent type but no device chosen, the start-up opens nothing and says nothing.
        auto settings = TestSupport::SilentAudioDeviceType::settings();
        settings.setUseDefaultDeviceName (false);
        AudioPlayerManager manager (std::make_unique<AudioEngine> (settings, c.withType ? TestSupport::SilentAudioDeviceType::asDeviceTypes()
                                                                                          : juce::OwnedArray<juce::AudioIODeviceType>()),
                                    hooks);
        CommandTestSupport::BroadcastRecorder broadcasts;
        manager.selectSample (0);
        manager.play();
        // A second play request must not add a second message.
        manager.play();
        EXPECT_FALSE (manager.isPlaying());
        EXPECT_TRUE (broadcasts.waitFor (MessageIds::samplePlaybackStopped));
        EXPECT_FALSE (manager.playPreview (wave));
        EXPECT_FALSE (manager.getEngine().getPreviewPlayer().isPlaying());
        EXPECT_TRUE (broadcasts.waitFor (MessageIds::previewStopped));
        // Exactly one message across start-up, both plays and the preview request.
        EXPECT_EQ (messages, juce::StringArray ({ c.expected })) << c.withType;
    }
}

TEST (AudioDeviceSettings, ReadsDefaultsAndWritesChildElementsWithValues)
{
    auto settings = freshSettings();
    EXPECT_TRUE (settings.useDefaultDeviceType());
    EXPECT_TRUE (settings.useDefaultSampleRate());
    EXPECT_EQ (settings.getDeviceName(), "");
    EXPECT_EQ (settings.getBufferSize(), 0);
    EXPECT_EQ (settings.getSampleRate(), 0.0);

    settings.setUseDefaultDeviceName (false);
    settings.setDeviceName ("hw:1");
    settings.setBufferSize (256);
    settings.setSampleRate (44100.0);

    auto xml = settings.createXml();
    EXPECT_EQ (xml->getTagName(), "AudioDeviceSettings");
    EXPECT_EQ (xml->getChildByName ("DeviceName")->getStringAttribute ("Value"), "hw:1");
    // Each setting is a child element with a Value attribute; a false flag is written as "0".
    EXPECT_EQ (xml->getChildByName ("DefaultDeviceName")->getStringAttribute ("Value"), "0");
    EXPECT_EQ (xml->getChildByName ("BufferSize")->getIntAttribute ("Value"), 256);

    auto parsed = juce::parseXML ("<AudioDeviceSettings><DefaultSampleRate Value=\"0\"/>"
                                  "<SampleRate Value=\"96000.0\"/><OutputChannel Value=\"2\"/></AudioDeviceSettings>");
    AudioDeviceSettings read (*parsed);
    EXPECT_FALSE (read.useDefaultSampleRate());
    EXPECT_EQ (read.getSampleRate(), 96000.0);
    EXPECT_EQ (read.getOutputChannel(), 2);
    // The default-output flag is absent here, so it reads as true even though a channel value is
    // given.
    EXPECT_TRUE (read.useDefaultOutputChannel());
}

TEST (CRealTimeFsConverterPcmOutput, ChoosesItsEnginesByTheRates)
{
    CRealTimeFsConverterPcmOutput converter (2);
    converter.setRates (48000, 48000);
    EXPECT_FALSE (converter.needsDecimation());
    EXPECT_FALSE (converter.needsInterpolation());

    converter.setRates (48000, 44100);
    // 48000 to 44100 is not an integer ratio, so only the interpolator is chosen.
    EXPECT_TRUE (converter.needsInterpolation());
    EXPECT_FALSE (converter.needsDecimation());

    converter.setRates (2822400, 176400);   // 2822400 / 16 = 176400: decimation alone
    EXPECT_TRUE (converter.needsDecimation());
    EXPECT_FALSE (converter.needsInterpolation());

    converter.setRates (5644800, 48000);
    EXPECT_TRUE (converter.needsDecimation());
    // 5644800 is no integer multiple of 48000, so decimation is followed by interpolation.
    EXPECT_TRUE (converter.needsInterpolation());
}

TEST (CRealTimeFsConverterPcmOutput, KeepsTheLevelAcrossBlocks)
{
    CRealTimeFsConverterPcmOutput converter (1);
    converter.setRates (48000, 44100);
    converter.reset();

    // Output is sized by the converter's own bound for a 480-frame block, which the check at each
    // call holds it to.
    std::vector<float> input (480, 1.0f), output ((size_t) converter.getMaxOutputFrames (480));
    float* in[1] = { input.data() };
    float* out[1] = { output.data() };
    int total = 0;
    for (int block = 0; block < 50; ++block)
    {
        // Input goes in through non-const pointers, so the block is refilled before each call.
        std::fill (input.begin(), input.end(), 1.0f);
        const int produced = converter.process (in, out, 480);
        EXPECT_LE (produced, (int) output.size());
        total += produced;
    }
    // 480 frames at 48 kHz are 441 at 44.1 kHz; a slack of 2 allows for the filter's delay across
    // 50 blocks.
    EXPECT_NEAR (total, 50 * 441, 2);
    EXPECT_NEAR (output[200], 1.0f, 0.01f);
}

TEST (X3872AudioDeviceManager, IsASingletonHoldingNoDevice)
{
    auto* manager = X3872AudioDeviceManager::getInstance();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (manager->getDevice(), nullptr);
    // Releasing the instance clears the stored pointer, so a later getInstance creates a new one.
    X3872AudioDeviceManager::releaseInstance();
    EXPECT_EQ (X3872AudioDeviceManager::getInstancePointer(), nullptr);
}
