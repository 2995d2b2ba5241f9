#pragma once

#include "device/transport/UsbDriver.h"

#include <memory>

// The driver through which this system reaches real Plovara hardware:
// libusb on Linux, the device's own kernel driver on Windows.
std::unique_ptr<UsbDriver> makeSystemUsbDriver();
