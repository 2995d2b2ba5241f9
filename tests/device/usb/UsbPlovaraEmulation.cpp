/*
 * Emulates the device behind a usbdevfs node in a umockdev test bed. It builds the descriptor set,
 * answers each ioctl the client's libusb sends to the node, and carries bulk bytes between the
 * host's URBs and the shared VirtualPlovara. A submitted URB is either finished at once (control,
 * bulk OUT, stalled IN) or queued in pendingIn until the device delivers bytes for it. Finished
 * URBs wait in finished until a reap ioctl hands them back, oldest first. A fifo stands in for the
 * node's poll readiness: it is kept full while nothing is to reap and one slot is drained while
 * something is. One mutex guards all this state.
 */
#include "UsbPlovaraEmulation.h"

#include <umockdev.h>

#include <fcntl.h>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
// Answered to USBDEVFS_GET_CAPABILITIES as the usbdevfs features this node claims. They include
// reaping after disconnect, which answer keeps by serving reaps before it checks for a connection.
constexpr uint32_t capabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION
                                | USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_BULK_SCATTER_GATHER
                                | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
// One block of this size is read to make the full fifo writable, and written back to fill it
// again.
constexpr int fifoSlot = 4096;
// Control URB buffers begin with the 8-byte setup packet, and any answer data is placed after it.
constexpr int setupSize = 8;
constexpr int getDescriptorRequest = 6;

// A little-endian byte builder: add writes the low byte of each int, so add16 (0x0100) writes
// 0x00, then 0x01.
struct Bytes
{
    juce::MemoryOutputStream out;

    Bytes& add (std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            out.writeByte ((char) b);
        return *this;
    }

    Bytes& add16 (int value) { return add ({ value & 0xff, (value >> 8) & 0xff }); }
};

// Length byte, type, then each character as 16 bits little-endian. For example, two characters
// give 2 + 2 * 2 = 6 bytes.
juce::MemoryBlock stringDescriptor (const juce::String& text)
{
    Bytes d;
    d.add ({ 2 + 2 * text.length(), USB_DT_STRING });

    for (auto c : text)
        d.add16 ((int) c);

    return d.out.getMemoryBlock();
}
}

// Holds references to the URB struct and buffer resolved in client memory. Copies share these
// references without adding any, so each URB is released once, when it is refused, reaped or still
// queued at destruction.
struct UsbPlovaraEmulation::Urb
{
    UMockdevIoctlData* data = nullptr;     // the usbdevfs_urb, resolved
    UMockdevIoctlData* buffer = nullptr;   // its buffer, resolved
    gulong address = 0;                    // of the URB in the client

    usbdevfs_urb& fields() const { return *reinterpret_cast<usbdevfs_urb*> (data->data); }
    uint8_t* bytes() const { return buffer != nullptr ? buffer->data : nullptr; }

    void release()
    {
        if (buffer != nullptr)
            g_object_unref (buffer);
        if (data != nullptr)
            g_object_unref (data);
        buffer = data = nullptr;
    }
};

// Attaching lets the device hand its replies to this emulation through deliver; the destructor
// detaches before dropping queued URBs and closing the fifo.
UsbPlovaraEmulation::UsbPlovaraEmulation (std::shared_ptr<VirtualPlovara> deviceToServe, const Options& optionsToUse)
    : options (optionsToUse), device (std::move (deviceToServe))
{
    device->attach (this);
}

UsbPlovaraEmulation::~UsbPlovaraEmulation()
{
    device->detach (this);

    for (auto* queue : { &pendingIn, &finished })
        for (auto& urb : *queue)
            urb.release();

    if (fifo >= 0)
        ::close (fifo);
}

