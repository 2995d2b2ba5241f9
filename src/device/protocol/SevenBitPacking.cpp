#include "device/protocol/SevenBitPacking.h"

#include <juce_core/juce_core.h>

#include <cstring>

// A group is handled as one little-endian word (byte k of the group in bits
// 8k to 8k + 7) rather than byte by byte: bank images are thousands of
// bytes, and the sanitizer builds check every step of a byte loop.
namespace
{
constexpr size_t groupDataBytes = 7;
constexpr size_t groupPackedBytes = 8;
constexpr uint64_t lowSevenBitsOfEachByte = 0x7f7f7f7f7f7f7f7full;
constexpr uint64_t lowestBitOfEachByte = 0x0101010101010101ull;

uint64_t loadWord (const uint8_t* bytes, size_t count)
{
    uint64_t word = 0;
    std::memcpy (&word, bytes, count);
    return juce::ByteOrder::swapIfBigEndian (word);
}

void storeWord (uint64_t word, uint8_t* bytes, size_t count)
{
    word = juce::ByteOrder::swapIfBigEndian (word);
    std::memcpy (bytes, &word, count);
}

// Bit 7 of each byte gathered into one byte, bit k from byte k. The product
// moves bit 8k of the masked word to bit 56 + k; no two of its partial
// products share a bit, so nothing carries.
uint8_t gatherTopBits (uint64_t group)
{
    return (uint8_t) ((((group >> 7) & lowestBitOfEachByte) * 0x0102040810204080ull) >> 56);
}

// The reverse: bit k of topBits to bit 7 of byte k. Byte k of the masked
// product holds bit k alone; adding 0x7F to it sets its bit 7 exactly when
// that bit is set.
uint64_t spreadTopBits (uint8_t topBits)
{
    const uint64_t ownBits = (topBits * lowestBitOfEachByte) & 0x8040201008040201ull;
    return (ownBits + lowSevenBitsOfEachByte) & ~lowSevenBitsOfEachByte;
}

void packGroup (const uint8_t* data, size_t count, uint8_t* dest)
{
    const uint64_t group = loadWord (data, count);
    storeWord (((group & lowSevenBitsOfEachByte) << 8) | gatherTopBits (group), dest, count + 1);
}

void unpackGroup (const uint8_t* packed, size_t count, uint8_t* dest)
{
    const uint64_t group = loadWord (packed, count + 1);
    storeWord (((group >> 8) & lowSevenBitsOfEachByte) | spreadTopBits ((uint8_t) group), dest, count);
}
}

namespace SevenBitPacking
{
void pack (const uint8_t* data, size_t dataBytes, uint8_t* dest)
{
    const size_t wholeGroups = dataBytes / groupDataBytes;

    for (size_t g = 0; g < wholeGroups; ++g)
        packGroup (data + g * groupDataBytes, groupDataBytes, dest + g * groupPackedBytes);

    if (const size_t rest = dataBytes % groupDataBytes; rest > 0)
        packGroup (data + wholeGroups * groupDataBytes, rest, dest + wholeGroups * groupPackedBytes);
}

void unpack (const uint8_t* packed, size_t packedBytes, uint8_t* dest)
{
    const size_t wholeGroups = packedBytes / groupPackedBytes;

    for (size_t g = 0; g < wholeGroups; ++g)
        unpackGroup (packed + g * groupPackedBytes, groupDataBytes, dest + g * groupDataBytes);

    // A lone top-bits byte at the end carries nothing.
    if (const size_t rest = packedBytes % groupPackedBytes; rest > 1)
        unpackGroup (packed + wholeGroups * groupPackedBytes, rest - 1, dest + wholeGroups * groupDataBytes);
}
}
