/*
 * Owns the audio device and renders the sample player and the preview player into it. Settings
 * pick the device type, device, output pair, buffer size and rate. Each select method closes the
 * device, changes the settings and reopens it through openDevice, which writes back what the
 * device actually gave. In the device callback, the players are mixed at mixRate, converted to the
 * device's rate and queued in a ring buffer, from which each device block is read.
 * prepareForDevice sizes all these buffers for a block size and rate before the device starts.
 */
#include "audio/playback/AudioEngine.h"

#include "audio/playback/DecibelTable.h"
#include "audio/playback/X3872AudioDeviceManager.h"

namespace
{
// The types a fresh setting picks: the platform's default ones.
const juce::StringArray defaultTypeNames { "DirectSound", "CoreAudio", "ALSA" };
}

juce::OwnedArray<juce::AudioIODeviceType> AudioEngine::createPlatformDeviceTypes()
{
    // Each platform makes its own types; the others come back null.
    juce::AudioIODeviceType* const candidates[] {
        // Each factory call gives null on a platform without that type, so the list holds only the
        // types this build can open.
        juce::AudioIODeviceType::createAudioIODeviceType_DirectSound(),
        juce::AudioIODeviceType::createAudioIODeviceType_WASAPI (juce::WASAPIDeviceMode::shared),
        juce::AudioIODeviceType::createAudioIODeviceType_ALSA(),
        juce::AudioIODeviceType::createAudioIODeviceType_JACK()
    };

    juce::OwnedArray<juce::AudioIODeviceType> types;
    for (auto* type : candidates)
        if (type != nullptr)
            types.add (type);

    // Devices are scanned once, here, so the name lists can be read straight away.
    for (auto* type : types)
        type->scanForDevices();
    return types;
}

AudioEngine::AudioEngine (const AudioDeviceSettings& initialSettings,
                          juce::OwnedArray<juce::AudioIODeviceType> deviceTypes)
    : settings (initialSettings)
{
    // Buffers are prepared at once for a 512-frame block at mixRate, so the players have sizes
    // before any device opens.
    types.swapWith (deviceTypes);
    prepareForDevice (mixRate, 512);
}

AudioEngine::~AudioEngine()
{
    closeDevice();
}

juce::StringArray AudioEngine::getDeviceTypeNames() const
{
    juce::StringArray names;
    for (auto* type : types)
        names.add (type->getTypeName());
    return names;
}

juce::StringArray AudioEngine::getDeviceNames (const juce::String& typeName) const
{
    for (auto* type : types)
        if (type->getTypeName() == typeName)
            return type->getDeviceNames (false);
    return {};
}

juce::AudioIODeviceType* AudioEngine::chooseDeviceType() const
{
    for (auto* type : types)
    {
        // With the default type chosen, the first type whose name is in defaultTypeNames wins.
        // Otherwise only an exact name match does; no match gives null.
        const bool chosen = settings.useDefaultDeviceType() ? defaultTypeNames.contains (type->getTypeName())
                                                            : type->getTypeName() == settings.getDeviceType();
        if (chosen)
            return type;
    }
    return nullptr;
}

double AudioEngine::chooseSampleRate() const
{
    if (! settings.useDefaultSampleRate())
        return settings.getSampleRate();

    const auto rates = device->getAvailableSampleRates();
    // 48 kHz is preferred over 44.1 kHz; failing both, the device's first rate is used, or mixRate
    // when it lists none.
    for (double preferred : { 48000.0, 44100.0 })
        if (rates.contains (preferred))
            return preferred;
    return rates.isEmpty() ? mixRate : rates.getFirst();
}

