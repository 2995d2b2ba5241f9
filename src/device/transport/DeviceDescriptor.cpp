/*
 * Encodes and decodes the 64-byte introduction block of a DeviceDescriptor and builds USB string
 * descriptors for its two names. toBytes and fromBytes mirror each other: the magic, the ids and
 * the version, then the two zero-ended UTF-8 names in the 52 bytes that start at offset 12.
 */
#include "device/transport/DeviceDescriptor.h"

#include <cstring>

namespace
{
constexpr char magic[4] = { 'P', 'L', 'V', 'D' };
constexpr int namesOffset = 12;
constexpr int namesSpace = DeviceDescriptor::size - namesOffset;
constexpr int maxStringDescriptorSize = 256;
constexpr uint8_t stringDescriptorType = 3;

// The longest start of the text whose UTF-8 takes at most maxBytes bytes.
juce::String fitUtf8 (const juce::String& text, int maxBytes)
{
    auto fitted = text;

    // Whole characters are dropped, so a multi-byte UTF-8 sequence is never cut in half.
    while ((int) fitted.getNumBytesAsUTF8() > maxBytes)
        fitted = fitted.dropLastCharacters (1);

    return fitted;
}
}

juce::MemoryBlock DeviceDescriptor::makeStringDescriptor (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeByte (0);
    out.writeByte ((char) stringDescriptorType);

    for (auto c : text)
    {
        // This keeps the whole descriptor at 254 bytes or less, so its length fits in the single
        // length byte. Writing goes on while the size is 252 or less, so at most 126 characters
        // follow the 2-byte header.
        if (out.getDataSize() + 2 > (size_t) maxStringDescriptorSize - 2)
            break;
        // Characters beyond 16 bits are written as '?', and writeShort stores each one
        // little-endian.
        out.writeShort ((short) (c <= 0xffff ? c : '?'));
    }

    auto block = out.getMemoryBlock();
    // The length byte is filled in last, once the size is known; for example, "Ab" gives 6.
    static_cast<uint8_t*> (block.getData())[0] = (uint8_t) block.getSize();
    return block;
}

juce::MemoryBlock DeviceDescriptor::getStringDescriptor (int stringIndex) const
{
    if (stringIndex == manufacturerStringIndex)
        return makeStringDescriptor (manufacturer);
    if (stringIndex == productStringIndex)
        return makeStringDescriptor (product);
    return {};
}

juce::MemoryBlock DeviceDescriptor::toBytes() const
{
    juce::MemoryBlock block ((size_t) size, true);
    auto* bytes = static_cast<uint8_t*> (block.getData());

    std::memcpy (bytes, magic, sizeof (magic));
    bytes[4] = (uint8_t) (vendorId & 0xff);
    bytes[5] = (uint8_t) ((vendorId >> 8) & 0xff);
    bytes[6] = (uint8_t) (productId & 0xff);
    bytes[7] = (uint8_t) ((productId >> 8) & 0xff);

    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = (uint8_t) (driverVersion >> (24 - 8 * i));

    // Both names with their zero bytes must fit; the manufacturer gets at
    // most half of the space.
    const auto maker = fitUtf8 (manufacturer, namesSpace / 2 - 1);
    const auto makerBytes = (int) maker.getNumBytesAsUTF8();
    // For example, a 10-byte manufacturer name leaves up to 40 bytes for the product. The names
    // then sit at bytes 12-21 and 23-62, and the zero bytes at 22 and 63 are already there from
    // the zero-filled block.
    const auto name = fitUtf8 (product, namesSpace - makerBytes - 2);

    std::memcpy (bytes + namesOffset, maker.toRawUTF8(), (size_t) makerBytes);
    std::memcpy (bytes + namesOffset + makerBytes + 1, name.toRawUTF8(), name.getNumBytesAsUTF8());
    return block;
}

std::optional<DeviceDescriptor> DeviceDescriptor::fromBytes (const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*> (data);

    if (bytes == nullptr || length < (size_t) size || std::memcmp (bytes, magic, sizeof (magic)) != 0)
        return std::nullopt;

    DeviceDescriptor descriptor;
    descriptor.vendorId = bytes[4] | (bytes[5] << 8);
    descriptor.productId = bytes[6] | (bytes[7] << 8);
    descriptor.driverVersion = ((uint32_t) bytes[8] << 24) | ((uint32_t) bytes[9] << 16)
                             | ((uint32_t) bytes[10] << 8) | bytes[11];

    // Two zero-ended strings; a missing terminator ends at the block's end.
    const auto* names = reinterpret_cast<const char*> (bytes + namesOffset);
    const auto makerLength = strnlen (names, (size_t) namesSpace);
    descriptor.manufacturer = juce::String::fromUTF8 (names, (int) makerLength);

    // When the manufacturer name fills the whole space without a zero byte, no product follows and
    // the product stays empty.
    if ((int) makerLength + 1 < namesSpace)
    {
        const auto* product = names + makerLength + 1;
        const auto productLength = strnlen (product, (size_t) namesSpace - makerLength - 1);
        descriptor.product = juce::String::fromUTF8 (product, (int) productLength);
    }

    return descriptor;
}
