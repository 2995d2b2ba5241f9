#include "app/FileReplacement.h"
#include "data/AllData.h"
#include "data/DataFile.h"
#include "FullBank.h"
#include "PeakMemory.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace FullBank;

// A bank written as the program saves it, then read as the program opens it.
void bankRoundTrip (BankData& bank, const juce::File& file, BankData& back)
{
    DataFile::write (bank, file);
    juce::FileInputStream in (file);
    back.readFrom (in);
    benchmark::DoNotOptimize (back.getFreeSampleMemory());
}

// A whole file in one read into a block of its size.
void readWhole (const juce::File& file, juce::MemoryBlock& back)
{
    juce::FileInputStream in (file);
    back.setSize ((size_t) in.getTotalLength());
    benchmark::DoNotOptimize (in.read (back.getData(), (int) back.getSize()));
}

// Bytes written in one piece through the framework's replacement, which
// renames a temporary file over the old one but does not flush it to the disk.
void plainRoundTrip (const juce::MemoryBlock& bytes, const juce::File& file, juce::MemoryBlock& back)
{
    file.replaceWithData (bytes.getData(), bytes.getSize());
    readWhole (file, back);
}

// Bytes written in one piece the way the program writes every file (checked
// writes, flushed to the disk, renamed over the old one).
void safePlainRoundTrip (const juce::MemoryBlock& bytes, const juce::File& file, juce::MemoryBlock& back)
{
    FileReplacement::write (file, [&bytes] (juce::OutputStream& out) { return out.write (bytes.getData(), bytes.getSize()); });
    readWhole (file, back);
}

// Runs work on the kept target, or on a fresh one that is freed again
// within the run, as a program frees what it read once it is done with it.
template <typename Target, typename Work>
void onTarget (bool keep, Target& kept, Work&& work)
{
    if (keep)
    {
        work (kept);
        return;
    }

    Target fresh;
    work (fresh);
}

// The plain files have the size of a full bank's file, all zero bytes.
juce::MemoryBlock bytesOfAFullBanksSize()
{
    BankData bank;
    FullBank::fill (bank);
    return juce::MemoryBlock ((size_t) bank.getChunkSize(), true);
}

using SideBySide::Stopwatch;
using SideBySide::releaseFreedMemory;
}

// Writing a full bank to a file and reading it back.
static void BM_FullBankFileRoundTrip (benchmark::State& state)
{
    BankData bank;
    FullBank::fill (bank);
    const auto file = benchFolder().getChildFile ("full.plvr_bank");

    for (auto _ : state)
    {
        BankData back;
        bankRoundTrip (bank, file, back);
    }

    state.SetBytesProcessed (state.iterations() * (int64_t) bank.getChunkSize());
    file.deleteFile();
}
BENCHMARK (BM_FullBankFileRoundTrip)->Unit (benchmark::kMillisecond);

