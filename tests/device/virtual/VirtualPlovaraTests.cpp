/*
 * Drives the virtual device through its USB access as the editor would and checks its answers and
 * memory. The fixture opens an access; exchange sends a message and waits for one of the listed
 * reply ids, while sendRaw and answerToRaw send bare PCM or pattern data after an announcement.
 * Faults set through setFaults make the device refuse, drop, garble, delay or unplug. Later tests
 * feed encoded units straight into receive with an attached Output, checking saveState and
 * loadState, the initial pattern, and that reset returns state, faults, log and half-done
 * transfers to those of a new device.
 */
#include "device/DeviceTestSupport.h"

#include "data/SampleData.h"

#include <functional>
#include <tuple>

using namespace DeviceTestSupport;
using Id = SysExCommand::MessageId;

namespace
{
struct VirtualPlovaraTest : VirtualDeviceFixture
{
    // Each test starts with the access already open, so exchange can be used at once.
    VirtualPlovaraTest() { openAccess(); }

    // The 8-byte header of a mono 48 kHz sample of n PCM bytes.
    static Bytes monoHeader (int n)
    {
        // Size as little-endian 32-bit, then 1200 as little-endian 16-bit and two fixed bytes;
        // monoHeader (2000) gives d0 07 00 00 b0 04 00 ff.
        return TestSupport::ByteBuilder().le32 (n).le16 (1200).add ({ 0x00, 0xff }).bytes;
    }

    SysExCommand sampleHeader (int index, const Bytes& header)
    {
        // The header bytes are the message data and the slot goes in sampleNumber, so one message
        // announces the PCM that sendRaw sends next.
        SysExCommand message (Id::sampleHeader, header.data(), header.size());
        message.sampleNumber = index;
        return message;
    }

    SysExCommand patternInfo (int index, int size)
    {
        // Announces a pattern of size bytes for slot index; its data follows in a separate
        // message.
        auto message = request (Id::patternInfo, index);
        message.dataSize = size;
        return message;
    }

    int answerTo (const SysExCommand& message, std::vector<int> ids = { 22, 23, 24, 25, 26, 27, 28, 29 })
    {
        // Returns the id of the reply received, or -1 when none of the accepted ids arrives before
        // the access timeout.
        auto reply = exchange (message, ids);
        return reply != nullptr ? reply->messageId : -1;
    }

    bool sendRaw (int id, const Bytes& bytes)
    {
        return access.send (SysExCommand (id, bytes.data(), bytes.size()), 16384, nullptr);
    }

    int answerToRaw (int id, const Bytes& bytes)
    {
        // Expected ids are set before the send, and only 22 to 25 are accepted as the answer to
        // raw data.
        access.expectReplies ({ 22, 23, 24, 25 }, nullptr);
        EXPECT_TRUE (sendRaw (id, bytes));
        auto reply = access.waitForMessage();
        return reply != nullptr ? reply->messageId : -1;
    }

    void setFaults (std::function<void (VirtualPlovara::Faults&)> change)
    {
        // Copies the current faults, applies change and writes them back, so one lambda flips a
        // single field and keeps the others.
        auto faults = device->getFaults();
        change (faults);
        device->setFaults (faults);
    }

    static Bytes bytesOf (const juce::MemoryBlock& block)
    {
        // Copies the block into a byte vector so it compares directly with expected Bytes.
        auto* p = static_cast<const uint8_t*> (block.getData());
        return Bytes (p, p + block.getSize());
    }
};
}

TEST_F (VirtualPlovaraTest, AnswersTheInquiryOnItsChannelInWholeUnits)
{
    // Reads one raw 64-byte unit instead of a parsed reply, to check the form on the wire.
    ASSERT_TRUE (access.send (SysExCommand (Id::deviceInquiryRequest), 0, nullptr));

    Bytes unit (64);
    ASSERT_TRUE (access.readBytes (unit.data(), 64));
    EXPECT_EQ (Bytes (unit.begin(), unit.begin() + 20),
               (Bytes { 0x14, 0xf0, 0x7e, 0x00, 0x14, 0x06, 0x02, 0x42, 0x14, 0x7f, 0x00, 0x00,
                        0x14, 0x00, 0x00, 0x01, 0x17, 0x00, 0x00, 0xf7 }));
    // The inquiry reply takes 20 bytes; the remaining 44 of the unit are zero.
    EXPECT_EQ (Bytes (unit.begin() + 20, unit.end()), Bytes (44, 0));

    auto global = device->getGlobalData();
    // Global byte 1 sets the channel the device uses: the reply comes on channel 5 here, and below
    // only requests on channel 2 are answered.
    global[1] = 5;
    device->setGlobalData (global);
    setFaults ([] (auto& f) { f.foreignFamily = true; });

    auto reply = exchange (SysExCommand (Id::deviceInquiryRequest), { Id::deviceInquiryReply });
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->channel, 5);
    EXPECT_EQ (reply->word1, 0x7e);
    // With foreignFamily set, word3 of the reply is 0.
    EXPECT_EQ (reply->word3, 0) << "not the Plovara's family";
}

