/*
 * Checks the three sample sessions against the virtual device through RecordingAccess.
 * SampleReceiveInternal fills a given SampleData, SampleReceive fetches a sample with its
 * parameters, and SampleWrite sends one sample in the chosen mode. The wire record shows the exact
 * bytes and ids sent, and each device fault, failed send, or cut reply must end in its own error
 * key and leave the target alone. With the recorder published as the received-data sink, a
 * received sample becomes one undo step in the history fixture. The later tests run the session on
 * its own thread and cancel it while the message thread stays away from its queue.
 */
#include "device/sessions/ItemSessionTestSupport.h"

#include "data/SampleDeviceImage.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/UsbSessionManager.h"

#include <atomic>
#include <thread>

using namespace ItemSessionTestSupport;

namespace
{
// Mono, 48 kHz, original BPM 120.0, n PCM bytes.
Bytes monoHeader (int n)
{
    // Builds the header from a 32-bit little-endian byte count and a 16-bit little-endian 1200.
    // Then come two fixed bytes, which the test takes as its mono and 48 kHz settings.
    return TestSupport::ByteBuilder().le32 (n).le16 (1200).add ({ 0x00, 0xff }).bytes;
}

struct SampleTransfers : ItemSessionFixture
{
    TestSupport::ScopedBufferIds bufferIds;

    // Sample 3 of the device's bank 0: three mono frames 1, 32767, -32768.
    void putSampleThree()
    {
        // changeBank copies bank 0, edits the copy, and puts it back, so the device sees one whole
        // new bank.
        changeBank ([] (auto& bank)
        {
            auto& sample = bank.samples[3];
            const auto header = monoHeader (6);
            std::copy (header.begin(), header.end(), sample.header.begin());
            // Big-endian 16-bit frames: 0x0001 is 1, 0x7fff is 32767, and 0x8000 is -32768.
            const uint8_t pcm[] = { 0x00, 0x01, 0x7f, 0xff, 0x80, 0x00 };
            sample.pcm.replaceAll (pcm, sizeof (pcm));
        });
    }

    // Two mono frames 0x1234 and -2, named "KICK", loop on.
    static void makeTwoFrames (SampleData& sample)
    {
        const auto header = monoHeader (4);
        const uint8_t pcm[] = { 0x12, 0x34, 0xff, 0xfe };
        SampleDeviceImage::decodeHeaderAndPcm (sample, header.data(), pcm, sizeof (pcm), true);
        sample.setName ("KICK");
        sample.setParameter (SampleData::loop, 1);
    }

    static Bytes bytesOf (const juce::MemoryBlock& block)
    {
        const auto* p = static_cast<const uint8_t*> (block.getData());
        return Bytes (p, p + block.getSize());
    }
};

// The two requests as sent on the device's default channel. A device answering on channel 5
// changes the third byte from 0x30 to 0x35.
const Bytes headerRequestOfThree { 0xf0, 0x42, 0x30, 0x7f, 0x16, 0x43, 0xf7 };
const Bytes dataRequest { 0xf0, 0x42, 0x30, 0x7f, 0x1f, 0xf7 };
}

TEST_F (SampleTransfers, InternalReceiveTakesHeaderAndAudioIntoTheTarget)
{
    putSampleThree();
    SampleData target;
    target.setParameter (SampleData::level, 3);

    // The internal receive sends no parameter request. The parameters come with the bank image, so
    // only the inquiry, header request, and data request go out.
    SampleReceiveInternal session (target, 3);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_EQ (wire[0].bytes, inquiry());
    EXPECT_EQ (wire[1].bytes, headerRequestOfThree);
    EXPECT_EQ (wire[2].bytes, dataRequest);

    ASSERT_EQ (target.getNumChannels(), 1);
    ASSERT_EQ (target.getNumFrames(), 3);
    // Each frame is divided by 32768: 1 gives 1/32768, 32767 gives 32767/32768, and -32768 gives
    // exactly -1.
    EXPECT_EQ (target.getAudio().getSample (0, 0), 1.0f / 32768.0f);
    EXPECT_EQ (target.getAudio().getSample (0, 1), 32767.0f / 32768.0f);
    EXPECT_EQ (target.getAudio().getSample (0, 2), -1.0f);
    EXPECT_EQ (target.getParameter (SampleData::level), SampleData::getParameterDefault (SampleData::level))
        << "the parameters come with the bank image, not from the old target";
    // Start and end are clamped so they fit the three new frames.
    EXPECT_LE (target.getParameter (SampleData::end), 1) << "start and end fit the new audio";
    EXPECT_EQ (session.getProgress(), 1.0);

    deliverMessages();
    EXPECT_EQ (dataChanged.count, 0) << "the bank transfer announces the whole bank";
}

