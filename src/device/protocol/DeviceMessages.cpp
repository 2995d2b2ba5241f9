/*
 * Turns byte images and sample data into SysExCommand messages and copies a reply's data back out.
 * Most builders start from request or withData, which set the id and channel, then fill the number
 * fields or words their message uses; sampleData sets no channel and patternData sends channel 0.
 */
#include "device/protocol/DeviceMessages.h"

#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"

#include <algorithm>
#include <cstring>

namespace DeviceMessages
{
namespace
{
SysExCommand withData (int id, int channel, const void* bytes, size_t size)
{
    SysExCommand command (id, bytes, size);
    command.channel = channel;
    return command;
}
}

SysExCommand request (int id, int channel, int number)
{
    // All three number fields get the same number, so whichever one the message reads holds it.
    SysExCommand command (id);
    command.channel = channel;
    command.bankNumber = number;
    command.sampleNumber = number;
    command.patternNumber = number;
    return command;
}

SysExCommand bankImage (int bankNumber, const BankImage& image, int channel)
{
    const auto block = image.build();
    // Example: -1 gives currentBankImage with bank number clamped to 0; 3 gives bankImage with
    // bank number 3.
    const int id = bankNumber < 0 ? SysExCommand::currentBankImage : SysExCommand::bankImage;
    auto command = withData (id, channel, block.getData(), block.getSize());
    command.bankNumber = std::max (bankNumber, 0);
    return command;
}

SysExCommand sampleHeader (int sampleIndex, const SampleData& sample, int channel)
{
    uint8_t header[SampleDeviceImage::headerSize];
    SampleDeviceImage::buildHeader (sample, header);
    auto command = withData (SysExCommand::sampleHeader, channel, header, sizeof (header));
    command.sampleNumber = sampleIndex;
    return command;
}

SysExCommand sampleParameters (int sampleIndex, const SampleData& sample, int channel)
{
    uint8_t block[SampleDeviceImage::parameterBlockSize];
    SampleDeviceImage::buildParameterBlock (sample, block);
    auto command = withData (SysExCommand::sampleParameters, channel, block, sizeof (block));
    command.sampleNumber = sampleIndex;
    return command;
}

SysExCommand sampleData (const SampleData& sample)
{
    SysExCommand command (SysExCommand::sampleData);
    const int byteCount = sample.getPcmByteCount();
    // Sized to the sample's PCM byte count before encodePcm writes that many bytes.
    command.data.setSize ((size_t) byteCount);
    SampleDeviceImage::encodePcm (sample, static_cast<uint8_t*> (command.data.getData()), byteCount);
    return command;
}

SysExCommand patternInfo (int patternIndex, int patternByteCount, int channel)
{
    // This also sets the bank and sample numbers to patternIndex; the byte count travels in
    // dataSize.
    auto command = request (SysExCommand::patternInfo, channel, patternIndex);
    command.dataSize = patternByteCount;
    return command;
}

SysExCommand patternData (const void* patternBlock, size_t blockSize)
{
    return withData (SysExCommand::patternData, 0, patternBlock, blockSize);
}

SysExCommand effect (const BankImage::EffectImage& image, int channel)
{
    return withData (SysExCommand::effectData, channel, image.data(), image.size());
}

SysExCommand globalData (const GlobalImage& image, int channel)
{
    return withData (SysExCommand::globalData, channel, image.data(), image.size());
}

SysExCommand parameterChange (int group, int index, int value, int channel)
{
    auto command = request (SysExCommand::parameterChange, channel);
    command.word1 = group;
    command.word2 = index;
    command.word3 = value;
    return command;
}

SysExCommand leaveBankDump (bool endOfDump, int channel)
{
    auto command = request (SysExCommand::leaveBankDump, channel);
    command.optionByte = endOfDump ? 1 : 0;
    return command;
}

size_t copyReplyData (const SysExCommand& reply, uint8_t* dest, size_t capacity)
{
    // Capacity 16 and a 20-byte reply copy and answer 16; an empty reply or zero capacity answers
    // 0.
    const size_t count = std::min (capacity, reply.data.getSize());

    // With nothing to copy dest is not touched, so it may then be null.
    if (count > 0)
        std::memcpy (dest, reply.data.getData(), count);

    return count;
}
}
