/*
 * Opens the engine's device at construction, then plays the edit bank's samples and file previews
 * through the engine's two players. Each hook may be empty, and every call checks for that.
 * Without a device, play and preview requests are refused with a stop broadcast. The failure
 * message is shown at most once, either at start-up or at the first refused request.
 */
#include "audio/playback/AudioPlayerManager.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"

AudioPlayerManager::AudioPlayerManager (std::unique_ptr<AudioEngine> audioEngine, Hooks playerHooks)
    : engine (std::move (audioEngine)), hooks (std::move (playerHooks))
{
    openingFailure = engine->openDevice();
    if (openingFailure.isNotEmpty() && hooks.showMessage)
    {
        hooks.showMessage (openingFailure);
        // The start-up message counts as the one report, so later refused requests show nothing
        // more.
        noDeviceReported = true;
    }
}

void AudioPlayerManager::selectSample (int index)
{
    if (index >= 0 && index < SampleSet::numSamples)
        load (index);
}

void AudioPlayerManager::reloadSample (int index)
{
    // Only the loaded slot is reloaded; changes to other slots take effect when they are selected.
    if (index == loadedIndex)
        load (index);
}

void AudioPlayerManager::load (int index)
{
    loadedIndex = index;
    // loadedIndex changes even when no sample comes back, so reloadSample still follows this slot.
    if (auto* sample = hooks.getSample ? hooks.getSample (index) : nullptr)
        getSamplePlayer().loadSample (*sample);
}

void AudioPlayerManager::play()
{
    // canPlay is consulted only when set; a false answer drops the request without any broadcast.
    if (hooks.canPlay && ! hooks.canPlay())
        return;

    if (hasDevice())
        getSamplePlayer().play();
    else
        refuseWithoutDevice (MessageIds::samplePlaybackStopped);
}

bool AudioPlayerManager::playPreview (const juce::File& file)
{
    return playPreviewOnceLoaded ([&] (PreviewPlayer& preview) { return preview.loadFile (file); });
}

bool AudioPlayerManager::playPreview (std::unique_ptr<juce::AudioFormatReader> reader)
{
    // Without a device the lambda never runs, and the reader is released when this call returns.
    return playPreviewOnceLoaded ([&] (PreviewPlayer& preview) { return preview.loadReader (std::move (reader)); });
}

bool AudioPlayerManager::playPreviewOnceLoaded (const std::function<bool (PreviewPlayer&)>& load)
{
    auto& preview = engine->getPreviewPlayer();

    if (! hasDevice())
    {
        refuseWithoutDevice (MessageIds::previewStopped);
        return false;
    }

    if (! load (preview))
        return false;

    preview.play();
    return true;
}

void AudioPlayerManager::stopPreview()
{
    engine->getPreviewPlayer().stop();
}

void AudioPlayerManager::refuseWithoutDevice (int stoppedMessageId)
{
    MessageEngine::broadcast (stoppedMessageId);

    if (noDeviceReported || ! hooks.showMessage)
        return;

    noDeviceReported = true;
    // Without a recorded failure, the general message for a device that failed to open is shown.
    hooks.showMessage (openingFailure.isNotEmpty() ? openingFailure : juce::String ("Error_AudioFailedToOpenAudioDevice"));
}

void AudioPlayerManager::stop()
{
    getSamplePlayer().stop();
    // Stopping also returns to the start; rewind alone does not stop.
    getSamplePlayer().rewind();
}

void AudioPlayerManager::rewind()
{
    getSamplePlayer().rewind();
}

void AudioPlayerManager::setPlaySelection (bool on)
{
    playSelection = on;
    updateSelection();
}

void AudioPlayerManager::updateSelection()
{
    const auto selection = hooks.getSelection ? hooks.getSelection() : WaveSelectedStatus {};
    // The selection replaces the start and end points only when the preference is on and at least
    // one channel is selected.
    const bool useSelection = playSelection && (selection.channelFlags[0] != 0 || selection.channelFlags[1] != 0);

    getSamplePlayer().setSelectionMode (useSelection, selection.start, selection.end);
}