TEST_F (VirtualPlovaraTest, IgnoresDeviceMessagesOnAnotherChannel)
{
    auto global = device->getGlobalData();
    global[1] = 2;
    device->setGlobalData (global);
    // A short timeout, since the first request is expected to go unanswered.
    access.setTimeout (100);

    // request uses a channel other than 2, so the device stays silent and answerTo gives -1.
    EXPECT_EQ (answerTo (request (Id::globalDataRequest), { Id::globalData }), -1);

    auto onItsChannel = request (Id::globalDataRequest);
    onItsChannel.channel = 2;
    EXPECT_EQ (answerTo (onItsChannel, { Id::globalData }), Id::globalData);
}

TEST_F (VirtualPlovaraTest, BankRequestsSendTheImageAndEnterDumpMode)
{
    device->setCurrentBank (2);
    // With no number, the current-bank request answers with the current bank's image under the
    // currentBankImage id.
    auto reply = exchange (request (Id::currentBankRequest), { Id::currentBankImage, Id::bankImage });
    ASSERT_NE (reply, nullptr);
    ASSERT_EQ (reply->messageId, Id::currentBankImage);
    const auto image = bytesOf (reply->data);
    // A bank image is 2420 bytes; a new device's bank starts with the name INITBANK.
    ASSERT_EQ (image.size(), 2420u);
    EXPECT_EQ (Bytes (image.begin(), image.begin() + 12),
               (TestSupport::ByteBuilder().text ("INITBANK").add ({ 0xb0, 0x04, 0xff, 0x80 }).bytes));
    EXPECT_EQ (Bytes (image.begin() + 2368, image.begin() + 2384), Bytes (16, 4)) << "initial patterns record 4 measures";
    EXPECT_EQ (Bytes (image.begin() + 2384, image.begin() + 2396),
               (Bytes { 6, 0, 2, 0, 10, 1, 19, 39, 10, 20, 0, 63 }));
    // Sending an image also puts the device in dump mode on the bank it sent, here 2.
    EXPECT_TRUE (device->isInDumpMode());
    EXPECT_EQ (device->getDumpBank(), 2);

    // A numbered bank request moves the dump bank to that number.
    reply = exchange (request (Id::bankRequest, 6), { Id::bankImage });
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->bankNumber, 6);
    EXPECT_EQ (device->getDumpBank(), 6);

    auto leave = request (Id::leaveBankDump);
    leave.optionByte = 0;
    reply = exchange (leave, { Id::bankDumpResult });
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->bankNumber, 0);
    EXPECT_TRUE (device->isInDumpMode()) << "option 0: another bank follows";

    leave.optionByte = 1;
    // Option 1 ends dump mode; a further leave request outside dump mode answers with bank number
    // 2 instead of 0.
    EXPECT_EQ (exchange (leave, { Id::bankDumpResult })->bankNumber, 0);
    EXPECT_FALSE (device->isInDumpMode());
    EXPECT_EQ (exchange (leave, { Id::bankDumpResult })->bankNumber, 2) << "not in dump mode";
}