juce::String AudioEngine::openDevice()
{
    // The lists describe the open device only, so they are emptied before a new one is tried and
    // refilled once it opens.
    closeDevice();
    bufferSizes.clear();
    sampleRates.clear();
    pairNames.clear();

    auto* type = chooseDeviceType();
    if (type == nullptr)
        return "Error_AudioNotFoundDeviceType";

    juce::String deviceName = settings.getDeviceName();
    if (! settings.useDefaultDeviceName())
    {
        if (deviceName.isEmpty())
            return {};
    }
    else
    {
        const auto names = type->getDeviceNames (false);
        // The default device is the one at the type's default index in its output name list.
        deviceName = names[type->getDefaultDeviceIndex (false)];
    }

    device.reset (type->createDevice (deviceName, {}));
    if (device == nullptr)
        return "Error_AudioFailedToCreateAudioDevice";

    const int pair = settings.useDefaultOutputChannel() ? 0 : settings.getOutputChannel();
    const int bufferSize = settings.useDefaultBufferSize() ? device->getDefaultBufferSize() : settings.getBufferSize();
    const double rate = chooseSampleRate();

    juce::BigInteger outputs;
    // Output pair p is channels 2p and 2p+1, so pair 1 opens channels 2 and 3.
    outputs.setRange (pair * 2, 2, true);
    const auto error = device->open ({}, outputs, rate, bufferSize);

    if (error.isNotEmpty() || ! device->isOpen())
    {
        device.reset();
        return "Error_AudioFailedToOpenAudioDevice";
    }

    collectDeviceLists();
    // Held peaks start from the floor, so a new device shows no level left over from the old one.
    peakLevels[0] = peakLevels[1] = DecibelTable::floorDb;
    device->start (this);

    // The settings receive the values in effect: the chosen type and device name, and the buffer
    // size the device actually took.
    settings.setDeviceType (type->getTypeName());
    settings.setDeviceName (device->getName());
    settings.setBufferSize (device->getCurrentBufferSizeSamples());
    settings.setOutputChannel (pair);
    settings.setSampleRate (rate);
    return {};
}

void AudioEngine::collectDeviceLists()
{
    const auto sizes = device->getAvailableBufferSizes();
    // A device that offers a single buffer size is listed with its default size instead.
    if (sizes.size() == 1)
        bufferSizes.add (device->getDefaultBufferSize());
    else
        bufferSizes = sizes;

    sampleRates = device->getAvailableSampleRates();

    const auto names = device->getOutputChannelNames();
    // Channels are paired in order and an odd last channel is left out, so five names give two
    // pairs.
    for (int i = 0; i + 1 < names.size(); i += 2)
        pairNames.add (names[i] + " / " + names[i + 1]);
}

void AudioEngine::closeDevice()
{
    closeAudioDevice (device);
}

juce::String AudioEngine::selectDeviceType (const juce::String& name)
{
    closeDevice();
    settings.setDeviceType (name);
    // A new type clears the device name and the output settings, which belonged to the old type's
    // devices.
    settings.setUseDefaultDeviceType (false);
    settings.setDeviceName ({});
    settings.setUseDefaultDeviceName (false);
    settings.resetOutputSettings();
    return openDevice();
}

juce::String AudioEngine::selectDevice (const juce::String& name)
{
    closeDevice();
    settings.setDeviceName (name);
    settings.setUseDefaultDeviceName (false);
    settings.resetOutputSettings();
    return openDevice();
}

juce::String AudioEngine::selectOutputChannel (int pair)
{
    closeDevice();
    settings.setOutputChannel (pair);
    settings.setUseDefaultOutputChannel (false);
    return openDevice();
}

juce::String AudioEngine::selectBufferSize (int frames)
{
    closeDevice();
    settings.setBufferSize (frames);
    settings.setUseDefaultBufferSize (false);
    return openDevice();
}

juce::String AudioEngine::selectSampleRate (double rate)
{
    // Choosing the current rate keeps the device open as it is.
    if (rate == settings.getSampleRate())
        return {};

    closeDevice();
    settings.setSampleRate (rate);
    settings.setUseDefaultSampleRate (false);
    // A new rate also returns the buffer size to the device's default.
    settings.setUseDefaultBufferSize (true);
    settings.setBufferSize (0);
    return openDevice();
}

//==============================================================================
void AudioEngine::audioDeviceAboutToStart (juce::AudioIODevice* startingDevice)
{
    // The buffers follow the rate and block size the device actually started with.
    prepareForDevice (startingDevice->getCurrentSampleRate(), startingDevice->getCurrentBufferSizeSamples());
}

