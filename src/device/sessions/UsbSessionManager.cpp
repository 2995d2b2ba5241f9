/*
 * Owns one access and at most one session, both under a reentrant lock along with the port state.
 * The port is opened lazily by a session start or a parameter change and closed by a one-shot
 * timer once nothing has used it for idleReleaseMs. Session reports arrive on the session thread,
 * are stored in the last* fields and posted as relay messages; on the message thread they go to
 * the manager's own listeners, so these are not called on the session thread. Device-watch
 * callbacks close a port whose device went and broadcast presence changes.
 */
#include "device/sessions/UsbSessionManager.h"

#include "app/Exception.h"
#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "device/transport/DirectUsbAccess.h"
#include "device/transport/SocketUsbDriver.h"
#include "device/transport/SystemUsbDriver.h"
#include "device/virtual/VirtualUsbBus.h"

#include <algorithm>

class UsbSessionManager::RelayMessage : public juce::Message
{
public:
    explicit RelayMessage (int code) : subCode (code) {}
    const int subCode;
};

// Until setParameterChangeSettings, changes are wanted and go to channel 0.
UsbSessionManager::UsbSessionManager()
    : parameterChangesEnabled ([] { return true; }),
      parameterChangeChannel ([] { return 0; })
{
    // Builds the USB access at once, so presence is known before any session.
    setPortKind (usbPort);

    // The device watch belongs to the Host; without it, nobody tells.
    notifier = DeviceChangeNotifier::getInstancePointer();

    if (notifier != nullptr)
        notifier->addListener (this);
}

UsbSessionManager::~UsbSessionManager()
{
    stopTimer();

    if (notifier != nullptr)
        notifier->removeListener (this);

    const juce::ScopedLock guard (lock);

    // Waits only the reply time-out, not cancelTimeoutMs; the session's own destructor waits up to
    // five more seconds when reset.
    if (currentSession != nullptr && currentSession->isRunning())
        currentSession->cancel (UsbSession::defaultReplyTimeoutMs);

    currentSession.reset();

    if (access != nullptr && access->isOpen())
        access->close();

    // Clears the shared pointer only when it is this access, so the static pointer does not
    // outlive the access it names.
    if (UsbSession::getCurrentAccess() == access.get())
        UsbSession::setCurrentAccess (nullptr);

    access.reset();
}

// A socket port without a path, or an unknown kind, yields no access.
std::unique_ptr<UsbAccess> UsbSessionManager::makeAccess (int kind, const juce::String& path)
{
    switch (kind)
    {
        case usbPort:     return std::make_unique<DirectUsbAccess> (makeSystemUsbDriver());
        case virtualPort: return std::make_unique<DirectUsbAccess> (std::make_unique<VirtualUsbDriver>());
        case socketPort:
            if (path.isNotEmpty())
                return std::make_unique<DirectUsbAccess> (std::make_unique<SocketUsbDriver> (path));
            return nullptr;
        default:
            return nullptr;
    }
}

bool UsbSessionManager::isSessionRunning() const
{
    // Takes no lock itself; every caller holds it.
    return currentSession != nullptr && currentSession->isRunning();
}

bool UsbSessionManager::setPortKind (int kind, const juce::String& path)
{
    const juce::ScopedLock guard (lock);

    if (isSessionRunning())
        return false;

    if (access != nullptr && kind == portKind && path == socketPath)
        return true;

    // Unpublished before the reset so the shared pointer does not name a freed access.
    if (UsbSession::getCurrentAccess() == access.get())
        UsbSession::setCurrentAccess (nullptr);

    access.reset();
    portOpen = false;
    portKind = kind;
    socketPath = path;
    access = makeAccess (kind, path);

    // The new kind is kept even without an access; openPort retries building it.
    if (access == nullptr)
        return false;

    // Published only when no session runs; startSession publishes it in any case.
    if (UsbSession::getNumRunningSessions() == 0)
        UsbSession::setCurrentAccess (access.get());

    devicePresent = access->isDevicePresent();
    return true;
}

