#include "compare/BackupFileReader.h"
#include "compare/DataComparer.h"
#include "compare/DifferenceText.h"
#include "data/AllData.h"
#include "data/DataFile.h"
#include "FullBank.h"
#include "resources/StringTable.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
// Two backups of eight full banks each that differ in one frame of one
// sample (bank F, key G3), written once for the whole run.
struct TwoBackups
{
    TwoBackups()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("plovara-bench");
        folder.createDirectory();

        AllData all;
        BankData bank;
        FullBank::fill (bank);

        for (int i = 0; i < BankSet::numBanks; ++i)
            all.getBankSet().storeFrom (i, bank);
        DataFile::write (all, a);

        auto& sample = bank.getSample (7);
        sample.getAudio().setSample (0, sample.getNumFrames() / 2, 0.0f);
        sample.takeNewBufferId();
        all.getBankSet().storeFrom (5, bank);
        DataFile::write (all, b);
    }

    ~TwoBackups()
    {
        a.deleteFile();
        b.deleteFile();
    }

    const juce::File a = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("plovara-bench").getChildFile ("compare-a.plvr_all");
    const juce::File b = a.getSiblingFile ("compare-b.plvr_all");
};

// Both files read bank by bank, as diff reads them, without comparing.
void readBoth (const TwoBackups& files)
{
    BackupFileReader a (files.a), b (files.b);
    a.open();
    b.open();
    BankData bank;
    GlobalData global;

    for (int i = 0; i < BankSet::numBanks; ++i)
    {
        a.loadBank (i, bank);
        b.loadBank (i, bank);
    }

    a.loadGlobalData (global);
    b.loadGlobalData (global);
    benchmark::DoNotOptimize (bank.getFreeSampleMemory());
}

// What diff does with the two files.
void diffBoth (const TwoBackups& files, const DataComparer& comparer)
{
    BackupFileReader a (files.a), b (files.b);
    a.open();
    b.open();
    Comparison comparison;
    comparer.compareBackups (a, b, comparison);

    if (comparison.size() != 1)
        throw std::runtime_error ("the backups should differ in one sample:\n"
                                  + DifferenceText::report (comparison, [] (const juce::String& key) { return key; }).toStdString());
}
}

// diff of the two backups against reading both, in one loop so that both
// meet the same load of the machine; their order turns every iteration. The
// counters are diff's time over the reading's, in wall and in CPU time, and
// the mean time of each.
static void BM_DiffOfTwoFullBackupsOverReadingThem (benchmark::State& state)
{
    const TwoBackups files;
    const StringTable strings ("ParameterStrings");
    const DataComparer comparer (strings);

    SideBySide::Stopwatch readTime, diffTime;
    const std::function<void()> sides[] = {
        [&] { readTime.time ([&] { readBoth (files); }); },
        [&] { diffTime.time ([&] { diffBoth (files, comparer); }); },
    };
    size_t first = 0;

    for (auto _ : state)
    {
        for (size_t i = 0; i < std::size (sides); ++i)
        {
            SideBySide::releaseFreedMemory();
            sides[(first + i) % std::size (sides)]();
        }
        first = (first + 1) % std::size (sides);
    }

    const double runs = (double) state.iterations();
    state.counters["wallOverRead"] = diffTime.wallSeconds / readTime.wallSeconds;
    state.counters["cpuOverRead"] = diffTime.cpuSeconds / readTime.cpuSeconds;
    state.counters["diffMs"] = 1000.0 * diffTime.wallSeconds / runs;
    state.counters["readMs"] = 1000.0 * readTime.wallSeconds / runs;
    state.counters["diffCpuMs"] = 1000.0 * diffTime.cpuSeconds / runs;
    state.counters["readCpuMs"] = 1000.0 * readTime.cpuSeconds / runs;
}
BENCHMARK (BM_DiffOfTwoFullBackupsOverReadingThem)->Unit (benchmark::kMillisecond)->Iterations (6);
