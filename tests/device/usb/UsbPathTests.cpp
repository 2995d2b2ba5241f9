/*
 * Runs a device inquiry end to end through LibUsbDriver against a device emulated on a simulated
 * USB bus; the bus constructor throws unless the process runs under the umockdev preload.
 */
#include "SimulatedUsbBus.h"

#include "device/DeviceInquiry.h"
#include "device/DirectUsbAccess.h"
#include "device/LibUsbDriver.h"

#include <gtest/gtest.h>

TEST (UsbPath, Identify)
{
    SimulatedUsbBus bus;
    auto device = std::make_shared<VirtualPlovara>();
    auto emulation = bus.plug (device);
    DirectUsbAccess access (std::make_unique<LibUsbDriver>());
    ASSERT_EQ (access.open(), UsbAccess::opened);
    UsbSession::setCurrentAccess (&access);
    DeviceInquiry inquiry;
    inquiry.run();
    EXPECT_EQ (inquiry.getErrorKey(), "");
    access.close();
    UsbSession::setCurrentAccess (nullptr);
}
