// A full bank and a full backup received over the simulated USB bus through
// libusb, with the waits as the program keeps them now (argument 0) and
// with the fixed pauses it used to keep around every reply (argument 1);
// and a full restore, which the settle times after item writes bound. Each
// reports the process's CPU time and every pause kept, with its count.
#include "FullDeviceBank.h"
#include "SimulatedUsbBus.h"

#include "data/AllData.h"
#include "device/sessions/BankReceive.h"
#include "device/transport/DirectUsbAccess.h"
#include "device/transport/LibUsbDriver.h"
#include "device/sessions/MultiBankReceive.h"
#include "device/sessions/MultiBankWrite.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) / 1.0e6;
}

UsbPacing::Policy policyOf (const benchmark::State& state)
{
    return state.range (0) == 0 ? UsbPacing::Policy::device : UsbPacing::Policy::fixedPolling;
}

// Full banks on an emulated Plovara on the bus, and the program's access.
struct UsbDevice
{
    UsbDevice (int numBanks, UsbPacing::Policy policy)
        : access (std::make_unique<LibUsbDriver> (policy))
    {
        const auto bank = FullDeviceBank::make();
        for (int b = 0; b < numBanks; ++b)
            device->setBank (b, bank);

        bus.plug (device);
        opened = access.open() == UsbAccess::opened;
        UsbSession::setCurrentAccess (&access);
        getPacing().resetSpent();
    }

    ~UsbDevice()
    {
        UsbSession::setCurrentAccess (nullptr);
        access.close();
    }

    const UsbPacing& getPacing() const { return access.getDriver().getPacing(); }

    SimulatedUsbBus bus;
    std::shared_ptr<VirtualPlovara> device = std::make_shared<VirtualPlovara>();
    DirectUsbAccess access;
    bool opened = false;
};

void reportPauses (benchmark::State& state, const UsbPacing& pacing, double cpuSeconds)
{
    static const char* names[] = { "afterOpen", "afterReaderStart", "beforeWait", "afterItemWrite" };

    for (int p = 0; p < UsbPacing::numPauses; ++p)
    {
        const auto spent = pacing.getSpent ((UsbPacing::Pause) p);
        state.counters[std::string (names[p]) + "_n"] = spent.count;
        state.counters[std::string (names[p]) + "_s"] = spent.seconds;
    }

    state.counters["cpu_s"] = cpuSeconds;
}

template <typename MakeSession>
void runSessions (benchmark::State& state, UsbDevice& usb, MakeSession makeSession)
{
    if (! usb.opened)
        state.SkipWithError ("no device on the simulated bus");

    usb.getPacing().resetSpent();
    const double cpuBefore = processCpuSeconds();

    for (auto _ : state)
    {
        auto session = makeSession();
        session->run();

        if (session->getErrorKey().isNotEmpty())
        {
            state.SkipWithError (session->getErrorKey().toRawUTF8());
            break;
        }
    }

    reportPauses (state, usb.getPacing(), processCpuSeconds() - cpuBefore);
}
}

static void BM_UsbReceiveFullBank (benchmark::State& state)
{
    UsbDevice usb (1, policyOf (state));
    runSessions (state, usb, [] { return std::make_unique<BankReceive> (0); });
}
BENCHMARK (BM_UsbReceiveFullBank)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);

static void BM_UsbBackup (benchmark::State& state)
{
    UsbDevice usb (BankSet::numBanks, policyOf (state));
    AllData all;
    runSessions (state, usb, [&all] { return std::make_unique<AllBankReceive> (all); });
}
BENCHMARK (BM_UsbBackup)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);

// The backup written back into the device after its memory was reset.
static void BM_UsbRestore (benchmark::State& state)
{
    UsbDevice usb (BankSet::numBanks, policyOf (state));
    AllData all;
    AllBankReceive backup (all);
    backup.run();
    usb.device->reset();
    runSessions (state, usb, [&all] { return std::make_unique<AllBankWrite> (all); });
}
BENCHMARK (BM_UsbRestore)->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);
