#include "SimulatedUsbBus.h"

#include <umockdev.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr int usbDeviceMajor = 189;

juce::String threeDigits (int number)
{
    return juce::String (number).paddedLeft ('0', 3);
}
}

SimulatedUsbBus::SimulatedUsbBus()
    : testbed (umockdev_testbed_new())
{
    // Only a test bed that exists can tell whether the preload sees it.
    if (! umockdev_in_mock_environment())
    {
        g_object_unref (testbed);
        throw std::runtime_error ("not under LD_PRELOAD=libumockdev-preload.so.0: the simulated USB bus would be invisible");
    }

    watcher = std::thread ([this] { watchUnplugRequests(); });
}

SimulatedUsbBus::~SimulatedUsbBus()
{
    {
        std::lock_guard<std::mutex> guard (watchLock);
        ending = true;
    }
    watchWake.notify_all();
    watcher.join();

    std::lock_guard<std::recursive_mutex> guard (lock);

    while (! plugged.empty())
    {
        auto last = plugged.back();
        plugged.pop_back();
        remove (last);
    }

    g_object_unref (testbed);
}

juce::File SimulatedUsbBus::getRootFolder() const
{
    auto* root = umockdev_testbed_get_root_dir (testbed);
    const juce::File folder (juce::String::fromUTF8 (root));
    g_free (root);
    return folder;
}

std::shared_ptr<UsbPlovaraEmulation> SimulatedUsbBus::plug (std::shared_ptr<VirtualPlovara> device,
                                                            const UsbPlovaraEmulation::Options& options)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    auto emulation = std::make_shared<UsbPlovaraEmulation> (std::move (device), options);
    const int address = nextAddress++;

    emulation->onUnplugRequest = [this]
    {
        { std::lock_guard<std::mutex> wake (watchLock); }
        watchWake.notify_all();
    };

    const auto devNode = "/dev/bus/usb/" + threeDigits (busNumber) + "/" + threeDigits (address);
    const auto name = juce::String (busNumber) + "-" + juce::String (address);
    const auto dev = juce::String (usbDeviceMajor) + ":" + juce::String (address);

    auto* sysPath = umockdev_testbed_add_device (testbed, "usb", name.toRawUTF8(), nullptr,
        "busnum", juce::String (busNumber).toRawUTF8(), "devnum", juce::String (address).toRawUTF8(),
        "speed", options.highSpeed ? "480" : "12", "bConfigurationValue", "1", "bNumInterfaces", " 2",
        "dev", dev.toRawUTF8(), nullptr,
        "DEVTYPE", "usb_device", "DEVNAME", devNode.toRawUTF8(),
        "BUSNUM", threeDigits (busNumber).toRawUTF8(), "DEVNUM", threeDigits (address).toRawUTF8(), nullptr);

    const auto descriptors = emulation->getDescriptors();
    umockdev_testbed_set_attribute_binary (testbed, sysPath, "descriptors",
                                           static_cast<guint8*> (const_cast<void*> (descriptors.getData())),
                                           (gint) descriptors.getSize());

    auto* handler = umockdev_ioctl_base_new();
    emulation->serve (handler, getRootFolder().getChildFile (devNode.substring (1)));
    GError* error = nullptr;

    if (! umockdev_testbed_attach_ioctl (testbed, devNode.toRawUTF8(), handler, &error))
    {
        const juce::String message (error != nullptr ? error->message : "");
        g_clear_error (&error);
        throw std::runtime_error (("cannot emulate the device node: " + message).toStdString());
    }

    // The preload connects every open of a node under /dev that the bed
    // lacks to the bed's default handler, made with the first handler of a
    // node, and keeps the connection in a table of 50 even when the open
    // fails: a program probing sound cards (64 opens) runs it over and is
    // aborted. The bus's own nodes have handlers of their own.
    ::unlink (getRootFolder().getChildFile ("ioctl/_default").getFullPathName().toRawUTF8());

    // Once more, now that the descriptors and the node are there: libusb
    // drops a device whose descriptors it could not read.
    umockdev_testbed_uevent (testbed, sysPath, "add");

    plugged.push_back ({ emulation, handler, juce::String::fromUTF8 (sysPath), devNode, address });
    g_free (sysPath);
    return emulation;
}

void SimulatedUsbBus::unplug (const UsbPlovaraEmulation& device)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    const auto* found = find (device);

    if (found == nullptr)
        return;

    const auto removed = *found;
    plugged.erase (plugged.begin() + (found - plugged.data()));
    remove (removed);
}

void SimulatedUsbBus::remove (Plugged removed)
{
    removed.emulation->disconnect();

    // The event first: libusb still finds the device's entry while it
    // handles the removal.
    umockdev_testbed_uevent (testbed, removed.sysPath.toRawUTF8(), "remove");
    umockdev_testbed_detach_ioctl (testbed, removed.devNode.toRawUTF8(), nullptr);
    umockdev_testbed_remove_device (testbed, removed.sysPath.toRawUTF8());
    getRootFolder().getChildFile (removed.devNode.substring (1)).deleteFile();
    g_object_unref (removed.handler);
}

void SimulatedUsbBus::watchUnplugRequests()
{
    std::unique_lock<std::mutex> guard (watchLock);

    while (! ending)
    {
        watchWake.wait (guard);
        guard.unlock();

        std::vector<std::shared_ptr<UsbPlovaraEmulation>> pulled;
        {
            std::lock_guard<std::recursive_mutex> busGuard (lock);
            for (auto& p : plugged)
                if (p.emulation->takeUnplugRequest())
                    pulled.push_back (p.emulation);
        }

        for (auto& emulation : pulled)
            unplug (*emulation);

        guard.lock();
    }
}

void SimulatedUsbBus::setNodeMode (const UsbPlovaraEmulation& device, int mode)
{
    std::lock_guard<std::recursive_mutex> guard (lock);

    if (const auto* found = find (device))
        chmod (getRootFolder().getChildFile (found->devNode.substring (1)).getFullPathName().toRawUTF8(), (mode_t) mode);
}

void SimulatedUsbBus::shareWithOtherUsers()
{
    // Each process that listens for events binds a socket of its own in
    // the root folder.
    const auto root = getRootFolder();
    chmod (root.getFullPathName().toRawUTF8(), 01777);

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
    {
        struct stat status {};
        const auto path = entry.getFile().getFullPathName().toRawUTF8();

        // Sockets (the events, the requests to the nodes) take writers.
        if (lstat (path, &status) == 0 && ! S_ISLNK (status.st_mode))
            chmod (path, status.st_mode | (S_ISDIR (status.st_mode) ? 0055 : S_ISSOCK (status.st_mode) ? 0066 : 0044));
    }
}

int SimulatedUsbBus::getAddress (const UsbPlovaraEmulation& device) const
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    const auto* found = find (device);
    return found != nullptr ? found->address : -1;
}

bool SimulatedUsbBus::isPlugged (const UsbPlovaraEmulation& device) const
{
    return getAddress (device) >= 0;
}

SimulatedUsbBus::Plugged* SimulatedUsbBus::find (const UsbPlovaraEmulation& device)
{
    const auto found = std::find_if (plugged.begin(), plugged.end(), [&device] (const Plugged& p) { return p.emulation.get() == &device; });
    return found != plugged.end() ? &*found : nullptr;
}

const SimulatedUsbBus::Plugged* SimulatedUsbBus::find (const UsbPlovaraEmulation& device) const
{
    return const_cast<SimulatedUsbBus*> (this)->find (device);
}