TEST_F (SampleTransfers, AnEmptySampleIsReceivedWithoutADataRequest)
{
    SampleData target;
    makeTwoFrames (target);

    // Slot 0 of the device's default bank has a header that announces no audio, so no data request
    // is sent. The old two-frame target is reset to an empty sample with the default name.
    SampleReceiveInternal session (target, 0);
    ASSERT_EQ (runSession (session), "");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleHeaderRequest }));
    EXPECT_EQ (target.getNumFrames(), 0);
    EXPECT_EQ (target.getName(), SampleData::defaultName);
}

TEST_F (SampleTransfers, MessagesGoOnTheChannelTheDeviceAnsweredOn)
{
    putSampleThree();
    auto global = device->getGlobalData();
    // Only the low nibble of global byte 1 is set to 5; the high nibble is kept as it was.
    global[1] = (uint8_t) ((global[1] & 0xf0) | 5);
    device->setGlobalData (global);

    SampleData target;
    SampleReceiveInternal session (target, 3);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 3u);
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x35, 0x7f, 0x16, 0x43, 0xf7 }));
    EXPECT_EQ (wire[2].bytes, (Bytes { 0xf0, 0x42, 0x35, 0x7f, 0x1f, 0xf7 }));
    EXPECT_EQ (target.getNumFrames(), 3);
}

TEST_F (SampleTransfers, ReceiveFailuresCarryTheirKeys)
{
    putSampleThree();
    SampleData target;
    target.setName ("KEEP");

    setFaults ([] (auto& f) { f.foreignFamily = true; });
    SampleReceiveInternal foreign (target, 3);
    // A foreign family ends the session right after the inquiry. The target is not reset.
    EXPECT_EQ (runSession (foreign), "Error_UsbTargetDeviceIsNotPlovara");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest })) << "nothing after the inquiry";
    EXPECT_EQ (target.getName(), "KEEP");
    setFaults ([] (auto& f) { f.foreignFamily = false; });

    setFaults ([] (auto& f) { f.notReady = true; });
    SampleReceiveInternal notReady (target, 3);
    EXPECT_EQ (runSession (notReady), "Error_UsbNotReadyToReceiveSample");
    // When the device is not ready the failure comes before any audio, so the target keeps its
    // name.
    EXPECT_EQ (target.getName(), "KEEP") << "nothing arrived, nothing reset";
    setFaults ([] (auto& f) { f.notReady = false; });

    setFaults ([] (auto& f) { f.dropReplies = 1; });
    SampleReceiveInternal silent (target, 3);
    EXPECT_EQ (runSession (silent), "Error_UsbTimeout");

    setFaults ([] (auto& f) { f.garbleReplies = 1; });
    SampleReceiveInternal garbled (target, 3);
    // A garbled reply ends in the same timeout key as a dropped reply.
    EXPECT_EQ (runSession (garbled), "Error_UsbTimeout") << "a damaged reply counts as none";

    // failSendOf makes only that id's send report failure. Each failed send carries a key named
    // after its message.
    access.failSendOf = Id::sampleHeaderRequest;
    SampleReceiveInternal unsent (target, 3);
    EXPECT_EQ (runSession (unsent), "Error_UsbFailedToSendSampleHeaderRequest");
    access.failSendOf = Id::sampleDataRequest;
    SampleReceiveInternal unsentData (target, 3);
    EXPECT_EQ (runSession (unsentData), "Error_UsbFailedToSendSampleDataRequest");
    access.failSendOf = Id::none;

    // The header announces audio that the device does not have.
    changeBank ([] (auto& bank) { bank.samples[3].pcm.reset(); });
    // The earlier sessions are cleared from the record, so back() is the last message of this
    // session.
    access.takeWire();
    SampleReceiveInternal missing (target, 3);
    EXPECT_EQ (runSession (missing), "Error_UsbFailedToReceiveSampleData");
    EXPECT_EQ (access.takeIds().back(), Id::sampleDataRequest);
}

