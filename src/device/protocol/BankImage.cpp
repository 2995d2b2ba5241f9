/*
 * Packs a bank's components into the flat 2420-byte image and reads them back, each at a fixed
 * offset. build and parse use the same offsets, and the components cover every byte, so a parsed
 * image rebuilds to the same bytes. The static asserts chain the sample blocks, pattern lengths
 * and effect with no gap up to the image's end, so changing one size or offset without the next
 * stops the build.
 */
#include "device/protocol/BankImage.h"

#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"

#include <cstring>

namespace
{
constexpr size_t minimumPatternBlockSize = 1308;
constexpr size_t recordedLengthOffset = 10;

static_assert (BankImage::sampleParameterOffset + BankImage::numSamples * BankImage::sampleParameterBlockSize
                   == BankImage::patternLengthOffset, "sample blocks end where the pattern lengths start");
static_assert (BankImage::patternLengthOffset + BankImage::numPatterns == BankImage::effectOffset,
               "pattern lengths end where the effect starts");
static_assert (BankImage::effectOffset + BankImage::effectImageSize == BankImage::size,
               "the effect ends the image");
static_assert (BankImage::sampleParameterBlockSize == SampleDeviceImage::parameterBlockSize,
               "a bank image holds the samples' own parameter blocks");

// Copies one component to or from its place in the image.
template <typename Component>
void put (uint8_t* image, int offset, const Component& component)
{
    // Copies exactly the component's own size, so offset plus that size must lie within the image,
    // which the static asserts ensure for every component.
    std::memcpy (image + offset, component.data(), component.size());
}

template <typename Component>
void get (const uint8_t* image, int offset, Component& component)
{
    std::memcpy (component.data(), image + offset, component.size());
}

int sampleOffset (int index)
{
    // Block i starts 64 bytes after block i - 1, e.g. sample 2 at 64 + 2 * 64 = 192.
    return BankImage::sampleParameterOffset + index * BankImage::sampleParameterBlockSize;
}
}

juce::MemoryBlock BankImage::build() const
{
    juce::MemoryBlock block ((size_t) size, true);
    auto* image = static_cast<uint8_t*> (block.getData());

    put (image, bankParameterOffset, bankParameters);

    for (int i = 0; i < numSamples; ++i)
        put (image, sampleOffset (i), sampleParameters[(size_t) i]);

    put (image, patternLengthOffset, patternLengths);
    put (image, effectOffset, effect);
    return block;
}

bool BankImage::parse (const void* data, size_t imageSize)
{
    // A longer buffer is accepted; only its first 2420 bytes are read.
    if (data == nullptr || imageSize < (size_t) size)
        return false;

    const auto* image = static_cast<const uint8_t*> (data);
    get (image, bankParameterOffset, bankParameters);

    for (int i = 0; i < numSamples; ++i)
        get (image, sampleOffset (i), sampleParameters[(size_t) i]);

    get (image, patternLengthOffset, patternLengths);
    get (image, effectOffset, effect);
    return true;
}

void BankImage::setSampleParameters (int index, const SampleData& sample)
{
    // index must be 0 to 35.
    SampleDeviceImage::buildParameterBlock (sample, sampleParameters[(size_t) index].data());
}

void BankImage::applySampleParameters (int index, SampleData& sample) const
{
    SampleDeviceImage::parseParameterBlock (sample, sampleParameters[(size_t) index].data());
}

void BankImage::setPatternLength (int index, const void* patternBlock, size_t blockSize)
{
    patternLengths[(size_t) index] = patternLengthByte (patternBlock, blockSize);
}

uint8_t BankImage::patternLengthByte (const void* patternBlock, size_t blockSize)
{
    // Blocks under 1308 bytes count as having no recorded length, so the read at offset 11 stays
    // inside the block; for a recorded length of 0x0123 the image keeps 0x23.
    if (patternBlock == nullptr || blockSize < minimumPatternBlockSize)
        return 0;

    // The recorded length is big-endian; the image keeps its low byte.
    return static_cast<const uint8_t*> (patternBlock)[recordedLengthOffset + 1];
}
