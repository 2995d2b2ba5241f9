/*
 * Talks to the Plovara through a UsbDriver. open enumerates the numbered device objects, picks the
 * first one whose pipes open and whose product id matches, and keeps its read and write pipe
 * handles until close. openLock guards opening, closing and the questions asked over the open
 * pipes. writeBytes and readUnit turn driver failures on a departed device into the deviceGone
 * fault or the gone result, and stop and rejectDevice let such a device go so the next open
 * searches again.
 */
#include "device/transport/DirectUsbAccess.h"

namespace
{
int productIdOf (uint32_t identifier) { return (int) (identifier & 0xffff); }
[[maybe_unused]] int vendorIdOf (uint32_t identifier) { return (int) (identifier >> 16); }

constexpr int maxStringBytes = 128;
}

DirectUsbAccess::DirectUsbAccess (std::unique_ptr<UsbDriver> driverToUse)
    : driver (std::move (driverToUse))
{
}

DirectUsbAccess::~DirectUsbAccess()
{
    stopReader();
    close();
}

void DirectUsbAccess::enumerate()
{
    // After a scan that found nothing, the search starts again from number 0; otherwise it starts
    // at the first number found before. For example, objects at 3 and 7 give baseNumber 3 and
    // deviceNumbers {3, 7}, and the next scan starts at 3.
    if (foundCount == 0)
        baseNumber = 0;

    int found = 0;
    const int firstNumber = baseNumber;

    for (int number = firstNumber; found < maxDeviceObjects && number < firstNumber + deviceNumberWindow; ++number)
    {
        const auto object = driver->openDeviceObject (number);

        if (object == UsbDriver::invalidHandle)
            continue;

        // The object is opened only to test that it exists.
        driver->closeHandle (object);

        if (found == 0)
            baseNumber = number;

        deviceNumbers[(size_t) found++] = number;
    }

    foundCount = found;
}

void DirectUsbAccess::logDriverVersion()
{
    // Logs the version of the first object that opens, most significant byte first, and stops
    // there.
    for (int i = 0; i < foundCount; ++i)
    {
        const auto object = driver->openDeviceObject (deviceNumbers[(size_t) i]);

        if (object == UsbDriver::invalidHandle)
            continue;

        const auto version = driver->requestDriverVersion (object);
        DBG ("Kernel Version: " << (int) (version >> 24) << "." << (int) ((version >> 16) & 0xff) << "."
                                << (int) ((version >> 8) & 0xff) << "." << (int) (version & 0xff));
        juce::ignoreUnused (version);
        driver->closeHandle (object);
        return;
    }
}

int DirectUsbAccess::open()
{
    std::lock_guard<std::mutex> lock (openLock);

    if (pipesOpen)
    {
        DBG ("Already opened.");
        return alreadyOpen;
    }

    enumerate();

    if (foundCount == 0)
    {
        DBG ("No device is connected.");
        return deviceNotFound;
    }

    // The found objects are opened once more, because one found by the scan may already be gone.
    // If none opens now, open ends with noCompatibleDriver.
    bool anyObjectOpens = false;
    for (int i = 0; i < foundCount && ! anyObjectOpens; ++i)
    {
        const auto object = driver->openDeviceObject (deviceNumbers[(size_t) i]);
        anyObjectOpens = object != UsbDriver::invalidHandle;
        if (anyObjectOpens)
            driver->closeHandle (object);
    }

    if (! anyObjectOpens)
    {
        DBG ("No compatible kernel driver exists.");
        return noCompatibleDriver;
    }

    logDriverVersion();

    PipeFailures failures;
    bool kept = false;

    for (int i = 0; i < foundCount && ! kept; ++i)
        kept = openPipesOf (deviceNumbers[(size_t) i], failures);

    // A permission failure takes precedence over other failures. When every pipe opened but no
    // product id matched, the result is deviceNotFound.
    if (! kept)
    {
        if (failures.denied)
        {
            DBG ("No permission to open the device.");
            return noPermission;
        }

        if (failures.any)
            return failedToOpenPipe;

        DBG ("Specified device is not found.");
        return deviceNotFound;
    }

    getPacing().keep (UsbPacing::afterOpen);

    clearFault();
    pipesOpen = true;
    return UsbAccess::opened;
}

