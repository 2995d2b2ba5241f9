// The virtual Plovara fed arbitrary bytes from the host. The first byte
// switches the device's misbehaviours and memory protection on (one bit
// each); the rest is what the host writes to the write pipe. The same bytes
// go to a second device in small pieces: how the writes are cut must not
// change what the device answers or the state it ends in.
//
// The two devices live for the whole run and are reset after every input:
// building eight banks twice per input took a sixth of the time. Resetting
// at the end frees what the input made the devices keep (their message log,
// received audio), so that libFuzzer does not take it for a leak and run
// the input again to look for one.
#include "FuzzSupport.h"

#include "device/virtual/VirtualPlovara.h"

#include <algorithm>
#include <cstring>

namespace
{
// Keeps everything the device sends.
struct ReadPipe : public VirtualPlovara::Output
{
    juce::MemoryOutputStream bytes;

    void deliver (const void* data, size_t count, int) override
    {
        FUZZ_CHECK (bytes.write (data, count));
    }

    bool holdsTheSameAs (const ReadPipe& other) const
    {
        const auto size = bytes.getDataSize();
        return size == other.bytes.getDataSize() && std::memcmp (bytes.getData(), other.bytes.getData(), size) == 0;
    }
};

struct Run
{
    Run() { device.attach (&readPipe); }
    ~Run() { device.detach (&readPipe); }

    // The device, new or reset, misbehaves as the switches say.
    void start (uint8_t switches)
    {
        VirtualPlovara::Faults faults;
        faults.memoryFull = (switches & 1) != 0;
        faults.alternativeSuccessCodes = (switches & 2) != 0;
        faults.foreignFamily = (switches & 4) != 0;
        faults.notReady = (switches & 8) != 0;
        faults.garbleReplies = (switches >> 4) & 1;
        faults.dropReplies = (switches >> 5) & 1;
        device.setFaults (faults);
        device.setMemoryProtect ((switches & 0x40) != 0);
    }

    void finish()
    {
        device.reset();
        readPipe.bytes.reset();
    }

    VirtualPlovara device;
    ReadPipe readPipe;
};
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    static Run whole, pieces;

    const auto hostBytes = FuzzSupport::exactCopy (data + 1, size - 1);
    const size_t count = size - 1;

    whole.start (data[0]);
    whole.device.receive (hostBytes.get(), count);

    pieces.start (data[0]);
    for (size_t pos = 0, step = 1; pos < count; pos += step, step = step % 13 + 1)
        pieces.device.receive (hostBytes.get() + pos, std::min (step, count - pos));

    FUZZ_CHECK (whole.device.getReceivedMessages().size() <= VirtualPlovara::maxLoggedMessages);
    FUZZ_CHECK (whole.readPipe.holdsTheSameAs (pieces.readPipe));
    FUZZ_CHECK (whole.device.hasSameStateAs (pieces.device));

    whole.finish();
    pieces.finish();
    return 0;
}
