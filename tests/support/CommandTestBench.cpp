/*
 * Wires the bench in dependency order. It builds the data centre, an audio player manager on a
 * silent device, and opens the emulated device. It then installs the action context and the
 * received-data sink, builds the file manager and archive commands, and builds the action manager
 * last. The hooks and services are lambdas capturing this, so they read the bench's state at call
 * time, not at wiring time: the page, the selection, the current pattern and whether a GUI is
 * present.
 */
#include "support/CommandTestBench.h"

#include "device/sessions/ItemSession.h"
#include "support/SilentAudioDeviceType.h"

namespace CommandTestSupport
{
CommandBench::CommandBench()
{
    // Built first, because the players' sample hook and both service sets point into it.
    dataCenter = std::make_unique<DataCenter> (parameterStrings);

    AudioPlayerManager::Hooks hooks;
    hooks.getSample = [this] (int index) -> const SampleData* { return &sample (index); };
    hooks.getSelection = [this] { return selection; };
    // Playback is allowed only on page 1; tests switch pages through setCurrentPage.
    hooks.canPlay = [this] { return gui.page == 1; };
    hooks.showMessage = [] (const juce::String&) {};
    players = std::make_unique<AudioPlayerManager> (
        std::make_unique<AudioEngine> (TestSupport::SilentAudioDeviceType::settings(),
                                       TestSupport::SilentAudioDeviceType::asDeviceTypes()),
        std::move (hooks));

    device.open();

    actionContext.dataCenter = dataCenter.get();
    actionContext.transmitNotices = &notices;
    actionContext.sendParameterChange = [this] (int block, int parameter, int value)
    {
        device.getManager().sendParameterChange (block, parameter, value);
    };
    actionContext.refreshPlayer = [this] (int index) { players->reloadSample (index); };
    actionContext.clearWaveSelection = [this] { selection = {}; };
    // Installed once every field of the action context has been filled.
    scopedActionContext = std::make_unique<ScopedActionContext> (actionContext);
    // Cleared again in the destructor.
    ItemSession::setReceivedDataSink (&recorder);

    FileManager::Services services;
    services.dataCenter = dataCenter.get();
    services.undoManager = &history;
    services.choosers = &choosers;
    services.importRunner = &importRunner;
    services.transmitNotices = &notices;
    services.guiExists = [this] { return guiPresent; };
    services.refreshPlayer = [this] { players->selectSample (currentSampleIndex()); };
    services.clearWaveSelection = [this] { clearWaveSelectionFlags(); };
    services.currentPattern = [this] { return currentPattern; };
    files = std::make_unique<FileManager> (services);

    ArchiveCommands::Services archiveServices;
    archiveServices.dataCenter = dataCenter.get();
    archiveServices.undoManager = &history;
    archiveServices.choosers = &choosers;
    archiveServices.runner = &importRunner;
    archiveServices.transmitNotices = &notices;
    // Reads files when called; files was already built above.
    archiveServices.mayDiscardChanges = [this] { return files->mayDiscardChanges(); };
    archiveServices.askKitOptions = [this] (KitOptions& options) { return kitOptionsAnswer (options); };
    archiveServices.selectSample = [this] (int slot) { setCurrentSample (slot); };
    archiveServices.refreshPlayer = [this] { players->selectSample (currentSampleIndex()); };
    archive = std::make_unique<ArchiveCommands> (archiveServices);

    // Built last, because it takes the whole bench as its context.
    actions = std::make_unique<ActionManager> (*this);
}

CommandBench::~CommandBench()
{
    // Detaches the sink so that no later session reaches the recorder, which goes away with the
    // bench.
    ItemSession::setReceivedDataSink (nullptr);
}

// Does nothing when the index is already current, so the player and the wave selection are kept.
// Otherwise it also reselects the player and clears the whole selection.
void CommandBench::setCurrentSample (int index)
{
    auto& samples = dataCenter->getEditBank().getSampleSet();
    if (samples.getCurrentSampleIndex() == index)
        return;

    samples.setCurrentSampleIndex (index);
    players->selectSample (index);
    selection = {};
}

bool CommandBench::invoke (int commandId)
{
    // The short-circuit means a disabled command is never performed and reports false.
    return isEnabled (commandId) && actions->perform (commandId);
}

CommandDescription CommandBench::describe (int commandId) const
{
    CommandDescription description;
    actions->describe (commandId, description);
    return description;
}

// Half-amplitude sine at 0.1 radians per frame: frame 10 holds 0.5 × sin(1.0), about 0.42.
void fillSample (SampleData& sample, int frames)
{
    sample.resize (1, frames, 48000.0, false);
    for (int i = 0; i < frames; ++i)
        sample.getAudio().setSample (0, i, 0.5f * (float) std::sin (i * 0.1));
}
}
