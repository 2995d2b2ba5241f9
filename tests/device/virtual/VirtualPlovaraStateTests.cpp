/*
 * Tests saving a virtual device's whole memory to a file and loading it back. The fixture's
 * changeState alters one bank's name, sample, pattern and effect plus the global image; saveToFile
 * writes it and loadFromFile must restore every image byte for byte, while the same file also
 * reads as an ordinary AllData backup. Failed loads must throw an Exception with a specific
 * message key and leave the device untouched, and a DeviceConnection must write the file once the
 * device accepts a write.
 */
#include "TestSupport.h"

#include "app/Exception.h"
#include "data/SequenceData.h"
#include "device/protocol/DeviceMessages.h"
#include "device/sessions/DeviceConnection.h"
#include "device/transport/DirectUsbAccess.h"
#include "device/virtual/VirtualPlovaraState.h"
#include "device/virtual/VirtualUsbBus.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// The bank the changes go into.
constexpr int bankC = 2;

struct VirtualPlovaraStateTest : public ::testing::Test
{
    ScopedBufferIds bufferIds;
    ScopedUserFolders folders;
    // Each test gets its own file in the temporary folder set up by ScopedUserFolders.
    juce::File stateFile = folders.temp.folder.getChildFile ("device.plvr_all");

    // Copies a built byte sequence over a fixed-size image; a differing length fails the test and
    // returns before anything is copied.
    template <size_t size>
    static void copyInto (std::array<uint8_t, size>& image, const Bytes& bytes)
    {
        ASSERT_EQ (bytes.size(), size);
        std::copy (bytes.begin(), bytes.end(), image.begin());
    }

    static juce::MemoryBlock blockOf (const Bytes& bytes) { return { bytes.data(), bytes.size() }; }

    // Bank C renamed, with a stereo sample of four frames, a pattern with
    // one event and another effect; the global image changed too.
    static void changeState (VirtualPlovara& device)
    {
        auto bank = device.getBank (bankC);

        // Name "MYBANK C", tempo 1355 in two bytes, two more bytes and 52 of 0xff: 8 + 2 + 2 + 52
        // = 64 bytes, which copyInto requires as the parameter image size.
        copyInto (bank.parameters, ByteBuilder().text ("MYBANK C").le16 (1355).add ({ 0xff, 0x00 }).fill (0xff, 52).bytes);

        auto& sample = bank.samples[3];
        // Eight big-endian 16-bit values, 16 bytes: four frames of two channels, including the
        // extremes 0x7fff and 0x8000.
        const Bytes pcm = ByteBuilder().be16 (0x1234).be16 (0xfedc).be16 (0x7fff).be16 (0x8000)
                              .be16 (0x0000).be16 (0x0001).be16 (0xffff).be16 (0x4000).bytes;
        // The 8-byte header starts with the PCM size, 16, as little-endian 32-bit.
        copyInto (sample.header, ByteBuilder().le32 ((int) pcm.size()).le16 (1200).add ({ 0x01, 0xff }).bytes);
        sample.pcm = blockOf (pcm);

        auto pattern = SequenceData::createInitialPattern();
        // One 4-byte event appended to the initial pattern, whose name at offset 488 is then
        // overwritten.
        pattern.append ("\x00\x10\x3c\x64", 4);
        std::memcpy (static_cast<char*> (pattern.getData()) + 488, "GROOVE01", 8);
        bank.patterns[7] = pattern;

        // Effect type 11 is checked after the reload and again through AllData.
        bank.effect[0] = 11;
        bank.effect[4] = 0x42;
        device.setBank (bankC, bank);

        auto global = device.getGlobalData();
        // Byte 15 is the one checked after reloading.
        global[0] = 0x47;
        global[15] = 0x5a;
        device.setGlobalData (global);
    }

    // Returns the message key of the Exception loadFromFile throws, or "no failure" if it returns;
    // other exception types pass through.
    static juce::String keyOfLoadFailure (VirtualPlovara& device, const juce::File& file)
    {
        try
        {
            VirtualPlovaraState::loadFromFile (device, file);
            return "no failure";
        }
        catch (const Exception& e)
        {
            return e.getMessageKey();
        }
    }

    // Compares each image on its own and names the bank, sample or pattern, so a failure shows
    // which part differs.
    static void expectSameImages (const VirtualPlovara& expected, const VirtualPlovara& actual)
    {
        EXPECT_EQ (expected.getGlobalData(), actual.getGlobalData());

        for (int b = 0; b < VirtualPlovara::numBanks; ++b)
        {
            const auto want = expected.getBank (b);
            const auto got = actual.getBank (b);
            EXPECT_EQ (want.parameters, got.parameters) << "bank " << b;
            EXPECT_EQ (want.effect, got.effect) << "bank " << b;

            for (int s = 0; s < VirtualPlovara::numSamples; ++s)
            {
                EXPECT_EQ (want.samples[(size_t) s].header, got.samples[(size_t) s].header) << "bank " << b << " sample " << s;
                EXPECT_EQ (want.samples[(size_t) s].parameters, got.samples[(size_t) s].parameters) << "bank " << b << " sample " << s;
                EXPECT_EQ (want.samples[(size_t) s].pcm, got.samples[(size_t) s].pcm) << "bank " << b << " sample " << s;
            }

            for (int p = 0; p < VirtualPlovara::numPatterns; ++p)
                EXPECT_EQ (want.patterns[(size_t) p], got.patterns[(size_t) p]) << "bank " << b << " pattern " << p;
        }
    }
};
}