TEST_F (SampleTransfers, ADroppedHeaderReplyTimesOut)
{
    putSampleThree();
    // The fault is set only once the header request is on its way, so the inquiry still gets its
    // answer and only the header reply is dropped.
    access.onSend = [this] (int id)
    {
        if (id == Id::sampleHeaderRequest)
            setFaults ([] (auto& f) { f.dropReplies = 1; });
    };

    SampleData target;
    SampleReceiveInternal session (target, 3);
    EXPECT_EQ (runSession (session), "Error_UsbTimeout");
}

TEST_F (SampleTransfers, AHeaderThatNoBankCouldHoldIsRefused)
{
    SampleData target;
    target.setName ("KEEP");

    // The counts tried are a negative one, one just past 15335424, and one near the top of a
    // 32-bit int. Each must be refused on the header alone.
    for (const juce::int64 count : { juce::int64 (-2), juce::int64 (15335424 + 2), juce::int64 (0x7ffffffe) })
    {
        changeBank ([count] (auto& bank)
        {
            // The cast back to int keeps every one of the three counts as given, so the header
            // carries -2 unchanged.
            const auto header = monoHeader ((int) count);
            std::copy (header.begin(), header.end(), bank.samples[1].header.begin());
        });
        access.takeWire();

        SampleReceiveInternal session (target, 1);
        EXPECT_EQ (runSession (session), "Error_UsbFailedToReceiveSampleHeader") << count;
        EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleHeaderRequest }))
            << "no data was asked for";
        EXPECT_EQ (target.getName(), "KEEP");
    }
}

TEST_F (SampleTransfers, ASampleLargerThanTheMemoryGivenIsRefusedBeforeItsAudio)
{
    changeBank ([] (auto& bank)
    {
        // The header announces 32770 bytes. The pcm is set to that size so the accepted receive
        // has audio to take.
        const auto header = monoHeader (32768 + 2);
        std::copy (header.begin(), header.end(), bank.samples[1].header.begin());
        bank.samples[1].pcm.setSize (32768 + 2, true);
    });
    access.takeWire();

    // The second argument is the memory given to the session. 32768 is less than the 32770
    // announced bytes, so the session stops after the header.
    SampleReceive refused (1, 32768);
    EXPECT_EQ (runSession (refused), "Error_NoFreeMemoryToReceiveSample");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleHeaderRequest }));

    SampleReceive taken (1, 2 * 32768);
    EXPECT_EQ (runSession (taken), "");
    // 32770 bytes of 16-bit mono make 32770 / 2 = 16385 frames, which is 32768 / 2 + 1.
    EXPECT_EQ (taken.getReceivedSample().getNumFrames(), 32768 / 2 + 1);
}

TEST_F (SampleTransfers, UnpluggingDuringTheAudioEndsAtOnceWithTheDisconnectKey)
{
    changeBank ([] (auto& bank)
    {
        const auto header = monoHeader (100000);
        std::copy (header.begin(), header.end(), bank.samples[2].header.begin());
        bank.samples[2].pcm.setSize (100000, true);
    });
    access.onSend = [this] (int id)
    {
        if (id == Id::sampleDataRequest)
            setFaults ([] (auto& f) { f.unplugAfterBytes = 64 + 5000; });
    };

    SampleData target;
    SampleReceiveInternal session (target, 2);
    // The reply timeout is raised to 5000 ms, so a slow reply cannot end the session with the
    // timeout key before the disconnect is seen.
    EXPECT_EQ (runSession (session, 5000), "Error_UsbDeviceDisconnected");
    EXPECT_EQ (target.getNumFrames(), 0) << "the reset target stays empty";
    EXPECT_FALSE (access.isOpen()) << "the port of a device that is gone is closed";
}

