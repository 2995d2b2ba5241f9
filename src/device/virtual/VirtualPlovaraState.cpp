/*
 * Moves a virtual Plovara's whole memory (eight banks and the global data) to and from the
 * program's AllData model and its data file. Saving turns each device bank image into a BankData,
 * stores it in the bank set, then copies the global image. Loading opens the file, refuses one
 * whose root chunk claims more bytes than the file holds, reads AllData, and converts all eight
 * stored banks into device images before any of them is set on the device. The helpers convert one
 * sample or one bank in each direction through SampleDeviceImage and BankData's parameter block
 * codecs.
 */
#include "device/virtual/VirtualPlovaraState.h"

#include "app/Exception.h"
#include "data/Chunk.h"
#include "data/DataFile.h"
#include "data/SampleDeviceImage.h"

namespace
{
void copySampleFromDevice (const VirtualPlovara::Sample& source, SampleData& sample)
{
    // The header sizes the audio first, so that start and end in the
    // parameter block find the length they were set against.
    SampleDeviceImage::decodeHeaderAndPcm (sample, source.header.data(), static_cast<const uint8_t*> (source.pcm.getData()),
                               (juce::int64) source.pcm.getSize(), false);
    SampleDeviceImage::parseParameterBlock (sample, source.parameters.data());
}

// The PCM block is sized to the sample's own byte count before encodePcm, so the encoder writes
// exactly that many bytes into it.
void copySampleToDevice (const SampleData& sample, VirtualPlovara::Sample& target)
{
    SampleDeviceImage::buildHeader (sample, target.header.data());
    SampleDeviceImage::buildParameterBlock (sample, target.parameters.data());

    const int pcmBytes = sample.getPcmByteCount();
    target.pcm.setSize ((size_t) pcmBytes);
    SampleDeviceImage::encodePcm (sample, static_cast<uint8_t*> (target.pcm.getData()), pcmBytes);
}

// Fills a BankData from a device image: the bank parameter block, all 36 samples, the 16 pattern
// blocks as raw bytes and the effect image.
void copyBankFromDevice (const VirtualPlovara::Bank& source, BankData& bank)
{
    bank.parseParameterBlock (source.parameters.data());

    for (int i = 0; i < VirtualPlovara::numSamples; ++i)
        copySampleFromDevice (source.samples[(size_t) i], bank.getSample (i));

    for (int i = 0; i < VirtualPlovara::numPatterns; ++i)
    {
        const auto& pattern = source.patterns[(size_t) i];
        bank.getPattern (i)->setBlock (pattern.getData(), pattern.getSize());
    }

    bank.getEffect().setImage (source.effect);
}

// Starts from a default-built Bank and returns it by value; every field is then overwritten from
// the BankData.
VirtualPlovara::Bank copyBankToDevice (const BankData& bank)
{
    VirtualPlovara::Bank target;
    bank.buildParameterBlock (target.parameters.data());

    for (int i = 0; i < VirtualPlovara::numSamples; ++i)
        copySampleToDevice (bank.getSample (i), target.samples[(size_t) i]);

    for (int i = 0; i < VirtualPlovara::numPatterns; ++i)
        target.patterns[(size_t) i] = bank.getPattern (i)->getBlock();

    target.effect = bank.getEffect().getImage();
    return target;
}

// Bank sets read whatever whole banks a short file holds; a state file cut
// short would take the later banks' contents away, so it is refused.
void throwWhenCutShort (juce::InputStream& stream)
{
    // Only a root chunk with the AllData id is checked; for example, a 1000-byte file whose root
    // chunk ends at byte 4000 is refused.
    ChunkReader root;

    if (root.readFrom (stream, AllData::chunkId) && root.chunkEnd() > stream.getTotalLength())
        throw Exception ("Error_FileFailedToReadDataSetHeader");

    // Rewinds whether or not the header matched, so the full read starts again at the root chunk.
    stream.setPosition (0);
}
}

namespace VirtualPlovaraState
{
// Stops at the first bank the bank set refuses and answers false; banks stored before it stay in
// allData, and the global data is then not copied.
bool copyToAllData (const VirtualPlovara& device, AllData& allData)
{
    for (int i = 0; i < VirtualPlovara::numBanks; ++i)
    {
        BankData bank;
        copyBankFromDevice (device.getBank (i), bank);

        if (! allData.getBankSet().storeFrom (i, bank))
            return false;
    }

    const auto global = device.getGlobalData();
    allData.getGlobalData().setImage (global.data(), global.size());
    return true;
}

void copyFromAllData (const AllData& allData, VirtualPlovara& device)
{
    // Eight banks of audio: read one at a time from the stored banks, kept
    // as device images until all of them have been read.
    std::vector<VirtualPlovara::Bank> banks;

    for (int i = 0; i < VirtualPlovara::numBanks; ++i)
    {
        BankData bank;

        // A bank that fails to load throws before any bank is set, so the device keeps its old
        // state.
        if (! allData.getBankSet().loadInto (i, bank))
            throw Exception ("Error_FileFailedToReadTemporaryFile");

        banks.push_back (copyBankToDevice (bank));
    }

    // Only once all eight banks have been converted does the device change.
    for (int i = 0; i < VirtualPlovara::numBanks; ++i)
        device.setBank (i, banks[(size_t) i]);

    device.setGlobalData (allData.getGlobalData().getImage());
}

// Nothing is written when copying fails, since && stops there.
bool saveToFile (const VirtualPlovara& device, const juce::File& file)
{
    AllData allData;
    return copyToAllData (device, allData) && DataFile::write (allData, file);
}

void loadFromFile (VirtualPlovara& device, const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        throw Exception ("Error_FileFailedToOpen");

    // A truncated file throws here, before any read into AllData.
    throwWhenCutShort (stream);

    AllData allData;
    allData.readFrom (stream);
    copyFromAllData (allData, device);
}
}