TEST_F (VirtualPlovaraStateTest, TheMemorySurvivesAFileByteForByte)
{
    VirtualPlovara device;
    changeState (device);
    ASSERT_TRUE (VirtualPlovaraState::saveToFile (device, stateFile));

    VirtualPlovara fresh;
    VirtualPlovaraState::loadFromFile (fresh, stateFile);
    expectSameImages (device, fresh);
    // Eight 16-bit values give 16 bytes of PCM.
    EXPECT_EQ (fresh.getBank (bankC).samples[3].pcm.getSize(), 16u);
    EXPECT_EQ (fresh.getBank (bankC).effect[0], 11);

    // The file is an ordinary bank memory backup: bank C reads as a bank.
    AllData allData;
    // Reads the saved file with the backup reader to show the state file uses the same format.
    juce::FileInputStream stream (stateFile);
    allData.readFrom (stream);
    EXPECT_EQ (allData.getBankSet().getBank (bankC).getInformation().bankName, "MYBANK C");
    EXPECT_EQ (allData.getBankSet().getBank (bankC).getInformation().patternNames[7], "GROOVE01");
    EXPECT_EQ (allData.getBankSet().getBank (bankC).getInformation().effectType, 11);
    EXPECT_EQ (allData.getGlobalData().getImage()[15], 0x5a);
}

TEST_F (VirtualPlovaraStateTest, ADamagedOrMissingFileLeavesTheDeviceAsItWas)
{
    VirtualPlovara source;
    changeState (source);
    ASSERT_TRUE (VirtualPlovaraState::saveToFile (source, stateFile));

    VirtualPlovara device;
    VirtualPlovara untouched;

    // Cut off in the middle of the bank set.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (stateFile.loadFileAsData (bytes));
    const auto damaged = folders.temp.folder.getChildFile ("damaged.plvr_all");
    // Keeps only the first half of the bytes.
    ASSERT_TRUE (damaged.replaceWithData (bytes.getData(), bytes.getSize() / 2));
    EXPECT_EQ (keyOfLoadFailure (device, damaged), "Error_FileFailedToReadDataSetHeader");
    // The failed load must throw before changing anything, so the device still matches a new one.
    expectSameImages (untouched, device);

    // Not a bank memory backup at all.
    const auto other = folders.temp.folder.getChildFile ("other.plvr_all");
    ASSERT_TRUE (other.replaceWithText ("3872GlbD and then nothing sensible"));
    EXPECT_EQ (keyOfLoadFailure (device, other), "Error_FileUnsupportedChunk");
    expectSameImages (untouched, device);

    // A file that does not exist fails on opening.
    EXPECT_EQ (keyOfLoadFailure (device, folders.temp.folder.getChildFile ("none.plvr_all")), "Error_FileFailedToOpen");
    expectSameImages (untouched, device);
}

TEST_F (VirtualPlovaraStateTest, AConnectionWritesTheStateFileAfterEveryWriteTheDeviceTook)
{
    auto device = std::make_shared<VirtualPlovara>();
    // Virtual port, no port name given, this fixture's state file and no demo.
    DeviceConnection connection ({ UsbSessionManager::virtualPort, {}, device, stateFile, false });
    DirectUsbAccess access (std::make_unique<VirtualUsbDriver>());
    ASSERT_EQ (access.open(), UsbAccess::opened);

    // Asking changes nothing, and nothing is written.
    access.expectReplies ({ SysExCommand::globalData }, nullptr);
    ASSERT_TRUE (access.send (DeviceMessages::request (SysExCommand::globalDataRequest, 0), 0, nullptr));
    ASSERT_NE (access.waitForMessage(), nullptr);
    // A request changes no memory, so no file appears within the 200 ms dispatchUntil waits.
    EXPECT_FALSE (dispatchUntil ([&] { return stateFile.existsAsFile(); }, 200));

    // The state file holds a write as soon as the device took it, while
    // the connection still lives.
    auto image = VirtualPlovara::makeDefaultGlobalData();
    image[15] = 0x5a;
    access.expectReplies ({ SysExCommand::writeAccepted }, nullptr);
    ASSERT_TRUE (access.send (DeviceMessages::globalData (image, 0), 0, nullptr));
    ASSERT_NE (access.waitForMessage(), nullptr);
    access.close();

    // After the accepted write the file appears; dispatchUntil waits with its default limit.
    ASSERT_TRUE (dispatchUntil ([&] { return stateFile.existsAsFile(); }));
    VirtualPlovara reloaded;
    VirtualPlovaraState::loadFromFile (reloaded, stateFile);
    // The reloaded file holds the changed byte 15 of the written global image.
    EXPECT_EQ (reloaded.getGlobalData()[15], 0x5a);
}
