#include "archive/FolderExportJob.h"
#include "archive/FolderImportJob.h"
#include "data/DataFile.h"
#include "FullBank.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <functional>

// A full bank (36 stereo samples filling the sample memory) written as a
// folder and read back, each against the bank file's write and read of the
// same bank, in one loop so that all four meet the same load of the
// machine; their order turns every iteration. Each side reads into fresh
// memory, with the memory of the one before given back. The counters are
// each folder side's time over its bank file side's, in wall and CPU time,
// and the mean time of every side.
static void BM_FolderOverBankFile (benchmark::State& state)
{
    using namespace FullBank;
    using namespace SideBySide;

    BankData bank;
    fill (bank);
    const auto bankFile = benchFolder().getChildFile ("folder-ratio.plvr_bank");
    const auto folder = benchFolder().getChildFile ("folder-ratio");
    folder.deleteRecursively();

    Stopwatch writeTime, readTime, exportTime, importTime;

    // The folder is exported afresh each time, as into a new folder; the
    // import reads the last one.
    FolderExportJob (bank, 0, 1, folder, false).run();

    const std::function<void()> sides[] = {
        [&] { writeTime.time ([&] { DataFile::write (bank, bankFile); }); },
        [&]
        {
            BankData back;
            readTime.time ([&]
            {
                juce::FileInputStream in (bankFile);
                back.readFrom (in);
                benchmark::DoNotOptimize (back.getFreeSampleMemory());
            });
        },
        [&]
        {
            folder.deleteRecursively();
            exportTime.time ([&] { FolderExportJob (bank, 0, 1, folder, false).run(); });
        },
        [&]
        {
            std::unique_ptr<BankData> back;
            importTime.time ([&]
            {
                FolderImportJob job (folder);
                job.prepare();
                job.run();
                back = job.takeBank();
                benchmark::DoNotOptimize (back->getFreeSampleMemory());
            });
        },
    };
    size_t first = 0;

    for (auto _ : state)
    {
        for (size_t i = 0; i < std::size (sides); ++i)
        {
            releaseFreedMemory();
            sides[(first + i) % std::size (sides)]();
        }
        first = (first + 1) % std::size (sides);
    }

    const double runs = (double) state.iterations();
    state.counters["exportOverWrite"] = exportTime.wallSeconds / writeTime.wallSeconds;
    state.counters["importOverRead"] = importTime.wallSeconds / readTime.wallSeconds;
    state.counters["exportOverWriteCpu"] = exportTime.cpuSeconds / writeTime.cpuSeconds;
    state.counters["importOverReadCpu"] = importTime.cpuSeconds / readTime.cpuSeconds;
    state.counters["writeMs"] = 1000.0 * writeTime.wallSeconds / runs;
    state.counters["readMs"] = 1000.0 * readTime.wallSeconds / runs;
    state.counters["exportMs"] = 1000.0 * exportTime.wallSeconds / runs;
    state.counters["importMs"] = 1000.0 * importTime.wallSeconds / runs;

    bankFile.deleteFile();
    folder.deleteRecursively();
}
BENCHMARK (BM_FolderOverBankFile)->Unit (benchmark::kMillisecond)->Iterations (10);