void AudioEngine::prepareForDevice (double rate, int bufferSize)
{
    deviceRate = rate;
    // The ring holds one device block plus ringReserve frames at the device rate.
    ring = std::make_unique<PcmRingBuffer> (bufferSize + ringReserve, 2);
    converter = std::make_unique<CRealTimeFsConverterPcmOutput> (2);
    converter->setRates ((int) mixRate, (int) rate);
    converter->reset();

    // The mix buffers take the most framesToRender can return for a full device block with the
    // top-up, plus 8 frames of margin.
    const int maxMixFrames = framesToRender (bufferSize + ringReserve, rate, 0) + 8;
    mix.setSize (2, maxMixFrames);
    scratch.setSize (2, maxMixFrames);
    converted.setSize (2, converter->getMaxOutputFrames (maxMixFrames) + 8);
    ringOutput.setSize (2, bufferSize + ringReserve);

    // The players render at mixRate, so their block is the device block scaled by mixRate over the
    // device rate.
    const int playerBlock = (int) ((juce::int64) bufferSize * (int) mixRate / (int) rate);
    samplePlayer.prepare (mixRate, playerBlock);
    previewPlayer.prepare (mixRate, playerBlock);
}

int AudioEngine::framesToRender (int n, double rate, int ringLevel)
{
    const int r = (int) rate;
    // Device frames become mix frames by the ratio of the rates, rounded down. A nearly empty ring
    // adds topUpFrames, converted the same way. The count is then rounded down to a multiple of 8:
    // with equal rates and a well-filled ring, n = 517 gives 512.
    int frames = (int) ((juce::int64) n * (int) mixRate / r);
    if (ringLevel <= lowRingLevel)
        frames += (int) ((juce::int64) topUpFrames * (int) mixRate / r);
    return frames / 8 * 8;
}

void AudioEngine::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                                    int frames, const juce::AudioIODeviceCallbackContext&)
{
    // Only the first two non-null outputs are used, as left and right; any further outputs are
    // left untouched.
    float* targets[2] = {};
    int count = 0;
    for (int i = 0; i < numOutputs && count < 2; ++i)
        if (outputs[i] != nullptr)
            targets[count++] = outputs[i];

    if (count == 0)
        return;

    // Outputs are cleared first, so any block the ring cannot fill plays silence.
    for (int c = 0; c < count; ++c)
        juce::FloatVectorOperations::clear (targets[c], frames);

    // A device block as large as the ring could never be queued, so it stays silent.
    if (ring != nullptr && frames < ring->getCapacity())
    {
        fillRing (frames);

        if (ring->getLevel() >= frames)
        {
            ring->read (ringOutput.getArrayOfWritePointers(), frames);
            for (int c = 0; c < count; ++c)
                juce::FloatVectorOperations::copy (targets[c], ringOutput.getReadPointer (c), frames);
        }
    }

    // Peaks are taken from what was actually written to the outputs, silence included.
    updatePeaks (targets, count, frames);
}

void AudioEngine::fillRing (int n)
{
    // Nothing is rendered while the ring still holds a whole device block.
    if (ring->getLevel() >= n)
        return;

    // The render never exceeds the mix buffer, rounded down to a multiple of 8.
    const int frames = juce::jmin (framesToRender (n, deviceRate, ring->getLevel()), mix.getNumSamples() / 8 * 8);
    mix.clear (0, frames);

    for (AudioPlayerBase* player : { static_cast<AudioPlayerBase*> (&samplePlayer),
                                     static_cast<AudioPlayerBase*> (&previewPlayer) })
    {
        if (! player->isPlaying())
            continue;

        // Each playing player renders into scratch, which is then summed into mix; a stopped
        // player adds nothing.
        player->render (scratch.getArrayOfWritePointers(), 2, frames);
        for (int c = 0; c < 2; ++c)
            mix.addFrom (c, 0, scratch, c, 0, frames);
    }

    mix.applyGain (0, frames, mixGain);

    const int produced = converter->process (mix.getArrayOfWritePointers(), converted.getArrayOfWritePointers(), frames);
    // Converted frames beyond the ring's free space are dropped.
    ring->write (converted.getArrayOfReadPointers(), juce::jmin (produced, ring->getFreeSpace()));
}

void AudioEngine::updatePeaks (float* const* outputs, int count, int frames)
{
    for (int c = 0; c < count; ++c)
    {
        DecibelTable::raiseHeldPeak (peakLevels[c], DecibelTable::peakOf (outputs[c], frames));
    }
}

float AudioEngine::takePeakLevel (int channel)
{
    // exchange returns the peak held since the last call and restarts the hold from the floor;
    // channel & 1 maps any index to 0 or 1.
    return peakLevels[channel & 1].exchange (DecibelTable::floorDb);
}
