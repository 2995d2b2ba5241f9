/*
 * Table-driven tests of UsbDeviceMatch. findStreamInterface is expected to pick one interface with
 * exactly one usable bulk IN/OUT pair from a device's descriptors and to reject anything ambiguous
 * or of the wrong kind. findDeviceObject numbers the matching devices among those present,
 * skipping foreign ones, and returns the list index and stream interface of the requested one.
 */
#include "device/transport/UsbDeviceMatch.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using Endpoint = UsbDeviceDescription::Endpoint;
using Interface = UsbDeviceDescription::Interface;

// The product id appears both in the descriptions and as the id searched for.
constexpr int plovara = 0x010c;

// Endpoint attributes: 0x02 bulk, 0x03 interrupt.
const Interface audioControl { 0, 0, 1, 1, {} };
// Interface fields as the expectations use them: number, alternate setting, class, subclass,
// endpoints. Class 1 with subclass 3 is USB audio MIDI streaming, and 0xff is vendor-specific. An
// endpoint gives address, attributes and max packet size, and addresses with the high bit set are
// IN.
const Interface midiStreaming { 1, 0, 1, 3, { { 0x81, 0x02, 64 }, { 0x01, 0x02, 64 } } };
const Interface vendorStream { 0, 0, 0xff, 0, { { 0x82, 0x02, 512 }, { 0x03, 0x02, 512 } } };

const UsbDeviceDescription classCompliantPlovara { 0x0f5e, plovara, { audioControl, midiStreaming } };
const UsbDeviceDescription vendorSpecificPlovara { 0x0f5e, plovara, { vendorStream } };
// The vendor interface comes first, yet the expected match is MIDI streaming interface 2, so MIDI
// streaming wins over a vendor interface found earlier.
const UsbDeviceDescription compositePlovara { 0x0f5e, plovara,
    { vendorStream,
      { 1, 0, 1, 1, {} },
      { 2, 0, 1, 3, { { 0x84, 0x02, 64 }, { 0x05, 0x02, 64 } } } } };
// A different vendor and product id with the same class-compliant layout must not match. Several
// cases below use vendor id 0 and still expect a match.
const UsbDeviceDescription otherMakersKeyboard { 0x1a2b, 0x0105, { audioControl, midiStreaming } };
const UsbDeviceDescription mouse { 0x3c4d, 0x0042, { { 0, 0, 3, 1, { { 0x81, 0x03, 8 } } } } };

// Endpoint addresses are cast to int so that gtest prints mismatches as numbers rather than
// characters.
auto fieldsOf (const UsbStreamInterface& s)
{
    return std::make_tuple (s.number, s.alternateSetting, (int) s.inEndpoint, (int) s.outEndpoint, s.inMaxPacketSize);
}

struct MatchCase
{
    // Labels the case in failure output.
    const char* what;
    UsbDeviceDescription device;
    std::optional<UsbStreamInterface> expected;
};

// Rejected cases: interrupt endpoints only, two bulk IN endpoints, a zero packet size, and audio
// streaming (subclass 2) instead of MIDI. An interrupt endpoint beside a bulk pair is ignored, and
// endpoints found only in alternate setting 1 are returned with that setting.
const MatchCase matchCases[] = {
    { "class-compliant", classCompliantPlovara, UsbStreamInterface { 1, 0, 0x81, 0x01, 64 } },
    { "vendor-specific, high-speed packets", vendorSpecificPlovara, UsbStreamInterface { 0, 0, 0x82, 0x03, 512 } },
    { "composite: MIDI streaming before the vendor interface", compositePlovara, UsbStreamInterface { 2, 0, 0x84, 0x05, 64 } },
    { "another maker's MIDI device", otherMakersKeyboard, std::nullopt },
    { "interrupt endpoints only", { 0, plovara, { { 0, 0, 0xff, 0, { { 0x81, 0x03, 64 }, { 0x02, 0x03, 64 } } } } }, std::nullopt },
    { "two bulk IN endpoints", { 0, plovara, { { 0, 0, 1, 3, { { 0x81, 0x02, 64 }, { 0x82, 0x02, 64 }, { 0x01, 0x02, 64 } } } } },
      std::nullopt },
    { "a bulk IN whose packets hold nothing", { 0, plovara, { { 0, 0, 0xff, 0, { { 0x81, 0x02, 0 }, { 0x01, 0x02, 64 } } } } },
      std::nullopt },
    { "audio streaming, not MIDI", { 0, plovara, { { 0, 0, 1, 2, { { 0x81, 0x02, 64 }, { 0x01, 0x02, 64 } } } } }, std::nullopt },
    { "an interrupt endpoint beside the bulk pair",
      { 0, plovara, { { 0, 0, 0xff, 0, { { 0x83, 0x03, 8 }, { 0x81, 0x02, 64 }, { 0x01, 0x02, 64 } } } } },
      UsbStreamInterface { 0, 0, 0x81, 0x01, 64 } },
    { "the endpoints in alternate setting 1",
      { 0, plovara, { { 0, 0, 0xff, 0, {} }, { 0, 1, 0xff, 0, { { 0x81, 0x02, 64 }, { 0x01, 0x02, 64 } } } } },
      UsbStreamInterface { 0, 1, 0x81, 0x01, 64 } },
};
}

TEST (UsbDeviceMatch, FindsTheStreamInterfaceFromTheDescriptors)
{
    for (const auto& c : matchCases)
    {
        const auto found = UsbDeviceMatch::findStreamInterface (c.device, plovara);
        // ASSERT rather than EXPECT, so that a case with no expected value is never dereferenced
        // below.
        ASSERT_EQ (found.has_value(), c.expected.has_value()) << c.what;

        if (found)
        {
            EXPECT_EQ (fieldsOf (*found), fieldsOf (*c.expected)) << c.what;
        }
    }
}

// The driver opens and claims only the device and interface of a device
// object, so a device that does not match can never be claimed.
TEST (UsbDeviceMatch, DeviceObjectsAreOnlyTheMatchingDevices)
{
    // Only indexes 2 and 3 match, so device object 0 is index 2 (vendor-specific, interface 0),
    // object 1 is index 3 (class-compliant, interface 1), and object 2 does not exist.
    const std::vector<UsbDeviceDescription> present { otherMakersKeyboard, mouse, vendorSpecificPlovara, classCompliantPlovara };

    const struct
    {
        int deviceNumber;
        std::optional<size_t> index;
        int interfaceNumber;
    } cases[] = { { 0, 2, 0 }, { 1, 3, 1 }, { 2, std::nullopt, 0 }, { -1, std::nullopt, 0 } };

    for (const auto& c : cases)
    {
        const auto object = UsbDeviceMatch::findDeviceObject (present, plovara, c.deviceNumber);
        ASSERT_EQ (object.has_value(), c.index.has_value()) << "device object " << c.deviceNumber;

        if (object)
        {
            EXPECT_EQ (object->index, *c.index) << "device object " << c.deviceNumber;
            EXPECT_EQ (object->stream.number, c.interfaceNumber) << "device object " << c.deviceNumber;
        }
    }

    // With no matching device present, even object 0 is absent.
    const std::vector<UsbDeviceDescription> foreignOnly { otherMakersKeyboard, mouse };
    EXPECT_FALSE (UsbDeviceMatch::findDeviceObject (foreignOnly, plovara, 0).has_value());
}
