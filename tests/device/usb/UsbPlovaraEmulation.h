#pragma once

#include "device/virtual/VirtualPlovara.h"

#include <glib-object.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

// A Plovara as the kernel's USB file system shows it to libusb: the
// descriptors of a class-compliant device (an audio-control interface and
// a MIDI-streaming one with a bulk OUT and a bulk IN endpoint, both bound
// to the sound driver at first), and the answers to every usbdevfs request
// on its device node. The bulk endpoints are served by a VirtualPlovara.
//
// The requests arrive on umockdev's worker thread and are answered there at
// once; an IN transfer waits until the device has something to send. The
// node is a FIFO that is kept full, so that libusb's poll sees it ready only
// while a finished transfer waits to be reaped.
class UsbPlovaraEmulation : private VirtualPlovara::Output
{
public:
    static constexpr int audioControlInterface = 0;
    static constexpr int streamInterface = 1;
    static constexpr uint8_t outEndpoint = 0x02;
    static constexpr uint8_t inEndpoint = 0x81;
    static constexpr const char* soundDriver = "snd-usb-audio";

    struct Options
    {
        bool highSpeed = false;          // 512-byte packets, else 64
        bool zeroLengthPackets = false;  // a transfer of whole packets ends with an empty one
        bool vendorSpecific = false;     // the stream interface has class 0xFF
        int vendorId = VirtualPlovara::vendorId;
        juce::String manufacturer { "Tavir" };
        juce::String product { "Plovara" };
    };

    UsbPlovaraEmulation (std::shared_ptr<VirtualPlovara> device, const Options& options);
    ~UsbPlovaraEmulation() override;

    // The device and configuration descriptors, as sysfs shows them.
    juce::MemoryBlock getDescriptors() const;
    int getPacketSize() const { return options.highSpeed ? 512 : 64; }
    bool isHighSpeed() const { return options.highSpeed; }

    // Serves the node: makes it a FIFO and answers the handler's requests.
    void serve (UMockdevIoctlBase* handler, const juce::File& node);

    // The device is gone: every transfer ends with "no device", every
    // request fails.
    void disconnect();
    bool isConnected() const;

    // The next transfer on the endpoint stalls; it stays halted until the
    // host clears the halt.
    void stallEndpoint (uint8_t endpoint);
    bool isHalted (uint8_t endpoint) const;

    // The kernel's driver bound to an interface, empty when none is.
    juce::String getKernelDriver (int interfaceNumber) const;
    bool isClaimed (int interfaceNumber) const;
    int getClaimCount() const;

    // True once after the device's own unplug fault has fired; the
    // callback, set before serving, hears of it at once (on umockdev's
    // worker thread).
    bool takeUnplugRequest();
    std::function<void()> onUnplugRequest;

    VirtualPlovara& getDevice() { return *device; }

private:
    struct Urb;
    struct Interface
    {
        juce::String driver { soundDriver };
        bool claimed = false;
    };

    static gboolean handleIoctl (UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
    void answer (UMockdevIoctlClient* client);
    long submit (UMockdevIoctlClient* client, int& error);
    bool reap (UMockdevIoctlClient* client);
    long discard (UMockdevIoctlClient* client, int& error);
    long kernelDriverRequest (UMockdevIoctlClient* client, int& error);
    long claim (int interfaceNumber, bool detachingDriver, int& error);
    long release (int interfaceNumber, int& error);
    long getDriver (UMockdevIoctlClient* client, int& error);

    void control (Urb& urb);
    void bulkOut (Urb& urb);
    void fillInTransfers();
    void finish (Urb urb, int status);
    void updateReadiness();

    void deliver (const void* bytes, size_t count, int delayMs) override;

    const Options options;
    std::shared_ptr<VirtualPlovara> device;

    mutable std::mutex lock;
    bool connected = true;
    bool unplugRequested = false;
    std::array<Interface, 2> interfaces;
    std::array<bool, 2> halted {};   // OUT, IN
    int claims = 0;

    std::deque<Urb> pendingIn;
    std::deque<Urb> finished;

    // What the device sends, one transfer after another; a transfer of
    // whole packets owes an empty packet when zero-length packets are on.
    std::deque<juce::MemoryBlock> toHost;
    size_t toHostOffset = 0;
    bool zeroLengthPacketOwed = false;

    int fifo = -1;
    bool signalled = false;
};