//==============================================================================
TEST_F (SampleTransfers, WritingASampleSendsHeaderAudioAndParameters)
{
    SampleData sample;
    makeTwoFrames (sample);

    SampleWrite session (sample, 7);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 4u);
    EXPECT_EQ (wire[0].bytes, inquiry());
    // Sample 7 with the 0x40 flag; the header 04 00 00 00 B0 04 00 FF packed.
    EXPECT_EQ (wire[1].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x42, 0x47,
                                       0x10, 0x04, 0x00, 0x00, 0x00, 0x30, 0x04, 0x00,
                                       0x01, 0x7f, 0xf7 }));
    EXPECT_EQ (wire[2].id, Id::sampleData);
    EXPECT_EQ (wire[2].bytes, (Bytes { 0x12, 0x34, 0xff, 0xfe })) << "raw, big-endian";
    EXPECT_EQ (wire[3].id, Id::sampleParameters);
    // The first six bytes are checked below. The sample byte there is plain 0x07, while the header
    // message carries 0x47.
    ASSERT_EQ (wire[3].bytes.size(), 6u + 64u + 10u + 1u);
    EXPECT_EQ (Bytes (wire[3].bytes.begin(), wire[3].bytes.begin() + 6), (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x44, 0x07 }))
        << "no flag in the parameter message's sample byte";
    // The third send, the raw audio, goes out in chunks of 16384 bytes.
    EXPECT_EQ (access.chunkSizes[2], 16384);

    const auto stored = device->getBank (0).samples[7];
    EXPECT_EQ (Bytes (stored.header.begin(), stored.header.end()), (Bytes { 0x04, 0x00, 0x00, 0x00, 0xb0, 0x04, 0x00, 0xff }));
    EXPECT_EQ (bytesOf (stored.pcm), (Bytes { 0x12, 0x34, 0xff, 0xfe }));
    // The name is padded with spaces to eight bytes in the device's parameter block.
    EXPECT_EQ (Bytes (stored.parameters.begin(), stored.parameters.begin() + 9),
               (Bytes { 'K', 'I', 'C', 'K', ' ', ' ', ' ', ' ', 0x80 }));
    EXPECT_EQ (session.getProgress(), 1.0);
    EXPECT_EQ (session.getTransferProgress(), 1.0);
}

TEST_F (SampleTransfers, WriteModesChooseTheMessages)
{
    SampleData sample;
    makeTwoFrames (sample);

    // parametersOnly sends no header or audio, so the device slot's pcm stays empty.
    SampleWrite parameters (sample, 1, SampleWrite::parametersOnly);
    ASSERT_EQ (runSession (parameters), "");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleParameters }));
    // The device's slot 1 still has no audio, because only parameters were written.
    EXPECT_EQ (device->getBank (0).samples[1].pcm.getSize(), 0u);

    // headerAndData leaves the parameters out.
    SampleWrite audio (sample, 1, SampleWrite::headerAndData);
    ASSERT_EQ (runSession (audio), "");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleHeader, Id::sampleData }));

    // An empty sample has no audio to send.
    SampleData empty;
    SampleWrite emptyWrite (empty, 1);
    ASSERT_EQ (runSession (emptyWrite), "");
    // An empty sample still gets a header and parameters, but no data message.
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleHeader, Id::sampleParameters }));
    EXPECT_EQ (device->getBank (0).samples[1].pcm.getSize(), 0u);

    // 24 for a header and 22 for data and parameters are accepted too.
    setFaults ([] (auto& f) { f.alternativeSuccessCodes = true; });
    // A full write with the alternative success codes switched on must still succeed.
    SampleWrite alternative (sample, 1);
    EXPECT_EQ (runSession (alternative), "");
}