TEST_F (VirtualPlovaraTest, AWrittenSampleComesBackAndLandsInTheDumpedBank)
{
    // A zeroed 2420-byte image for bank 4 is accepted and makes 4 the dump bank, where the sample
    // below lands.
    SysExCommand image (Id::bankImage);
    image.bankNumber = 4;
    image.data.setSize (2420, true);
    ASSERT_EQ (answerTo (image), Id::writeAccepted);

    // Byte i is i * 13 cut to 8 bits, so misplaced bytes would show: byte 20 is 260 mod 256 = 4.
    Bytes pcm (2000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = (uint8_t) (i * 13);

    // The announcement gets its own success id; only then is the PCM sent raw.
    ASSERT_EQ (answerTo (sampleHeader (5, monoHeader (2000)), { 24, 27, 28, 29 }), Id::announcementAccepted);
    EXPECT_EQ (answerToRaw (Id::sampleData, pcm), Id::writeAccepted);

    const auto stored = device->getBank (4).samples[5];
    EXPECT_EQ (bytesOf (stored.pcm), pcm);
    EXPECT_EQ (Bytes (stored.header.begin(), stored.header.end()), monoHeader (2000));
    // Bank 0 is the current bank; the write went to dump bank 4.
    EXPECT_TRUE (device->getBank (0).samples[5].pcm.isEmpty()) << "the current bank is untouched";

    auto header = exchange (request (Id::sampleHeaderRequest, 5), { Id::sampleHeader });
    ASSERT_NE (header, nullptr);
    EXPECT_EQ (bytesOf (header->data), monoHeader (2000));

    // The data request carries no number; the device returns the sample whose header was asked
    // last, so the 2000 bytes of slot 5.
    access.expectReply (Id::sampleData, 2000, nullptr);
    ASSERT_TRUE (access.send (request (Id::sampleDataRequest), 0, nullptr));
    auto data = access.waitForMessage();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (bytesOf (data->data), pcm);

    // Requests for data nobody asked the header of, or of an empty sample.
    EXPECT_EQ (answerTo (request (Id::sampleHeaderRequest, 6), { Id::sampleHeader }), Id::sampleHeader);
    // Empty slot 6 was asked about last, so the data request finds no PCM and gets
    // dataUnavailable.
    EXPECT_EQ (answerTo (request (Id::sampleDataRequest)), Id::dataUnavailable);
}

TEST_F (VirtualPlovaraTest, SampleMemoryIsCountedInGranules)
{
    auto bank = device->getBank (0);
    // Leaves 2 * 32768 + 10 bytes of the total unused by sample 0.
    bank.samples[0].pcm.setSize ((size_t) (VirtualPlovara::sampleMemorySize - 2 * 32768 - 10), true);
    device->setBank (0, bank);

    // 32769 bytes take two granules: just what is left.
    ASSERT_EQ (answerTo (sampleHeader (1, monoHeader (32769)), { 24, 27, 28, 29 }), Id::announcementAccepted);
    EXPECT_EQ (answerToRaw (Id::sampleData, Bytes (32769, 1)), Id::writeAccepted);

    // No granule is left, so even a 2-byte sample is refused with deviceBusy.
    EXPECT_EQ (answerTo (sampleHeader (2, monoHeader (2)), { 24, 27, 28, 29 }), Id::deviceBusy);

    // Replacing a sample frees its own memory first.
    ASSERT_EQ (answerTo (sampleHeader (1, monoHeader (65536)), { 24, 27, 28, 29 }), Id::announcementAccepted);
    EXPECT_EQ (answerToRaw (Id::sampleData, Bytes (65536, 2)), Id::writeAccepted);
}

TEST_F (VirtualPlovaraTest, PatternMemoryTakesOneMoreGranuleThanTheBytesFill)
{
    auto bank = device->getBank (0);
    for (auto& pattern : bank.patterns)
        pattern.setSize (24575, true);   // 12 granules each: the memory is full
    device->setBank (0, bank);

    // Slot 3's own 12 granules are freed first; 24576 bytes would take 13 by the one-extra rule,
    // while 24574 take 12 and fit.
    EXPECT_EQ (answerTo (patternInfo (3, 24576), { 27, 28, 29 }), Id::deviceBusy);
    ASSERT_EQ (answerTo (patternInfo (3, 24574), { 27, 28, 29 }), Id::announcementAccepted);
    EXPECT_EQ (answerToRaw (Id::patternData, Bytes (24574, 9)), Id::writeAccepted);
    EXPECT_EQ (device->getBank (0).patterns[3].getSize(), 24574u);

    // An empty pattern needs no data and is acknowledged at once.
    access.expectReplies ({ 27 }, nullptr);
    ASSERT_TRUE (access.send (patternInfo (4, 0), 0, nullptr));
    ASSERT_EQ (access.waitForMessage()->messageId, Id::announcementAccepted);
    // The data step of an empty pattern is a zero-length raw message, answered with writeAccepted
    // and leaving slot 4 empty.
    access.expectReplies ({ 22, 23, 24 }, nullptr);
    ASSERT_TRUE (sendRaw (Id::patternData, {}));
    ASSERT_EQ (access.waitForMessage()->messageId, Id::writeAccepted);
    EXPECT_TRUE (device->getBank (0).patterns[4].isEmpty());

    // The pattern asked about last is the one whose data comes.
    auto info = exchange (request (Id::patternInfoRequest, 3), { Id::patternInfo });
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->dataSize, 24574);
    // Slot 3 was asked about last, so the unnumbered data request returns its 24574 bytes.
    access.expectReply (Id::patternData, 24574, nullptr);
    ASSERT_TRUE (access.send (request (Id::patternDataRequest), 0, nullptr));
    EXPECT_EQ (bytesOf (access.waitForMessage()->data), Bytes (24574, 9));
}

