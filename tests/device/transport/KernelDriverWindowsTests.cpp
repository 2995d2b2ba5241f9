#include "device/transport/DirectUsbAccess.h"
#include "device/transport/SystemUsbDriver.h"
#include "device/transport/UsbDeviceWatch.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

// Without the device's driver there is no device object to open.
TEST (KernelDriverWindows, WithoutTheDriverNoDeviceIsFound)
{
    DirectUsbAccess access (makeSystemUsbDriver());
    EXPECT_EQ (access.open(), UsbAccess::deviceNotFound);
    EXPECT_FALSE (access.isOpen());
}

// The watch's hidden window takes the system's device-change broadcasts;
// every kind of them is a change, and the window goes with the watch.
TEST (KernelDriverWindows, TheHiddenWindowTurnsDeviceChangesIntoCalls)
{
    int changes = 0;
    {
        UsbDeviceWatch watch ([&] { ++changes; });
        const auto window = FindWindowW (L"DeviceChangeNotifier", nullptr);
        ASSERT_NE (window, nullptr);
        EXPECT_FALSE (IsWindowVisible (window));
        EXPECT_NE (GetWindowLongPtrW (window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

        for (const WPARAM event : { (WPARAM) DBT_DEVNODES_CHANGED, (WPARAM) DBT_DEVICEARRIVAL,
                                    (WPARAM) DBT_DEVICEREMOVECOMPLETE, (WPARAM) 0x17 })
            EXPECT_EQ (SendMessageW (window, WM_DEVICECHANGE, event, 0), TRUE);

        EXPECT_EQ (SendMessageW (window, WM_USER, 0, 0), 0);   // not a device change
    }
    EXPECT_EQ (changes, 4);
    EXPECT_EQ (FindWindowW (L"DeviceChangeNotifier", nullptr), nullptr);
}