TEST_F (SampleTransfers, WriteFailuresCarryTheirKeys)
{
    SampleData sample;
    makeTwoFrames (sample);

    auto writeFails = [&] (SampleWrite::Mode mode) { SampleWrite s (sample, 4, mode); return runSession (s); };

    setFaults ([] (auto& f) { f.notReady = true; });
    // A device that is not ready and a device whose memory is full both end in the same key.
    EXPECT_EQ (writeFails (SampleWrite::everything), "Error_UsbNotReadyToSendSample");
    setFaults ([] (auto& f) { f.notReady = false; f.memoryFull = true; });
    EXPECT_EQ (writeFails (SampleWrite::everything), "Error_UsbNotReadyToSendSample");
    setFaults ([] (auto& f) { f.memoryFull = false; });

    device->setMemoryProtect (true);
    // With memory protect on, the failing reply is the first one the mode waits for: the header
    // reply for a full write, the parameter reply for parametersOnly.
    EXPECT_EQ (writeFails (SampleWrite::everything), "Error_UsbFailedToReceiveSampleHeaderReply");
    EXPECT_EQ (writeFails (SampleWrite::parametersOnly), "Error_UsbFailedToReceiveSampleParameterReply");
    device->setMemoryProtect (false);

    setFaults ([] (auto& f) { f.foreignFamily = true; });
    access.takeWire();
    EXPECT_EQ (writeFails (SampleWrite::everything), "Error_UsbTargetDeviceIsNotPlovara");
    // A foreign family stops the write right after the inquiry.
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest }));
    setFaults ([] (auto& f) { f.foreignFamily = false; });

    access.onSend = [this] (int id)
    {
        // Only the parameter reply is garbled. Header and audio went through, and the session
        // still ends in a timeout.
        if (id == Id::sampleParameters)
            setFaults ([] (auto& f) { f.garbleReplies = 1; });
    };
    EXPECT_EQ (writeFails (SampleWrite::everything), "Error_UsbTimeout");

    // The device took the audio but its answer never came.
    access.onSend = [this] (int id)
    {
        if (id == Id::sampleData)
            setFaults ([] (auto& f) { f.dropReplies = 1; });
    };
    EXPECT_EQ (writeFails (SampleWrite::everything), "Error_UsbTimeout");
    access.onSend = nullptr;

    // The data last: the device, still waiting for the audio it was
    // promised, would take the next messages for audio.
    for (const auto& [id, key] : { std::pair<int, const char*> { Id::deviceInquiryRequest, "Error_UsbFailedToSendDeviceInquiryRequest" },
                                   { Id::sampleHeader, "Error_UsbFailedToSendSampleHeader" },
                                   { Id::sampleParameters, "Error_UsbFailedToSendSampleParameter" },
                                   { Id::sampleData, "Error_UsbFailedToSendSampleData" } })
    {
        // The first send that fails is the one whose key comes back; each failing id has its own
        // key.
        access.failSendOf = id;
        EXPECT_EQ (writeFails (SampleWrite::everything), key);
    }
}

//==============================================================================
namespace
{
struct SampleReceiveTest : SampleTransfers
{
    // Sample 3 with its parameter block: named "SNARE", level 77.
    void putSampleThreeWithParameters()
    {
        // The audio comes from putSampleThree, and the parameter block is then built over it in
        // the same bank.
        putSampleThree();
        changeBank ([] (auto& bank)
        {
            SampleData parameters;
            parameters.setName ("SNARE");
            parameters.setParameter (SampleData::level, 77);
            // buildParameterBlock writes straight into slot 3's parameter bytes, so the device
            // answers the parameter request with "SNARE" and level 77.
            SampleDeviceImage::buildParameterBlock (parameters, bank.samples[3].parameters.data());
        });
    }
};
}

TEST_F (SampleReceiveTest, ReceivesHeaderAudioAndParameters)
{
    putSampleThreeWithParameters();

    SampleReceive session (3);
    ASSERT_EQ (runSession (session), "");

    const auto wire = access.takeWire();
    ASSERT_EQ (wire.size(), 4u);
    EXPECT_EQ (wire[1].bytes, headerRequestOfThree);
    EXPECT_EQ (wire[2].bytes, dataRequest);
    // The fourth message is the parameter request for sample 3, which the internal receive never
    // sends.
    EXPECT_EQ (wire[3].bytes, (Bytes { 0xf0, 0x42, 0x30, 0x7f, 0x14, 0x03, 0xf7 }));

    // Without the program's history the session keeps the sample.
    const auto& received = session.getReceivedSample();
    EXPECT_EQ (received.getNumFrames(), 3);
    EXPECT_EQ (received.getAudio().getSample (0, 2), -1.0f);
    EXPECT_EQ (received.getName(), "SNARE");
    EXPECT_EQ (received.getParameter (SampleData::level), 77);
    EXPECT_EQ (session.getProgress(), 1.0);
    // With no sink published, the history fixture's sample 3 is not touched.
    EXPECT_NE (sample (3).getName(), "SNARE");
}