// The device descriptor comes first and is 18 bytes long, which control relies on when it copies
// the first 18 bytes. A configuration descriptor follows, with audio control interface 0 and the
// stream interface carrying one bulk endpoint each way at getPacketSize.
juce::MemoryBlock UsbPlovaraEmulation::getDescriptors() const
{
    const int packet = getPacketSize();
    const bool midi = ! options.vendorSpecific;

    Bytes interfaces;
    // Audio control: no endpoints, a class-specific header naming the stream interface.
    interfaces.add ({ 9, USB_DT_INTERFACE, audioControlInterface, 0, 0, USB_CLASS_AUDIO, 1, 0, 0 });
    interfaces.add ({ 9, 0x24, 1 }).add16 (0x0100).add16 (9).add ({ 1, streamInterface });
    // The stream: one embedded jack each way, bulk OUT and bulk IN.
    interfaces.add ({ 9, USB_DT_INTERFACE, streamInterface, 0, 2, midi ? USB_CLASS_AUDIO : USB_CLASS_VENDOR_SPEC,
                      midi ? 3 : 0, 0, 0 });
    // The class-specific total covers header, both jacks, both endpoints and their class-specific
    // parts: 7 + 6 + 9 + 9 + 5 + 9 + 5 = 50.
    interfaces.add ({ 7, 0x24, 1 }).add16 (0x0100).add16 (7 + 6 + 9 + 9 + 5 + 9 + 5);
    interfaces.add ({ 6, 0x24, 2, 1, 1, 0 });
    interfaces.add ({ 9, 0x24, 3, 1, 2, 1, 1, 1, 0 });
    interfaces.add ({ 9, USB_DT_ENDPOINT, outEndpoint, USB_ENDPOINT_XFER_BULK }).add16 (packet).add ({ 0, 0, 0 });
    interfaces.add ({ 5, 0x25, 1, 1, 1 });
    interfaces.add ({ 9, USB_DT_ENDPOINT, inEndpoint, USB_ENDPOINT_XFER_BULK }).add16 (packet).add ({ 0, 0, 0 });
    interfaces.add ({ 5, 0x25, 1, 1, 2 });

    const auto body = interfaces.out.getMemoryBlock();

    Bytes all;
    all.add ({ 18, USB_DT_DEVICE }).add16 (0x0200).add ({ 0, 0, 0, 64 })
       .add16 (options.vendorId).add16 (VirtualPlovara::productId).add16 (0x0100).add ({ 1, 2, 0, 1 });
    // The configuration's total length is this 9-byte header plus the body, which is why the body
    // is built first.
    all.add ({ 9, USB_DT_CONFIG }).add16 (9 + (int) body.getSize()).add ({ 2, 1, 0, 0x80, 50 });
    all.out.write (body.getData(), body.getSize());
    return all.out.getMemoryBlock();
}

// Opening the fifo read-write and non-blocking means the open needs no other reader, and writes
// fail instead of blocking once it is full.
void UsbPlovaraEmulation::serve (UMockdevIoctlBase* handler, const juce::File& node)
{
    node.getParentDirectory().createDirectory();
    node.deleteFile();
    mkfifo (node.getFullPathName().toRawUTF8(), 0666);
    fifo = ::open (node.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK);

    // Full: not writable, which is what libusb's poll waits for.
    char block[fifoSlot] = {};
    // The loop ends when write returns -1 because the fifo is full.
    while (::write (fifo, block, sizeof (block)) > 0) {}

    g_signal_connect (handler, "handle-ioctl", G_CALLBACK (&UsbPlovaraEmulation::handleIoctl), this);
}

