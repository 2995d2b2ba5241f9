#include "FullDeviceBank.h"

#include "data/AllData.h"
#include "data/SampleDeviceImage.h"
#include "device/sessions/BankReceive.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/transport/DirectUsbAccess.h"
#include "device/virtual/VirtualUsbBus.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{
double peakMemoryMegabytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0;
}

// A virtual device with full banks, plugged in, and the sessions' access to
// it, without any delay on the wire.
struct FullDevice
{
    explicit FullDevice (int numBanks)
    {
        const auto bank = FullDeviceBank::make();
        for (int b = 0; b < numBanks; ++b)
            device->setBank (b, bank);

        VirtualUsbBus::getInstance().plug (device);
        opened = access.open() == UsbAccess::opened;
        UsbSession::setCurrentAccess (&access);
    }

    ~FullDevice()
    {
        UsbSession::setCurrentAccess (nullptr);
        access.close();
        VirtualUsbBus::getInstance().unplug (*device);
    }

    std::shared_ptr<VirtualPlovara> device = std::make_shared<VirtualPlovara>();
    DirectUsbAccess access { std::make_unique<VirtualUsbDriver>() };
    bool opened = false;
};
}

// One full bank received: everything the editor does besides the wire.
static void BM_ReceiveFullBank (benchmark::State& state)
{
    FullDevice full (1);

    if (! full.opened)
        state.SkipWithError ("no virtual device");

    for (auto _ : state)
    {
        BankReceive session (0);
        session.run();

        if (session.getErrorKey().isNotEmpty())
        {
            state.SkipWithError (session.getErrorKey().toRawUTF8());
            break;
        }

        benchmark::DoNotOptimize (session.getReceivedBank().getFreeSampleMemory());
    }

    state.SetBytesProcessed (state.iterations() * (int64_t) BankMemory::sampleMemorySize);
}
BENCHMARK (BM_ReceiveFullBank)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

// Eight full banks and the global data into the bank memory, which keeps
// them in its swap files: the peak memory is the device's eight banks plus
// about one bank of the editor's.
static void BM_ReceiveAllFullBanks (benchmark::State& state)
{
    FullDevice full (BankSet::numBanks);

    if (! full.opened)
        state.SkipWithError ("no virtual device");

    const double beforeMB = peakMemoryMegabytes();

    for (auto _ : state)
    {
        AllData all;
        AllBankReceive session (all);
        session.run();

        if (session.getErrorKey().isNotEmpty())
        {
            state.SkipWithError (session.getErrorKey().toRawUTF8());
            break;
        }

        benchmark::DoNotOptimize (all.getBankSet().allFit());
    }

    state.SetBytesProcessed (state.iterations() * BankSet::numBanks * (int64_t) BankMemory::sampleMemorySize);
    state.counters["peakBeforeMB"] = beforeMB;
    state.counters["peakMemoryMB"] = peakMemoryMegabytes();
}
BENCHMARK (BM_ReceiveAllFullBanks)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);