TEST_F (VirtualPlovaraTest, ParameterChangesEditTheCurrentBankWithoutAnswer)
{
    device->setCurrentBank (1);
    // Sends one parameterChange with the group in word1, the index in word2 and the value in
    // word3; none gets a reply.
    auto change = [this] (int group, int index, int value)
    {
        auto message = request (Id::parameterChange);
        message.word1 = group;
        message.word2 = index;
        message.word3 = value;
        ASSERT_TRUE (access.send (message, 0, nullptr));
    };

    access.setTimeout (100);
    access.listen (4);
    change (18, 25, 10);     // sample 2: pan
    change (18, 27, -5);     // sample 2: semitone
    change (18, 16, 0);      // sample 2: loop off
    change (0, 16, 1355);    // bank tempo
    change (0, 0, 'Z');      // bank name, first letter
    // No reply arrives within the 100 ms timeout after all five changes.
    EXPECT_EQ (access.waitForMessage(), nullptr);

    const auto bank = device->getBank (1);
    EXPECT_EQ (bank.samples[2].parameters[24], 10);
    // Semitone -5 is stored as 59, the value plus 64.
    EXPECT_EQ (bank.samples[2].parameters[25], 59);
    // Loop off clears the top bit of byte 8 of the sample parameters.
    EXPECT_EQ (bank.samples[2].parameters[8] & 0x80, 0);
    // Tempo 1355 is stored little-endian in bytes 8 and 9.
    EXPECT_EQ (bank.parameters[8] | (bank.parameters[9] << 8), 1355);
    EXPECT_EQ (bank.parameters[0], 'Z');
    EXPECT_EQ (device->getBank (0).parameters[0], 'I');
}

TEST_F (VirtualPlovaraTest, WritesWithoutDataAreAcceptedAndChangeNothing)
{
    const auto bankBefore = device->getBank (0);
    const auto globalBefore = device->getGlobalData();

    // Each of these three writes carries no data bytes.
    auto parameters = request (Id::sampleParameters, 4);
    EXPECT_EQ (answerTo (parameters), Id::writeAccepted);
    EXPECT_EQ (answerTo (request (Id::effectData)), Id::writeAccepted);
    EXPECT_EQ (answerTo (request (Id::globalData)), Id::writeAccepted);

    const auto bank = device->getBank (0);
    EXPECT_EQ (bank.samples[4].parameters, bankBefore.samples[4].parameters);
    EXPECT_EQ (bank.effect, bankBefore.effect);
    EXPECT_EQ (device->getGlobalData(), globalBefore);
}