TEST_F (SampleReceiveTest, TheReceivedSampleBecomesOneUndoStep)
{
    putSampleThreeWithParameters();
    // Publishing the recorder routes the received sample into the history, so it becomes one
    // undoable step.
    ItemSession::setReceivedDataSink (&recorder);
    // The notice set here must be cleared by the receive, since the edited sample now matches the
    // device.
    notices.setSampleNotice (3, true);

    SampleReceive session (3);
    ASSERT_EQ (runSession (session), "");
    EXPECT_EQ (sample (3).getName(), "SNARE");
    EXPECT_EQ (sample (3).getNumFrames(), 3);
    EXPECT_EQ (history.getUndoDescription(), "ReceiveSample");
    EXPECT_FALSE (notices.getSampleNotice (3)) << "the edited sample is the device's";
    EXPECT_EQ (refreshedSamples.back(), 3);
    deliverMessages();
    EXPECT_GE (dataChanged.count, 1);

    ASSERT_TRUE (history.undo());
    // Undo brings back the empty sample 3 that was there before.
    EXPECT_EQ (sample (3).getNumFrames(), 0);
}

TEST_F (SampleReceiveTest, AnEmptySlotArrivesAsTheDefaultSample)
{
    ItemSession::setReceivedDataSink (&recorder);
    // Sample 0 is filled with 10 frames and the name "OLD" first. The empty slot must replace
    // both.
    fill (sample (0), 1, 10, 0.5f, "OLD");

    SampleReceive session (0);
    ASSERT_EQ (runSession (session), "");
    EXPECT_EQ (access.takeIds(), (std::vector<int> { Id::deviceInquiryRequest, Id::sampleHeaderRequest }));
    EXPECT_EQ (sample (0).getNumFrames(), 0);
    EXPECT_EQ (sample (0).getName(), SampleData::defaultName);
}

TEST_F (SampleReceiveTest, FailuresLeaveTheEditedSampleAlone)
{
    putSampleThreeWithParameters();
    ItemSession::setReceivedDataSink (&recorder);
    // The edited sample holds 10 frames named "OLD". None of the four failures below may change it
    // or leave an undo step.
    fill (sample (3), 1, 10, 0.5f, "OLD");
    auto receive = [&] { SampleReceive s (3); return runSession (s); };

    // A send failure at the last request, after the header and the audio have arrived, must still
    // apply nothing.
    access.failSendOf = Id::sampleParameterRequest;
    EXPECT_EQ (receive(), "Error_UsbFailedToSendSampleParameterRequest");
    access.failSendOf = Id::none;

    access.onSend = [this] (int id)
    {
        if (id == Id::sampleParameterRequest)
            setFaults ([] (auto& f) { f.dropReplies = 1; });
    };
    // The parameter reply is dropped, and the session times out.
    EXPECT_EQ (receive(), "Error_UsbTimeout");
    access.onSend = nullptr;

    setFaults ([] (auto& f) { f.notReady = true; });
    EXPECT_EQ (receive(), "Error_UsbNotReadyToReceiveSample");
    setFaults ([] (auto& f) { f.notReady = false; });

    changeBank ([] (auto& bank) { bank.samples[3].pcm.reset(); });
    // The pcm is gone here, so the data reply fails.
    EXPECT_EQ (receive(), "Error_UsbFailedToReceiveSampleData");

    EXPECT_EQ (sample (3).getName(), "OLD");
    EXPECT_EQ (sample (3).getNumFrames(), 10);
    EXPECT_FALSE (history.canUndo());
}

TEST_F (SampleReceiveTest, AShortParameterBlockReadsAsZerosBeyondIt)
{
    putSampleThreeWithParameters();
    // Replies with the parameters id have their data cut to eight bytes.
    access.cutRepliesOf = Id::sampleParameters;
    access.cutRepliesTo = 8;

    SampleReceive session (3);
    ASSERT_EQ (runSession (session), "");
    EXPECT_EQ (session.getReceivedSample().getName(), "SNARE");
    // The name still reads in full, but the level lies past the cut and reads as 0 instead of 77.
    EXPECT_EQ (session.getReceivedSample().getParameter (SampleData::level), 0);
}

