/*
 * Picks a device's stream interface out of its USB descriptors alone. bulkPairOf checks one
 * interface setting for a single usable bulk endpoint in each direction. findStreamInterface
 * applies it to the MIDI-streaming and vendor-specific settings of a device with the product id,
 * and findDeviceObject numbers the devices that pass.
 */
#include "device/transport/UsbDeviceMatch.h"

namespace
{
constexpr int audioClass = 1;
constexpr int midiStreamingSubclass = 3;
constexpr int vendorSpecificClass = 0xff;
constexpr int transferTypeMask = 0x03;
constexpr int bulkTransfer = 0x02;
constexpr int directionIn = 0x80;

// The interface's one bulk IN and one bulk OUT endpoint, if it has exactly
// those; an endpoint whose packets hold nothing does not count.
std::optional<UsbStreamInterface> bulkPairOf (const UsbDeviceDescription::Interface& setting)
{
    const UsbDeviceDescription::Endpoint* in = nullptr;
    const UsbDeviceDescription::Endpoint* out = nullptr;
    int ins = 0, outs = 0;

    for (const auto& endpoint : setting.endpoints)
    {
        // Interrupt, isochronous and control endpoints, and bulk ones with no packet size, are
        // passed over rather than ruling the setting out.
        if ((endpoint.attributes & transferTypeMask) != bulkTransfer || endpoint.maxPacketSize <= 0)
            continue;

        if ((endpoint.address & directionIn) != 0)
        {
            in = &endpoint;
            ++ins;
        }
        else
        {
            out = &endpoint;
            ++outs;
        }
    }

    // Two bulk IN endpoints and one bulk OUT, for example, reject the setting.
    if (ins != 1 || outs != 1)
        return std::nullopt;

    return UsbStreamInterface { setting.number, setting.alternateSetting, in->address, out->address, in->maxPacketSize };
}
}

std::optional<UsbStreamInterface> UsbDeviceMatch::findStreamInterface (const UsbDeviceDescription& device, int productId)
{
    if (device.productId != productId)
        return std::nullopt;

    std::optional<UsbStreamInterface> vendorSpecific;

    for (const auto& setting : device.interfaces)
    {
        const bool midiStreaming = setting.interfaceClass == audioClass && setting.subclass == midiStreamingSubclass;

        if (! midiStreaming && setting.interfaceClass != vendorSpecificClass)
            continue;

        const auto pair = bulkPairOf (setting);

        if (pair && midiStreaming)
            return pair;

        // Only the first vendor-specific match is kept, and a later MIDI-streaming match still
        // wins: settings [vendor-specific, MIDI-streaming], both with a pair, give the second.
        if (pair && ! vendorSpecific)
            vendorSpecific = pair;
    }

    return vendorSpecific;
}

std::optional<UsbDeviceMatch::DeviceObject> UsbDeviceMatch::findDeviceObject (const std::vector<UsbDeviceDescription>& present,
                                                                             int productId, int deviceNumber)
{
    int found = 0;

    for (size_t i = 0; i < present.size(); ++i)
        if (const auto stream = findStreamInterface (present[i], productId))
            if (found++ == deviceNumber)
                return DeviceObject { i, *stream };

    return std::nullopt;
}