TEST_F (VirtualPlovaraTest, RefusalsAndAlternativeSuccessCodes)
{
    // A 16-byte global image: six set bytes then ten of 0x33.
    auto image = TestSupport::ByteBuilder().add ({ 0x46, 0x00, 0x01, 0x11, 0x00, 0x1a }).fill (0x33, 10).bytes;
    SysExCommand global (Id::globalData, image.data(), image.size());

    setFaults ([] (auto& f) { f.notReady = true; });
    // While notReady is set, both a request and a write are answered with deviceNotReady.
    EXPECT_EQ (answerTo (request (Id::currentBankRequest), { 8, 29 }), Id::deviceNotReady);
    EXPECT_EQ (answerTo (global), Id::deviceNotReady);
    setFaults ([] (auto& f) { f.notReady = false; });

    device->setMemoryProtect (true);
    // With memory protect on, global and sample header writes get requestFailed, but a pattern
    // announcement gets deviceBusy.
    EXPECT_EQ (answerTo (global), Id::requestFailed);
    EXPECT_EQ (answerTo (sampleHeader (0, monoHeader (2))), Id::requestFailed);
    EXPECT_EQ (answerTo (patternInfo (0, 100), { 27, 28, 29 }), Id::deviceBusy);
    device->setMemoryProtect (false);

    setFaults ([] (auto& f) { f.memoryFull = true; });
    // memoryFull refuses a sample announcement with deviceBusy.
    EXPECT_EQ (answerTo (sampleHeader (0, monoHeader (2))), Id::deviceBusy);
    setFaults ([] (auto& f) { f.memoryFull = false; f.alternativeSuccessCodes = true; });

    // alternativeSuccessCodes changes some success answers: status21 for the global write and
    // pattern data, writeAccepted at once for a zero-size sample header.
    EXPECT_EQ (answerTo (global), Id::status21);
    EXPECT_EQ (answerTo (sampleHeader (0, monoHeader (0))), Id::writeAccepted);
    EXPECT_EQ (answerTo (patternInfo (0, 0), { 27 }), Id::announcementAccepted);
    EXPECT_EQ (answerToRaw (Id::patternData, {}), Id::status21);

    SysExCommand effect (Id::effectData);
    effect.data.setSize (36, true);
    EXPECT_EQ (answerTo (effect), Id::writeAccepted) << "22 would mean failure for the effect";
    // The write answered with status21 was still stored: the global data equals the 16 bytes sent.
    const auto stored = device->getGlobalData();
    EXPECT_EQ (Bytes (stored.begin(), stored.end()), image);
}

TEST_F (VirtualPlovaraTest, DroppedGarbledAndLateReplies)
{
    access.setTimeout (150);

    setFaults ([] (auto& f) { f.dropReplies = 1; });
    // dropReplies = 1 loses exactly one reply; the next request is answered.
    EXPECT_EQ (exchange (request (Id::effectRequest), { Id::effectData }), nullptr);
    EXPECT_NE (exchange (request (Id::effectRequest), { Id::effectData }), nullptr);

    setFaults ([] (auto& f) { f.garbleReplies = 1; });
    // One garbled reply is not recognised, so exchange times out.
    EXPECT_EQ (exchange (request (Id::effectRequest), { Id::effectData }), nullptr);

    setFaults ([] (auto& f) { f.replyDelayMs = 50; });
    // The timeout is raised well above the 50 ms delay so the late reply still arrives within it.
    access.setTimeout (2000);
    auto late = exchange (request (Id::effectRequest), { Id::effectData });
    ASSERT_NE (late, nullptr);
    // An effect image is 36 bytes.
    EXPECT_EQ (late->data.getSize(), 36u);
}

TEST_F (VirtualPlovaraTest, ADeviceThatFallsSilentAnswersNoMore)
{
    access.setTimeout (150);
    // Two replies are sent, then none, whatever the request.
    setFaults ([] (auto& f) { f.repliesUntilSilent = 2; });

    EXPECT_NE (exchange (request (Id::effectRequest), { Id::effectData }), nullptr);
    EXPECT_NE (exchange (request (Id::globalDataRequest), { Id::globalData }), nullptr);
    EXPECT_EQ (exchange (request (Id::effectRequest), { Id::effectData }), nullptr);
    EXPECT_EQ (exchange (request (Id::globalDataRequest), { Id::globalData }), nullptr);
}

TEST_F (VirtualPlovaraTest, UnpluggingInTheMiddleOfATransfer)
{
    auto bank = device->getBank (0);
    bank.samples[7].pcm.setSize (100000, true);
    // The same eight bytes monoHeader (100000) builds, matching the 100000-byte PCM.
    bank.samples[7].header = { 0xa0, 0x86, 0x01, 0x00, 0xb0, 0x04, 0x00, 0xff };
    device->setBank (0, bank);

    ASSERT_NE (exchange (request (Id::sampleHeaderRequest, 7), { Id::sampleHeader }), nullptr);
    // The device is unplugged once 64 + 5000 = 5064 bytes have gone out, partway into the
    // 100000-byte reply.
    setFaults ([] (auto& f) { f.unplugAfterBytes = 64 + 5000; });

    access.setTimeout (150);
    access.expectReply (Id::sampleData, 100000, nullptr);
    ASSERT_TRUE (access.send (request (Id::sampleDataRequest), 0, nullptr));
    // The reply never completes; the bus reports the device unplugged and the access sees it gone.
    EXPECT_EQ (access.waitForMessage(), nullptr);
    EXPECT_FALSE (VirtualUsbBus::getInstance().isPlugged (*device));
    EXPECT_FALSE (access.isDeviceConnected());
}