TEST_F (SampleReceiveTest, CancellingWhileTheUndoStepIsHandedOverAppliesNothing)
{
    putSampleThreeWithParameters();
    ItemSession::setReceivedDataSink (&recorder);

    // The program's way: the session manager runs the session and the
    // session window's Cancel button calls its cancel on the message thread.
    access.close();
    UsbSessionManager manager;
    ASSERT_TRUE (manager.setPortKind (UsbSessionManager::virtualPort));
    ASSERT_TRUE (manager.openPort());

    // Polls the device's own log of received messages, since the manager's port is not the
    // recording access.
    auto parameterRequested = [this]
    {
        for (auto& message : device->getReceivedMessages())
            if (message.messageId == Id::sampleParameterRequest)
                return true;
        return false;
    };

    auto session = std::make_unique<SampleReceive> (3);
    auto* running = session.get();
    ASSERT_TRUE (manager.startSession (std::move (session)));

    // The message thread stays away from its queue until the cancel
    // returned; the session asks it for the undo step meanwhile.
    while (! parameterRequested())
        std::this_thread::yield();
    // The wait gives the session time to get from the parameter request to the hand-over of the
    // undo step.
    juce::Thread::sleep (50);

    // The cancel runs on this thread, which is the message thread, while it is not dispatching.
    // The session must give up its hand-over instead of waiting for this thread.
    manager.cancelSession();
    EXPECT_FALSE (running->isThreadRunning());
    EXPECT_FALSE (running->isRunning());

    deliverMessages();
    // Dispatching after the cancel shows the abandoned step was never queued to run: no undo, no
    // new name.
    EXPECT_FALSE (history.canUndo());
    EXPECT_NE (sample (3).getName(), "SNARE");
    EXPECT_EQ (running->getErrorKey(), "");
}

//==============================================================================
TEST_F (SampleReceiveTest, CancellingWhileTheMessageThreadIsAskedDoesNotDeadlock)
{
    putSampleThreeWithParameters();
    ItemSession::setReceivedDataSink (&recorder);
    notices.setSampleNotice (3, true);

    std::atomic<bool> lastRequestSent { false };
    // The flag latches once the parameter request has gone out and stays true for any later send.
    access.onSend = [&] (int id) { lastRequestSent = lastRequestSent || id == Id::sampleParameterRequest; };

    SampleReceive session (3);
    session.startThread();

    // The message thread does not look at its queue until the cancel
    // returned, as when the session window's Cancel button blocks it; by
    // then the session waits for it to apply the sample.
    while (! lastRequestSent)
        std::this_thread::yield();

    juce::Thread::sleep (50);
    // The cancel waits up to the manager's cancel timeout. The thread must be gone when it
    // returns, with no error key.
    session.cancel (UsbSessionManager::cancelTimeoutMs);
    access.onSend = nullptr;
    EXPECT_FALSE (session.isThreadRunning());
    EXPECT_FALSE (session.isRunning());
    EXPECT_EQ (session.getErrorKey(), "");

    deliverMessages();
    // Nothing posted by the cancelled session runs: no sample refresh, the notice stays set, and
    // there is no undo step.
    EXPECT_TRUE (refreshedSamples.empty()) << "a cancelled session has nothing done any more";
    EXPECT_TRUE (notices.getSampleNotice (3));
    EXPECT_FALSE (history.canUndo());
}

TEST_F (SampleReceiveTest, ThePlayerTakesAReceivedSampleOnTheMessageThread)
{
    putSampleThreeWithParameters();
    ItemSession::setReceivedDataSink (&recorder);
    notices.setSampleNotice (3, true);

    SampleReceive session (3);
    session.startThread();
    // Dispatching while the session runs lets the message thread take the hand-over, so the sample
    // is applied and refreshed.
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return ! session.isThreadRunning(); }));
    EXPECT_EQ (session.getErrorKey(), "");
    ASSERT_FALSE (refreshedSamples.empty());
    EXPECT_EQ (refreshedSamples.back(), 3);
    EXPECT_FALSE (notices.getSampleNotice (3));

    // Writing the edited sample back clears the notice that was set again before the write.
    SampleWrite write (sample (3), 3);
    notices.setSampleNotice (3, true);
    ASSERT_EQ (runSession (write), "");
    EXPECT_FALSE (notices.getSampleNotice (3)) << "the device holds the sample now";
}