// A static trampoline for the GLib signal; returning TRUE tells umockdev the ioctl was handled
// here.
gboolean UsbPlovaraEmulation::handleIoctl (UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
{
    static_cast<UsbPlovaraEmulation*> (self)->answer (client);
    return TRUE;
}

void UsbPlovaraEmulation::answer (UMockdevIoctlClient* client)
{
    const auto request = umockdev_ioctl_client_get_request (client);
    std::lock_guard<std::mutex> guard (lock);

    // Reaps are served before the connection check, so URBs ended with -ESHUTDOWN can still be
    // collected after an unplug. With nothing finished, a reap fails with EAGAIN while connected
    // and ENODEV afterwards.
    if (request == USBDEVFS_REAPURBNDELAY || request == USBDEVFS_REAPURB)
    {
        if (! reap (client))
            umockdev_ioctl_client_complete (client, -1, connected ? EAGAIN : ENODEV);

        updateReadiness();
        return;
    }

    if (! connected)
    {
        umockdev_ioctl_client_complete (client, -1, ENODEV);
        return;
    }

    auto* arg = umockdev_ioctl_client_get_arg (client);
    // Resolves the argument pointer to size bytes of client memory; what is written there goes
    // back to the client with the answer.
    const auto resolved = [arg] (size_t size) { return umockdev_ioctl_data_resolve (arg, 0, size, nullptr)->data; };
    int error = 0;
    long result = 0;

    switch (request)
    {
        case USBDEVFS_GET_CAPABILITIES:
            std::memcpy (resolved (sizeof (uint32_t)), &capabilities, sizeof (capabilities));
            break;
        case USBDEVFS_SUBMITURB:
            result = submit (client, error);
            break;
        case USBDEVFS_DISCARDURB:
            result = discard (client, error);
            break;
        case USBDEVFS_CLAIMINTERFACE:
            result = claim ((int) *reinterpret_cast<unsigned int*> (resolved (sizeof (unsigned int))), false, error);
            break;
        case USBDEVFS_DISCONNECT_CLAIM:
            result = claim ((int) reinterpret_cast<usbdevfs_disconnect_claim*> (resolved (sizeof (usbdevfs_disconnect_claim)))->interface,
                            true, error);
            break;
        case USBDEVFS_RELEASEINTERFACE:
            result = release ((int) *reinterpret_cast<unsigned int*> (resolved (sizeof (unsigned int))), error);
            break;
        case USBDEVFS_SETINTERFACE:
        {
            const auto* setting = reinterpret_cast<usbdevfs_setinterface*> (resolved (sizeof (usbdevfs_setinterface)));
            // Only alternate setting 0 exists.
            error = setting->altsetting == 0 ? 0 : EINVAL;
            break;
        }
        case USBDEVFS_CLEAR_HALT:
        {
            const auto endpoint = *reinterpret_cast<unsigned int*> (resolved (sizeof (unsigned int)));
            // Index 0 is the OUT endpoint and 1 the IN, chosen by the direction bit, the same way
            // stallEndpoint and isHalted do.
            halted[(endpoint & USB_DIR_IN) != 0 ? 1 : 0] = false;
            break;
        }
        case USBDEVFS_GETDRIVER:
            result = getDriver (client, error);
            break;
        case USBDEVFS_IOCTL:
            result = kernelDriverRequest (client, error);
            break;
        case USBDEVFS_CONNECTINFO:
            reinterpret_cast<usbdevfs_connectinfo*> (resolved (sizeof (usbdevfs_connectinfo)))->slow = 0;
            break;
        case USBDEVFS_GET_SPEED:
            // The speed is returned as the ioctl's result, not through the argument.
            result = options.highSpeed ? USB_SPEED_HIGH : USB_SPEED_FULL;
            break;
        case USBDEVFS_RESET:
            break;
        default:
            error = ENOTTY;
            break;
    }

    // On error the client sees -1 with errno set; otherwise it sees the handler's result.
    // Readiness is refreshed after every ioctl, because a submit may have finished URBs.
    umockdev_ioctl_client_complete (client, error != 0 ? -1 : result, error);
    updateReadiness();
}

// Resets status and length, claims the stream interface implicitly for bulk transfers, then routes
// by type and endpoint. Returns 0 when the URB was accepted; any other endpoint or type is refused
// with EINVAL.
long UsbPlovaraEmulation::submit (UMockdevIoctlClient* client, int& error)
{
    auto* arg = umockdev_ioctl_client_get_arg (client);
    auto* data = umockdev_ioctl_data_resolve (arg, 0, sizeof (usbdevfs_urb), nullptr);
    const auto& fields = *reinterpret_cast<usbdevfs_urb*> (data->data);

    Urb urb;
    urb.data = static_cast<UMockdevIoctlData*> (g_object_ref (data));
    urb.address = data->client_addr;

    if (fields.buffer_length > 0)
        urb.buffer = static_cast<UMockdevIoctlData*> (g_object_ref (
            umockdev_ioctl_data_resolve (data, offsetof (usbdevfs_urb, buffer), (gsize) fields.buffer_length, nullptr)));

    urb.fields().status = 0;
    urb.fields().actual_length = 0;

    const bool bulk = fields.type == USBDEVFS_URB_TYPE_BULK;
    auto& stream = interfaces[streamInterface];

    if (bulk && ! stream.claimed)
    {
        // The kernel claims a free interface on the first transfer; one
        // held by a driver is busy.
        if (stream.driver.isNotEmpty())
        {
            urb.release();
            error = EBUSY;
            return -1;
        }
        // This implicit claim does not raise claims; only claim() counts.
        stream.claimed = true;
    }

    if (fields.type == USBDEVFS_URB_TYPE_CONTROL)
        control (urb);
    else if (bulk && fields.endpoint == outEndpoint)
        bulkOut (urb);
    else if (bulk && fields.endpoint == inEndpoint && halted[1])
        finish (urb, -EPIPE);
    else if (bulk && fields.endpoint == inEndpoint)
    {
        // Queued IN URBs are filled in submission order from bytes the device has already
        // delivered.
        pendingIn.push_back (urb);
        fillInTransfers();
    }
    else
    {
        urb.release();
        error = EINVAL;
        return -1;
    }

    return 0;
}

bool UsbPlovaraEmulation::reap (UMockdevIoctlClient* client)
{
    if (finished.empty())
        return false;

    auto urb = finished.front();
    finished.pop_front();

    // The client's pointer is made to point at its URB, whose fields and
    // buffer go back with the answer.
    auto* out = umockdev_ioctl_data_resolve (umockdev_ioctl_client_get_arg (client), 0, sizeof (void*), nullptr);
    // Points the client's pointer at its own URB, whose updated fields and buffer contents go back
    // with this completion.
    umockdev_ioctl_data_set_ptr (out, 0, urb.data);
    umockdev_ioctl_client_complete (client, 0, 0);
    urb.release();
    return true;
}

long UsbPlovaraEmulation::discard (UMockdevIoctlClient* client, int& error)
{
    // The argument is the client address of the URB, which is matched against the addresses
    // recorded at submit.
    const auto address = *reinterpret_cast<gulong*> (umockdev_ioctl_client_get_arg (client)->data);
    const auto found = std::find_if (pendingIn.begin(), pendingIn.end(), [address] (const Urb& u) { return u.address == address; });

    if (found == pendingIn.end())
    {
        error = EINVAL;   // already finished: libusb reaps it
        return -1;
    }

    auto urb = *found;
    pendingIn.erase (found);
    finish (urb, -ENOENT);   // what arrived so far stays
    return 0;
}

// Out-of-range numbers fail with ENOENT. Claiming an already claimed interface succeeds without
// counting. An interface bound to a driver is EBUSY unless the request is a disconnect-claim.
long UsbPlovaraEmulation::claim (int interfaceNumber, bool detachingDriver, int& error)
{
    if (interfaceNumber < 0 || interfaceNumber >= (int) interfaces.size())
    {
        error = ENOENT;
        return -1;
    }

    auto& claimed = interfaces[(size_t) interfaceNumber];

    if (claimed.claimed)
        return 0;

    if (claimed.driver.isNotEmpty() && ! detachingDriver)
    {
        error = EBUSY;
        return -1;
    }

    // The sound driver holds the device's interfaces as one card: taken
    // from one, it lets go of all.
    if (claimed.driver == soundDriver)
        for (auto& other : interfaces)
            if (other.driver == soundDriver)
                other.driver.clear();

    // Each successful new claim is counted, so getClaimCount shows how many times libusb claimed
    // an interface.
    claimed.driver.clear();
    claimed.claimed = true;
    ++claims;
    return 0;
}

// Fails with EINVAL for unknown or unclaimed interfaces; releasing does not give the interface
// back to a driver.
long UsbPlovaraEmulation::release (int interfaceNumber, int& error)
{
    if (interfaceNumber < 0 || interfaceNumber >= (int) interfaces.size() || ! interfaces[(size_t) interfaceNumber].claimed)
    {
        error = EINVAL;
        return -1;
    }

    interfaces[(size_t) interfaceNumber].claimed = false;
    return 0;
}

long UsbPlovaraEmulation::getDriver (UMockdevIoctlClient* client, int& error)
{
    auto* arg = umockdev_ioctl_client_get_arg (client);
    auto& query = *reinterpret_cast<usbdevfs_getdriver*> (umockdev_ioctl_data_resolve (arg, 0, sizeof (usbdevfs_getdriver), nullptr)->data);

    if (query.interface >= interfaces.size())
    {
        error = EINVAL;
        return -1;
    }

    const auto& queried = interfaces[query.interface];
    // A claimed interface reports usbfs as its driver; with neither a claim nor a driver the
    // answer is ENODATA.
    const juce::String name = queried.claimed ? juce::String ("usbfs") : queried.driver;

    if (name.isEmpty())
    {
        error = ENODATA;
        return -1;
    }

    std::memset (query.driver, 0, sizeof (query.driver));
    // The field is zeroed first and at most its size minus one bytes are copied, so the name stays
    // terminated.
    name.copyToUTF8 (query.driver, sizeof (query.driver) - 1);
    return 0;
}

long UsbPlovaraEmulation::kernelDriverRequest (UMockdevIoctlClient* client, int& error)
{
    auto* arg = umockdev_ioctl_client_get_arg (client);
    const auto& command = *reinterpret_cast<usbdevfs_ioctl*> (umockdev_ioctl_data_resolve (arg, 0, sizeof (usbdevfs_ioctl), nullptr)->data);

    if (command.ifno < 0 || command.ifno >= (int) interfaces.size())
    {
        error = EINVAL;
        return -1;
    }

    auto& addressed = interfaces[(size_t) command.ifno];

    if (command.ioctl_code == (int) USBDEVFS_DISCONNECT)
    {
        if (addressed.driver.isEmpty())
        {
            error = ENODATA;
            return -1;
        }

        // Detaching a driver removes it from every interface it holds, as in claim.
        for (auto& other : interfaces)
            if (other.driver == addressed.driver)
                other.driver.clear();
        return 0;
    }

    if (command.ioctl_code == (int) USBDEVFS_CONNECT)
    {
        if (addressed.claimed)
        {
            error = EBUSY;
            return -1;
        }

        // A claimed interface refuses the reconnect with EBUSY.
        addressed.driver = soundDriver;   // the driver probes the interface again
        return 0;
    }

    error = ENOTTY;
    return -1;
}

// Answers only GET_DESCRIPTOR for the device and for strings 0 to 2, and stalls every other
// request with -EPIPE. Standard setup fields are used: bRequest at 1, descriptor index and type in
// the low and high bytes of wValue, wLength at 6 and 7.
void UsbPlovaraEmulation::control (Urb& urb)
{
    auto& fields = urb.fields();
    const auto* setup = urb.bytes();

    if (setup == nullptr || fields.buffer_length < setupSize)
        return finish (urb, -EINVAL);

    const int request = setup[1];
    const int type = setup[3];
    const int index = setup[2];
    const int wanted = setup[6] | (setup[7] << 8);

    juce::MemoryBlock answer;

    if (request == getDescriptorRequest && type == USB_DT_STRING)
    {
        if (index == 0)
            answer = Bytes().add ({ 4, USB_DT_STRING }).add16 (0x0409).out.getMemoryBlock();
        else if (index == 1)
            answer = stringDescriptor (options.manufacturer);
        else if (index == 2)
            answer = stringDescriptor (options.product);
    }
    else if (request == getDescriptorRequest && type == USB_DT_DEVICE)
    {
        answer.append (getDescriptors().getData(), 18);
    }

    if (answer.isEmpty())
        return finish (urb, -EPIPE);

    // The smallest of the requested length, the answer size and the room after the setup packet. A
    // 2-byte request for the 4-byte language list copies 2 bytes.
    const int count = std::min ({ wanted, (int) answer.getSize(), fields.buffer_length - setupSize });
    std::memcpy (urb.bytes() + setupSize, answer.getData(), (size_t) count);
    fields.actual_length = count;
    finish (urb, 0);
}

// Fails with -EPIPE while the OUT endpoint is halted. Otherwise the whole buffer goes to the
// device and counts as sent, and any replies the device delivers during receive already fill
// pending IN URBs.
void UsbPlovaraEmulation::bulkOut (Urb& urb)
{
    if (halted[0])
        return finish (urb, -EPIPE);

    auto& fields = urb.fields();
    device->receive (urb.bytes(), (size_t) fields.buffer_length);
    fields.actual_length = fields.buffer_length;
    finish (urb, 0);

    // The device's own unplug fault: what it sent before goes out, then
    // it is gone.
    if (device->takeUnplugRequest())
    {
        // Replies already delivered go into waiting IN URBs first; only the URBs still pending end
        // with -ESHUTDOWN.
        fillInTransfers();
        unplugRequested = true;
        connected = false;

        while (! pendingIn.empty())
        {
            finish (pendingIn.front(), -ESHUTDOWN);
            pendingIn.pop_front();
        }

        if (onUnplugRequest)
            onUnplugRequest();
    }
}

// Called by the device from inside receive, with the lock held.
void UsbPlovaraEmulation::deliver (const void* bytes, size_t count, int)
{
    // Each delivery stays one unit in toHost, and fillInTransfers cuts it into packets.
    toHost.emplace_back (bytes, count);
    fillInTransfers();
}

// Cuts queued units into packets of getPacketSize for the front pending URB. A URB ends on a short
// packet, on a full buffer, on an owed zero-length packet, or on overflow. Example with 64-byte
// packets: a 100-byte unit goes out as 64 + 36 and ends its URB at 100 bytes.
void UsbPlovaraEmulation::fillInTransfers()
{
    const int packetSize = getPacketSize();

    while (! pendingIn.empty())
    {
        auto& urb = pendingIn.front();
        auto& fields = urb.fields();
        // An owed zero-length packet ends this URB at once with whatever it holds, usually
        // nothing.
        bool done = std::exchange (zeroLengthPacketOwed, false);

        while (! done && ! toHost.empty())
        {
            const auto& transfer = toHost.front();
            const int room = fields.buffer_length - fields.actual_length;
            const int packet = std::min (packetSize, (int) (transfer.getSize() - toHostOffset));

            if (packet > room)
            {
                // The packet does not fit the remaining room (e.g. 64 bytes after 64 of a 100-byte
                // buffer). The URB ends with -EOVERFLOW and the packet stays queued, because
                // toHostOffset was not advanced.
                fields.status = -EOVERFLOW;
                done = true;
                break;
            }

            std::memcpy (urb.bytes() + fields.actual_length, static_cast<const uint8_t*> (transfer.getData()) + toHostOffset,
                         (size_t) packet);
            fields.actual_length += packet;
            toHostOffset += (size_t) packet;
            const bool full = fields.actual_length == fields.buffer_length;

            if (toHostOffset == transfer.getSize())
            {
                toHost.pop_front();
                toHostOffset = 0;

                // A short packet ends the host's transfer; so does an empty
                // one after whole packets, where the device sends it.
                if (packet < packetSize)
                    done = true;
                else if (options.zeroLengthPackets)
                    (full ? zeroLengthPacketOwed : done) = true;
            }

            done = done || full;
        }

        // A URB not yet ended stays at the front with what it holds, and the URBs behind it wait
        // until more bytes are delivered.
        if (! done)
            return;

        auto ended = urb;
        pendingIn.pop_front();
        finish (ended, ended.fields().status);
    }
}

// Only queues the URB; the caller refreshes readiness afterwards.
void UsbPlovaraEmulation::finish (Urb urb, int status)
{
    urb.fields().status = status;
    finished.push_back (urb);
}

// signalled records whether one slot has been read out. It is read when URBs await reaping and
// written back when none do, so the fifo is writable exactly while a reap would succeed.
void UsbPlovaraEmulation::updateReadiness()
{
    const bool ready = ! finished.empty();
    char block[fifoSlot] = {};

    if (ready && ! signalled)
        signalled = ::read (fifo, block, sizeof (block)) > 0;
    else if (! ready && signalled)
        signalled = ::write (fifo, block, sizeof (block)) <= 0;
}

// Called by the bus on unplug. Pending IN URBs end with -ESHUTDOWN, and from then on every ioctl
// but a reap fails with ENODEV.
void UsbPlovaraEmulation::disconnect()
{
    std::lock_guard<std::mutex> guard (lock);
    connected = false;

    while (! pendingIn.empty())
    {
        finish (pendingIn.front(), -ESHUTDOWN);
        pendingIn.pop_front();
    }

    updateReadiness();
}

bool UsbPlovaraEmulation::isConnected() const
{
    std::lock_guard<std::mutex> guard (lock);
    return connected;
}

// The halt holds until USBDEVFS_CLEAR_HALT clears it; meanwhile transfers on that direction fail
// with -EPIPE.
void UsbPlovaraEmulation::stallEndpoint (uint8_t endpoint)
{
    std::lock_guard<std::mutex> guard (lock);
    halted[(endpoint & USB_DIR_IN) != 0 ? 1 : 0] = true;
}

bool UsbPlovaraEmulation::isHalted (uint8_t endpoint) const
{
    std::lock_guard<std::mutex> guard (lock);
    return halted[(endpoint & USB_DIR_IN) != 0 ? 1 : 0];
}

// An empty name means no kernel driver holds the interface.
juce::String UsbPlovaraEmulation::getKernelDriver (int interfaceNumber) const
{
    std::lock_guard<std::mutex> guard (lock);
    return interfaces[(size_t) interfaceNumber].driver;
}

bool UsbPlovaraEmulation::isClaimed (int interfaceNumber) const
{
    std::lock_guard<std::mutex> guard (lock);
    return interfaces[(size_t) interfaceNumber].claimed;
}

int UsbPlovaraEmulation::getClaimCount() const
{
    std::lock_guard<std::mutex> guard (lock);
    return claims;
}

bool UsbPlovaraEmulation::takeUnplugRequest()
{
    std::lock_guard<std::mutex> guard (lock);
    // Reading clears the flag, so each request is reported once.
    return std::exchange (unplugRequested, false);
}