int UsbSessionManager::getPortKind() const
{
    const juce::ScopedLock guard (lock);
    return portKind;
}

bool UsbSessionManager::openPort()
{
    const juce::ScopedLock guard (lock);

    if (access == nullptr && ! setPortKind (portKind, socketPath))
        return false;

    if (access->isOpen())
        return true;

    // Each failing outcome becomes an exception with its message key; only a successful open marks
    // the port open.
    switch (access->open())
    {
        case UsbAccess::opened:
            portOpen = true;
            return true;
        case UsbAccess::noCompatibleDriver: throw Exception ("Error_UsbNotInstalledTavirDriver");
        case UsbAccess::deviceNotFound:     throw Exception ("Error_UsbDeviceNotFound");
        case UsbAccess::failedToOpenPipe:   throw Exception ("Error_UsbFailedToOpenDevice");
        case UsbAccess::portInvalid:        throw Exception ("Error_UsbPortInvalid");
        case UsbAccess::noPermission:       throw Exception ("Error_UsbNoPermission");
        default:                            throw Exception ("Error_UnknownError");
    }
}

bool UsbSessionManager::startSession (std::unique_ptr<UsbSession> session)
{
    const juce::ScopedLock guard (lock);

    // A session refused here is destroyed when the argument goes out of scope.
    if (session == nullptr || isSessionRunning())
        return false;

    if (access == nullptr)
        setPortKind (portKind, socketPath);

    currentSession = std::move (session);
    // Listening starts before the thread so no report is missed.
    currentSession->addListener (this);

    // openPort is false only when no access can be built; the failure is then reported like a
    // finished session, through the relay.
    if (! openPort())
    {
        currentSession->setErrorKey ("Error_UsbFailedToOpenUsbPort");
        sessionFinished (currentSession.get(), false);
        return false;
    }

    // Clears a cancelled mark left by an abandoned session whose thread did not end.
    access->setCancelled (false);
    UsbSession::setCurrentAccess (access.get());
    currentSession->startThread (juce::Thread::Priority::normal);
    return true;
}

void UsbSessionManager::cancelSession (int timeoutMs)
{
    const juce::ScopedLock guard (lock);

    if (currentSession != nullptr)
        currentSession->cancel (timeoutMs);
}

UsbSession* UsbSessionManager::getCurrentSession() const
{
    const juce::ScopedLock guard (lock);
    return currentSession.get();
}

void UsbSessionManager::setParameterChangeSettings (std::function<bool()> enabled, std::function<int()> channel)
{
    const juce::ScopedLock guard (lock);
    parameterChangesEnabled = std::move (enabled);
    parameterChangeChannel = std::move (channel);
}

bool UsbSessionManager::takesParameterChanges() const
{
    const juce::ScopedLock guard (lock);
    // A device seen present with the port closed still counts: the first change then opens it.
    return ! isSessionRunning() && access != nullptr && (portOpen || devicePresent) && parameterChangesEnabled();
}

void UsbSessionManager::sendParameterChange (int group, int index, int value)
{
    const juce::ScopedLock guard (lock);

    if (isSessionRunning() || access == nullptr || ! parameterChangesEnabled())
        return;

    // The first change of a burst takes the port; the idle time lets go.
    try
    {
        if (! openPort())
            return;
    }
    catch (const Exception&)
    {
        return;
    }

    // Each change pushes the release back: changes 500 ms apart keep the port until 1500 ms after
    // the last.
    restartIdleRelease();

    const int channel = parameterChangeChannel();
    SysExCommand change (SysExCommand::parameterChange);
    // Channels outside 0 to 15 fall back to 0: 16 becomes 0, 3 stays 3.
    change.channel = channel >= 0 && channel <= 15 ? channel : 0;
    change.word1 = group;
    change.word2 = index;
    change.word3 = value;

    // Best effort: nothing waits for an answer and a failure goes unnoticed.
    access->send (change, 0, nullptr);
}

