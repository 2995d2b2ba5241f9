#pragma once

#include "device/sessions/UsbSession.h"
#include "device/transport/DeviceChangeNotifier.h"
#include "device/transport/UsbAccess.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>

// Runs one session at a time: owns the access and opens it before a
// session, starts the session's thread, relays the session's reports to its
// own listeners on the message thread, cancels on request, and sends single
// parameter changes while no session runs. The port is held only for a
// session or a burst of parameter changes and let go after a short idle
// time, so that the device's MIDI ports serve other programs meanwhile.
// Device changes close a port whose device went, and tell the listeners of
// message 28 whether a device is present.
class UsbSessionManager : public UsbSessionListener,
                          public juce::MessageListener,
                          public DeviceChangeNotifierListener,
                          private juce::Timer
{
public:
    enum PortKind { usbPort = 0, virtualPort = 1, socketPort = 2 };

    static constexpr int cancelTimeoutMs = 69000;
    static constexpr int idleReleaseMs = 1500;

    // Listens to the device watch when it exists; it must outlive the
    // manager.
    UsbSessionManager();
    ~UsbSessionManager() override;

    // Chooses the driver; the socket port needs the socket's path. Refused
    // while a session runs; false when the kind leaves no access.
    bool setPortKind (int kind, const juce::String& socketPath = {});
    int getPortKind() const;

    // Opens the access if it is not open; throws Exception with the key of
    // the reason when it cannot be opened.
    bool openPort();
    bool isPortOpen() const { return portOpen; }

    // Takes the session; false (and the session is gone) while another one
    // runs. Exceptions of openPort pass to the caller.
    bool startSession (std::unique_ptr<UsbSession> session);
    void cancelSession (int timeoutMs = cancelTimeoutMs);
    UsbSession* getCurrentSession() const;

    // Where parameter changes look whether they are wanted and on which
    // MIDI channel the device listens (the global data's channel).
    void setParameterChangeSettings (std::function<bool()> enabled, std::function<int()> channel);

    // Whether a parameter change would go out now: a device is there (or
    // the port is open), no session runs and the user lets single edits
    // reach the device. Changes sent otherwise are dropped without a word;
    // the first of a burst takes the port.
    bool takesParameterChanges() const;
    void sendParameterChange (int group, int index, int value);

    // Message thread only.
    void addListener (UsbSessionListener* listener);
    void removeListener (UsbSessionListener* listener);

    UsbAccess* getAccess() const;

    // A device is on the bus, whether the port holds it or not.
    bool isDeviceConnected() const;

    // DeviceChangeNotifierListener
    void deviceChanged() override;

private:
    enum RelayCode { relayStarted = 0, relayProgress = 1, relayStatus = 2, relayFinished = 3 };
    class RelayMessage;

    static std::unique_ptr<UsbAccess> makeAccess (int kind, const juce::String& socketPath);
    bool isSessionRunning() const;

    // The idle time starts again; when it runs out with no session
    // running, the port is let go.
    void restartIdleRelease();
    void timerCallback() override;

    void sessionStarted (UsbSession* session) override;
    void sessionProgress (UsbSession* session, double fraction) override;
    void sessionStatus (UsbSession* session, const juce::String& text) override;
    void sessionFinished (UsbSession* session, bool success) override;
    void handleMessage (const juce::Message& message) override;

    juce::CriticalSection lock;
    std::unique_ptr<UsbAccess> access;
    std::unique_ptr<UsbSession> currentSession;
    int portKind = usbPort;
    juce::String socketPath;
    std::atomic<bool> portOpen { false };
    bool devicePresent = false;

    std::function<bool()> parameterChangesEnabled;
    std::function<int()> parameterChangeChannel;

    // What the session thread reported last, for the message thread.
    std::atomic<double> lastProgress { 0.0 };
    std::atomic<bool> lastResult { false };
    std::mutex statusLock;
    juce::String lastStatus;

    std::vector<UsbSessionListener*> listeners;
    DeviceChangeNotifier* notifier = nullptr;
};
