/*
 * Forwards device changes, from the USB watch's callback or from any thread, to the listeners on
 * the message thread through juce::AsyncUpdater, which folds several changes made before it runs
 * into one call. A static pointer, guarded by a mutex, lets notifyIfRunning reach the live
 * notifier from any thread.
 */
#include "device/transport/DeviceChangeNotifier.h"

#include "device/transport/UsbDeviceWatch.h"

#include <algorithm>
#include <mutex>

namespace
{
// The notifier that other threads may tell, guarded against its deletion.
std::mutex runningLock;
DeviceChangeNotifier* running = nullptr;
}

DeviceChangeNotifier::DeviceChangeNotifier()
    : usbWatch (std::make_unique<UsbDeviceWatch> ([this] { deviceChanged(); }))
{
    std::lock_guard<std::mutex> guard (runningLock);
    running = this;
}

DeviceChangeNotifier::~DeviceChangeNotifier()
{
    {
        std::lock_guard<std::mutex> guard (runningLock);
        // This is cleared first, under the lock, so no thread can reach the object through
        // notifyIfRunning any more. Then the watch goes, and any pending update is cancelled so
        // handleAsyncUpdate cannot run on a destroyed object.
        running = nullptr;
    }
    usbWatch.reset();
    cancelPendingUpdate();
}

void DeviceChangeNotifier::addListener (DeviceChangeNotifierListener* listener)
{
    // A listener added twice is still called once.
    if (! isRegistered (listener))
        listeners.push_back (listener);
}

void DeviceChangeNotifier::removeListener (DeviceChangeNotifierListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

bool DeviceChangeNotifier::isRegistered (DeviceChangeNotifierListener* listener) const
{
    return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
}

void DeviceChangeNotifier::deviceChanged()
{
    triggerAsyncUpdate();
}

void DeviceChangeNotifier::notifyIfRunning()
{
    std::lock_guard<std::mutex> guard (runningLock);

    if (running != nullptr)
        running->deviceChanged();
}

void DeviceChangeNotifier::handleAsyncUpdate()
{
    DBG ("device changed....");

    // A listener may remove itself or others while it is called.
    const auto snapshot = listeners;

    // Listeners removed by an earlier call in this loop are skipped.
    for (auto* listener : snapshot)
        if (isRegistered (listener))
            listener->deviceChanged();
}