void UsbSessionManager::addListener (UsbSessionListener* listener)
{
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void UsbSessionManager::removeListener (UsbSessionListener* listener)
{
    // Removes every copy of the pointer.
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

UsbAccess* UsbSessionManager::getAccess() const
{
    const juce::ScopedLock guard (lock);
    return access.get();
}

bool UsbSessionManager::isDeviceConnected() const
{
    const juce::ScopedLock guard (lock);
    // The presence from the last check, not a fresh query.
    return access != nullptr && devicePresent;
}

void UsbSessionManager::deviceChanged()
{
    const juce::ScopedLock guard (lock);

    if (access == nullptr)
        return;

    if (portOpen && ! access->isDeviceConnected())
    {
        access->close();
        portOpen = false;
    }

    // The port is not taken for a device that arrives: it stays free for
    // other programs until a session or a parameter change needs it.
    const bool present = portOpen || access->isDevicePresent();

    // Broadcast only on a change: 1 for present, 0 for absent.
    if (present != devicePresent)
    {
        devicePresent = present;
        MessageEngine::broadcast (MessageIds::sessionManagerEvent, present ? 1 : 0);
    }
}

void UsbSessionManager::restartIdleRelease()
{
    startTimer (idleReleaseMs);
}

void UsbSessionManager::timerCallback()
{
    const juce::ScopedLock guard (lock);
    // One-shot: the timer runs again only after restartIdleRelease.
    stopTimer();

    // A running session keeps the port; its finish relay restarts the timer.
    if (access == nullptr || isSessionRunning())
        return;

    if (access->isOpen())
        access->close();

    portOpen = false;
}

//==============================================================================
void UsbSessionManager::sessionStarted (UsbSession*)
{
    postMessage (new RelayMessage (relayStarted));
}

void UsbSessionManager::sessionProgress (UsbSession*, double fraction)
{
    // Only the code is posted; the value is read when the message is handled, so two reports of
    // 0.2 and 0.4 handled together both deliver 0.4.
    lastProgress = fraction;
    postMessage (new RelayMessage (relayProgress));
}

void UsbSessionManager::sessionStatus (UsbSession*, const juce::String& text)
{
    {
        // The string is not atomic, so it has its own mutex apart from the manager's lock.
        std::lock_guard<std::mutex> statusGuard (statusLock);
        lastStatus = text;
    }
    postMessage (new RelayMessage (relayStatus));
}

void UsbSessionManager::sessionFinished (UsbSession*, bool success)
{
    lastResult = success;
    postMessage (new RelayMessage (relayFinished));
}

void UsbSessionManager::handleMessage (const juce::Message& message)
{
    auto* relay = dynamic_cast<const RelayMessage*> (&message);

    if (relay == nullptr)
        return;

    // The session current when the message is handled is the one passed on.
    auto* session = getCurrentSession();

    if (relay->subCode == relayFinished)
    {
        // A session that found its device gone has closed the port already.
        const juce::ScopedLock guard (lock);
        // Resynced from the access, and the idle release begins, so the port goes 1500 ms after
        // the session ends.
        portOpen = access != nullptr && access->isOpen();
        restartIdleRelease();
    }

    juce::String status;
    {
        std::lock_guard<std::mutex> statusGuard (statusLock);
        status = lastStatus;
    }

    // The copy lets listeners remove themselves during callbacks; removed ones are skipped.
    const auto snapshot = listeners;

    for (auto* listener : snapshot)
    {
        if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
            continue;

        switch (relay->subCode)
        {
            case relayStarted:  listener->sessionStarted (session); break;
            case relayProgress: listener->sessionProgress (session, lastProgress); break;
            case relayStatus:   listener->sessionStatus (session, status); break;
            case relayFinished: listener->sessionFinished (session, lastResult); break;
            default: break;
        }
    }
}