TEST (VirtualPlovaraState, SavesAndLoadsTheWholeState)
{
    VirtualPlovara original;
    auto bank = original.getBank (3);
    bank.samples[0].pcm.replaceAll ("abcd", 4);
    bank.patterns[15].setSize (0);
    bank.parameters[0] = 'Q';
    original.setBank (3, bank);
    original.setCurrentBank (3);
    original.setMemoryProtect (true);

    // Current bank, memory protect, sample PCM, an emptied pattern and bank parameters all
    // survive, and saving the copy gives the same bytes.
    const auto state = original.saveState();
    VirtualPlovara copy;
    ASSERT_TRUE (copy.loadState (state.getData(), state.getSize()));
    EXPECT_EQ (copy.getCurrentBank(), 3);
    EXPECT_TRUE (copy.isMemoryProtected());
    EXPECT_EQ (copy.getBank (3).samples[0].pcm, bank.samples[0].pcm);
    EXPECT_TRUE (copy.getBank (3).patterns[15].isEmpty());
    EXPECT_EQ (copy.getBank (3).parameters, bank.parameters);
    EXPECT_EQ (copy.getBank (0).patterns[0], VirtualPlovara::makeInitialPattern());
    EXPECT_EQ (copy.saveState(), state);

    // A cut or foreign state changes nothing.
    VirtualPlovara untouched;
    // A state one byte short or with a foreign tag is rejected, and the device keeps its defaults.
    EXPECT_FALSE (untouched.loadState (state.getData(), state.getSize() - 1));
    EXPECT_FALSE (untouched.loadState ("PLVX", 4));
    EXPECT_EQ (untouched.getCurrentBank(), 0);
    EXPECT_FALSE (untouched.isMemoryProtected());
}

TEST (VirtualPlovaraState, TheInitialPatternIsTheDevicesOwn)
{
    // The pattern image a new device holds: 1308 bytes, named INITPTRN at offset 488.
    const auto block = VirtualPlovara::makeInitialPattern();
    const auto* p = static_cast<const uint8_t*> (block.getData());
    ASSERT_EQ (block.getSize(), 1308u);
    EXPECT_EQ (Bytes (p, p + 16), (TestSupport::ByteBuilder().text ("SEQP").add ({ 0, 0, 0x05, 0x1c, 0, 4, 0, 4, 0, 0, 0, 8 }).bytes));
    EXPECT_EQ (Bytes (p + 16, p + 24), (Bytes { 0, 0, 0x02, 0x00, 0, 0, 0x02, 0x08 }));
    EXPECT_EQ (Bytes (p + 488, p + 496), TestSupport::ByteBuilder().text ("INITPTRN").bytes);
    EXPECT_EQ (p[480], 0);
    EXPECT_EQ (Bytes (p + 512, p + 520), (Bytes { 0xff, 0, 0, 2, 0xf0, 0, 1, 0x80 }));
    EXPECT_EQ (Bytes (p + 1304, p + 1308), (Bytes { 0xff, 0x63, 0, 1 }));
}

namespace
{
// Keeps what the device sends and the delay it asks for.
struct KeptReadPipe : VirtualPlovara::Output
{
    // All bytes delivered, in order, across calls.
    Bytes bytes;
    // Delay of the latest delivery only.
    int lastDelayMs = 0;