// The same number of bytes written to a plain file and read back: what the
// bank round trip costs without encoding and decoding. With argument 1 the
// file is written as safely as the bank file is.
static void BM_PlainFileRoundTripOfAFullBanksSize (benchmark::State& state)
{
    const bool safe = state.range (0) != 0;
    const auto bytes = bytesOfAFullBanksSize();
    const auto file = benchFolder().getChildFile ("plain.bin");

    for (auto _ : state)
    {
        juce::MemoryBlock back;
        safe ? safePlainRoundTrip (bytes, file, back) : plainRoundTrip (bytes, file, back);
    }

    state.SetBytesProcessed (state.iterations() * (int64_t) bytes.getSize());
    file.deleteFile();
}
BENCHMARK (BM_PlainFileRoundTripOfAFullBanksSize)->ArgName ("safe")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The bank round trip against both plain ones, in one loop so that all three
// meet the same load of the machine; their order turns every iteration.
// With argument 0 each reads into fresh memory and starts with the memory of
// the one before given back, so each pays for its own fresh memory: the bank
// for its float audio, the plain files for their bytes. With argument 1 each
// reads into the same target every time, whose memory is reused, so neither
// pays. The counters are the bank's time over each plain file's, in wall and
// in CPU time, and the mean time of each side.
static void BM_BankFileOverPlainFile (benchmark::State& state)
{
    const bool keepMemory = state.range (0) != 0;
    BankData bank;
    FullBank::fill (bank);
    const auto bytes = bytesOfAFullBanksSize();
    const auto folder = benchFolder();
    const auto bankFile = folder.getChildFile ("ratio.plvr_bank");
    const auto plainFile = folder.getChildFile ("ratio-plain.bin");
    const auto safePlainFile = folder.getChildFile ("ratio-safe-plain.bin");

    BankData keptBank;
    juce::MemoryBlock keptBlock;
    Stopwatch bankTime, plainTime, safePlainTime;
    const auto bankSide = [&] (BankData& back) { bankRoundTrip (bank, bankFile, back); };
    const auto plainSide = [&] (juce::MemoryBlock& back) { plainRoundTrip (bytes, plainFile, back); };
    const auto safePlainSide = [&] (juce::MemoryBlock& back) { safePlainRoundTrip (bytes, safePlainFile, back); };
    const std::function<void()> sides[] = {
        [&] { bankTime.time ([&] { onTarget (keepMemory, keptBank, bankSide); }); },
        [&] { plainTime.time ([&] { onTarget (keepMemory, keptBlock, plainSide); }); },
        [&] { safePlainTime.time ([&] { onTarget (keepMemory, keptBlock, safePlainSide); }); },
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
    state.counters["wallOverPlain"] = bankTime.wallSeconds / plainTime.wallSeconds;
    state.counters["wallOverSafePlain"] = bankTime.wallSeconds / safePlainTime.wallSeconds;
    state.counters["cpuOverPlain"] = bankTime.cpuSeconds / plainTime.cpuSeconds;
    state.counters["cpuOverSafePlain"] = bankTime.cpuSeconds / safePlainTime.cpuSeconds;
    state.counters["bankMs"] = 1000.0 * bankTime.wallSeconds / runs;
    state.counters["plainMs"] = 1000.0 * plainTime.wallSeconds / runs;
    state.counters["safePlainMs"] = 1000.0 * safePlainTime.wallSeconds / runs;
    state.counters["bankCpuMs"] = 1000.0 * bankTime.cpuSeconds / runs;
    state.counters["plainCpuMs"] = 1000.0 * plainTime.cpuSeconds / runs;
    state.counters["safePlainCpuMs"] = 1000.0 * safePlainTime.cpuSeconds / runs;

    for (const auto& file : { bankFile, plainFile, safePlainFile })
        file.deleteFile();
}
BENCHMARK (BM_BankFileOverPlainFile)->ArgName ("keepMemory")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Writing and reading a bank memory backup of eight full banks; the banks
// pass through the swap files, so the peak memory stays near two banks.
static void BM_FullAllDataFileRoundTrip (benchmark::State& state)
{
    const auto file = benchFolder().getChildFile ("full.plvr_all");
    AllData all;
    {
        BankData bank;
        FullBank::fill (bank);
        for (int i = 0; i < BankSet::numBanks; ++i)
            all.getBankSet().storeFrom (i, bank);
    }

    PeakMemory::reset();

    for (auto _ : state)
    {
        DataFile::write (all, file);
        juce::FileInputStream in (file);
        AllData back;
        back.readFrom (in);
        benchmark::DoNotOptimize (back.getBankSet().allFit());
    }
    state.SetBytesProcessed (state.iterations() * file.getSize());
    state.counters["peakMemoryMB"] = PeakMemory::peakMegabytes();
    file.deleteFile();
}
BENCHMARK (BM_FullAllDataFileRoundTrip)->Unit (benchmark::kMillisecond);