bool DirectUsbAccess::openPipesOf (int deviceNumber, PipeFailures& failures)
{
    const auto noteFailure = [&]
    {
        failures.any = true;
        failures.denied = failures.denied || driver->lastOpenWasDenied();
    };

    // The read pipe is opened first; if the write pipe then fails, closePipes gives the read pipe
    // back.
    readPipe = driver->openReadPipe (deviceNumber);

    if (readPipe == UsbDriver::invalidHandle)
    {
        noteFailure();
        return false;
    }

    writePipe = driver->openWritePipe (deviceNumber);

    if (writePipe == UsbDriver::invalidHandle)
    {
        noteFailure();
        closePipes();
        return false;
    }

    const auto indices = driver->requestStringIndices (writePipe);
    // The high byte holds the manufacturer's string index and the low byte the product's, which is
    // the layout DeviceDescriptor::getStringIndices produces.
    const auto manufacturer = requestString (writePipe, (int) ((indices >> 8) & 0xff));
    const auto product = requestString (writePipe, (int) (indices & 0xff));
    const auto identifier = driver->requestIdentifier (writePipe);

    DBG (deviceNumber << ": Vendor = " << juce::String::toHexString (vendorIdOf (identifier)).paddedLeft ('0', 4)
                      << " [" << manufacturer << "], Product = "
                      << juce::String::toHexString (productIdOf (identifier)).paddedLeft ('0', 4)
                      << " [" << product << "]");
    juce::ignoreUnused (manufacturer, product);

    // Only the product id tells the Plovara; the vendor id is not checked.
    // A look-alike is told apart by its answer to the inquiry (rejectDevice).
    if (productIdOf (identifier) == plovaraProductId)
        return true;

    closePipes();
    return false;
}

juce::String DirectUsbAccess::requestString (UsbDriver::Handle pipe, int stringIndex)
{
    const auto descriptor = driver->requestStringDescriptor (pipe, stringIndex);
    const auto* bytes = static_cast<const uint8_t*> (descriptor.getData());

    if (descriptor.getSize() < 2)
        return {};

    // A USB string descriptor: length, type, then UTF-16 little-endian text.
    const int length = std::min ({ (int) bytes[0], (int) descriptor.getSize(), 2 + maxStringBytes });
    juce::String text;

    for (int i = 2; i + 1 < length; i += 2)
        text += juce::String::charToString ((juce::juce_wchar) (bytes[i] | (bytes[i + 1] << 8)));

    return text;
}

void DirectUsbAccess::closePipes()
{
    if (writePipe != UsbDriver::invalidHandle)
        driver->closeHandle (writePipe);
    if (readPipe != UsbDriver::invalidHandle)
        driver->closeHandle (readPipe);

    writePipe = readPipe = UsbDriver::invalidHandle;
}

void DirectUsbAccess::close()
{
    std::lock_guard<std::mutex> lock (openLock);

    if (! pipesOpen)
        return;

    // pipesOpen drops before the reader stops, so readUnit no longer touches the pipe, and the
    // reader is stopped before the handles are closed.
    pipesOpen = false;
    stopReader();
    closePipes();
}

bool DirectUsbAccess::isDeviceConnected()
{
    std::lock_guard<std::mutex> lock (openLock);
    // The driver is asked for the identifier each time, rather than trusting pipesOpen alone.
    return pipesOpen && productIdOf (driver->requestIdentifier (writePipe)) == plovaraProductId;
}

bool DirectUsbAccess::isDevicePresent()
{
    // Scans from number 0 without opening pipes or taking the lock, so this also works while
    // closed.
    for (int number = 0; number < deviceNumberWindow; ++number)
    {
        const auto object = driver->openDeviceObject (number);

        if (object != UsbDriver::invalidHandle)
        {
            driver->closeHandle (object);
            return true;
        }
    }

    return false;
}

bool DirectUsbAccess::writeBytes (const void* bytes, int count)
{
    if (! pipesOpen || isCancelled() || getFault() == Fault::deviceGone)
        return false;

    // A count of zero or less sends nothing and counts as sent.
    if (count <= 0 || driver->write (writePipe, bytes, count))
        return true;

    // A failed write marks the device gone only when the driver confirms it left; otherwise it
    // stays a plain failure.
    if (driver->hasDeviceLeft (writePipe))
        noteDeviceGone();

    return false;
}

void DirectUsbAccess::stop()
{
    DirectUsbAccessBase::stop();

    // A vanished device's pipes are closed, so the next open enumerates again.
    if (getFault() == Fault::deviceGone)
        close();
}

void DirectUsbAccess::rejectDevice()
{
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock (openLock);
        refused = pipesOpen && driver->refuseDevice (writePipe);
    }

    // close is called only after the lock is released, because close takes openLock itself and
    // std::mutex is not recursive.
    if (refused)
    {
        DBG ("The device answered as no Plovara; it is let go.");
        close();
    }
}

UsbDriver::ReadResult DirectUsbAccess::readUnit (void* dest, int count, UsbDriver::ReadMode mode, int waitMs,
                                                const UsbDriver::StopRequest& stopRequested)
{
    if (! pipesOpen)
    {
        // While closed, this waits the full time so a reading loop does not spin.
        juce::Thread::sleep (waitMs);
        return UsbDriver::ReadResult::nothing;
    }

    const auto result = driver->read (readPipe, dest, count, mode, waitMs, stopRequested);

    // The drivers that cannot tell a vanished device from a failed read say
    // so when asked.
    if (result == UsbDriver::ReadResult::failed && driver->hasDeviceLeft (readPipe))
        return UsbDriver::ReadResult::gone;

    return result;
}