    void deliver (const void* data, size_t count, int delayMs) override
    {
        const auto* p = static_cast<const uint8_t*> (data);
        bytes.insert (bytes.end(), p, p + count);
        lastDelayMs = delayMs;
    }
};

Bytes unitsOfCommand (const SysExCommand& message)
{
    // Encodes the message and splits it into the units the device reads.
    const auto encoded = message.encode();
    const auto* p = static_cast<const uint8_t*> (encoded.getData());
    return unitsOf (Bytes (p, p + encoded.getSize()));
}

void write (VirtualPlovara& device, const SysExCommand& message)
{
    // Feeds the units straight to receive, with no bus or access; replies go to whichever Output
    // is attached.
    const auto units = unitsOfCommand (message);
    device.receive (units.data(), units.size());
}

SysExCommand numbered (int id, int number)
{
    SysExCommand message (id);
    // One number fills the bank, sample and pattern fields, so the helper serves any numbered
    // message.
    message.bankNumber = message.sampleNumber = message.patternNumber = number;
    return message;
}

auto fieldsOf (const VirtualPlovara::Faults& f)
{
    // Puts the Faults fields in a tuple so a whole Faults compares in one EXPECT_EQ.
    return std::make_tuple (f.notReady, f.memoryFull, f.foreignFamily, f.alternativeSuccessCodes, f.dropReplies,
                            f.repliesUntilSilent, f.garbleReplies, f.replyDelayMs, f.unplugAfterBytes,
                            f.bankImageShortBy, f.leaveDumpResult);
}
}

TEST (VirtualPlovaraReset, LeavesTheStateOfANewDevice)
{
    VirtualPlovara device;
    KeptReadPipe pipe;
    device.attach (&pipe);

    // The even banks changed from outside, the odd ones by what the host writes.
    for (int i = 0; i < VirtualPlovara::numBanks; i += 2)
    {
        auto bank = device.getBank (i);
        bank.samples[3].pcm.replaceAll ("pcm!", 4);
        device.setBank (i, bank);
    }

    device.setCurrentBank (3);
    // With current bank 3, group 0 index 0 renames bank 3 to begin with Q.
    auto rename = numbered (Id::parameterChange, 0);
    rename.word3 = 'Q';
    write (device, rename);

    // A zeroed image for bank 1 replaces it and makes 1 the dump bank.
    auto image = numbered (Id::bankImage, 1);
    image.data.setSize (2420, true);
    write (device, image);

    // Bank 5 becomes the dump bank and takes the sample parameters and the 4-byte pattern
    // announced, whose data is "SEQP".
    write (device, numbered (Id::bankRequest, 5));
    const Bytes parameters (64, 0x11);
    auto sampleParameters = SysExCommand (Id::sampleParameters, parameters.data(), parameters.size());
    sampleParameters.sampleNumber = 2;
    write (device, sampleParameters);
    auto patternInfo = numbered (Id::patternInfo, 4);
    patternInfo.dataSize = 4;
    write (device, patternInfo);
    device.receive ("SEQP", 4);

    // Then 7 becomes the dump bank and takes the 36-byte effect.
    write (device, numbered (Id::bankRequest, 7));
    const Bytes effect (36, 0x22);
    write (device, SysExCommand (Id::effectData, effect.data(), effect.size()));

    for (int i = 0; i < VirtualPlovara::numBanks; ++i)
        ASSERT_FALSE (device.getBank (i) == VirtualPlovara::makeDefaultBank()) << "bank " << i;

    device.setCurrentBank (6);
    device.setMemoryProtect (true);
    ASSERT_TRUE (device.isInDumpMode());
    ASSERT_EQ (device.getDumpBank(), 7);
    // Current bank 6, memory protect and dump mode add to the changed banks.
    ASSERT_FALSE (device.hasSameStateAs (VirtualPlovara()));

    device.reset();

    // After reset every bank, the global image, the current bank and dump mode are those of a new
    // device.
    EXPECT_TRUE (device.hasSameStateAs (VirtualPlovara()));
    EXPECT_EQ (device.getCurrentBank(), 0);
    EXPECT_EQ (device.getGlobalData(), VirtualPlovara::makeDefaultGlobalData());
    EXPECT_FALSE (device.isInDumpMode());
    EXPECT_EQ (device.getDumpBank(), 0);

    for (int i = 0; i < VirtualPlovara::numBanks; ++i)
        EXPECT_TRUE (device.getBank (i) == VirtualPlovara::makeDefaultBank()) << "bank " << i;
}

// Banks left unchanged are not compared; a changed one is, even when the
// other device did not change it.
TEST (VirtualPlovaraReset, ChangedBanksAreComparedWithTheOtherDevices)
{
    VirtualPlovara changed, untouched;
    // Pattern 0 of bank 4 is cut to 12 bytes.
    auto bank = changed.getBank (4);
    bank.patterns[0].setSize (12);
    changed.setBank (4, bank);
    // The difference is seen from either side.
    EXPECT_FALSE (changed.hasSameStateAs (untouched));
    EXPECT_FALSE (untouched.hasSameStateAs (changed));

    changed.setBank (4, VirtualPlovara::makeDefaultBank());
    EXPECT_TRUE (changed.hasSameStateAs (untouched));
}

// Each of these leaves something behind that the state comparison does not
// see; after a reset the device must answer as a new one does.
TEST (VirtualPlovaraReset, ForgetsFaultsTheLogAndWhatWasHalfDone)
{
    const auto setFaults = [] (VirtualPlovara& device, std::function<void (VirtualPlovara::Faults&)> change)
    {
        auto faults = device.getFaults();
        change (faults);
        device.setFaults (faults);
    };
    // Header of a 100-byte mono sample; the device then waits for those bytes.
    const auto pcmHeader = TestSupport::ByteBuilder().le32 (100).le16 (1200).add ({ 0x00, 0xff }).bytes;

    const std::vector<std::pair<const char*, std::function<void (VirtualPlovara&)>>> disturbances = {
        { "a sample asked about", [] (auto& d) { write (d, numbered (Id::sampleHeaderRequest, 0)); } },
        { "PCM awaited", [&] (auto& d) { write (d, SysExCommand (Id::sampleHeader, pcmHeader.data(), pcmHeader.size())); } },
        { "half a message and half a packet", [] (auto& d)
          {
              const auto units = unitsOfCommand (SysExCommand (Id::globalDataRequest));
              // Only the first 6 bytes: a message and a unit left incomplete.
              d.receive (units.data(), 6);
          } },
        { "not ready", [&] (auto& d) { setFaults (d, [] (auto& f) { f.notReady = true; }); } },
        { "replies dropped", [&] (auto& d) { setFaults (d, [] (auto& f) { f.dropReplies = 1; }); } },
        { "silent", [&] (auto& d) { setFaults (d, [] (auto& f) { f.repliesUntilSilent = 0; }); } },
        { "replies garbled", [&] (auto& d) { setFaults (d, [] (auto& f) { f.garbleReplies = 1; }); } },
        { "replies late", [&] (auto& d) { setFaults (d, [] (auto& f) { f.replyDelayMs = 50; }); } },
        { "unplugged", [&] (auto& d)
          {
              // An unplug at zero bytes, triggered by the inquiry's reply.
              setFaults (d, [] (auto& f) { f.unplugAfterBytes = 0; });
              write (d, SysExCommand (Id::deviceInquiryRequest));
          } },
        { "effect slots offset", [] (auto& d) { d.setEffectSlotOffset ([] (int, int) { return 5; }); } },
    };

    // Group 0x50 index 16 with value 3; a new device stores it in effect byte 4, checked below.
    auto effectSlot = numbered (Id::parameterChange, 0);
    effectSlot.word1 = 0x50;
    effectSlot.word2 = 16;
    effectSlot.word3 = 3;

    for (auto& [what, disturb] : disturbances)
    {
        VirtualPlovara device;
        KeptReadPipe pipe;
        device.attach (&pipe);
        disturb (device);
        // These three faults are set just before the reset so every case also checks they are
        // cleared.
        setFaults (device, [] (auto& f) { f.memoryFull = f.foreignFamily = f.alternativeSuccessCodes = true; });

        device.reset();
        // Drops output from before the reset.
        pipe.bytes.clear();

        // A sample with audio, whose header nobody asked for since the reset.
        auto bank = device.getBank (0);
        bank.samples[0].pcm.replaceAll ("pcm!", 4);
        device.setBank (0, bank);

        write (device, effectSlot);
        write (device, numbered (Id::sampleDataRequest, 0));

        // The only output is one dataUnavailable, sent without delay: no header was asked since
        // the reset, and no dropping, garbling or silence remains.
        EXPECT_EQ (pipe.bytes, unitsOfCommand (SysExCommand (Id::dataUnavailable))) << what;
        EXPECT_EQ (pipe.lastDelayMs, 0) << what;
        EXPECT_EQ (device.getBank (0).effect[4], 3) << what;
        // The log holds just the two messages sent after the reset.
        EXPECT_EQ (device.getReceivedMessages().size(), 2u) << what;
        // No unplug is pending after the reset.
        EXPECT_FALSE (device.takeUnplugRequest()) << what;
        EXPECT_EQ (fieldsOf (device.getFaults()), fieldsOf (VirtualPlovara::Faults())) << what;
    }
}
