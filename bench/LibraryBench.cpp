#include "data/BankData.h"
#include "data/DataFile.h"
#include "library/LibraryIndex.h"
#include "library/LibraryScanner.h"
#include "library/SqliteStatement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{
constexpr int numBankFiles = 1000;
constexpr int samplesPerBank = 8;
constexpr int framesPerSample = 24000;   // half a second at 48 kHz
constexpr int patternsPerBank = 4;

juce::File libraryBenchFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("plovara-library-bench");
}

// 1,000 bank files, each with eight half-second mono samples of its own
// audio and four patterns: written once per run.
juce::File bankFiles()
{
    const auto folder = libraryBenchFolder().getChildFile ("banks");

    if (folder.getNumberOfChildFiles (juce::File::findFiles) == numBankFiles)
        return folder;

    folder.deleteRecursively();
    folder.createDirectory();
    BankData bank;

    for (int b = 0; b < numBankFiles; ++b)
    {
        bank.setName ("BANK" + juce::String (b));
        for (int i = 0; i < samplesPerBank; ++i)
        {
            auto& sample = bank.getSample (i);
            sample.resize (1, framesPerSample, 48000.0, false);
            for (int f = 0; f < framesPerSample; ++f)
                sample.getAudio().setSample (0, f, 0.5f * (float) std::sin (f * 0.001 * (1 + i) + b));
            sample.setName ("S" + juce::String (b * samplesPerBank + i));
        }
        for (int p = 0; p < patternsPerBank; ++p)
            bank.getPattern (p)->setName ("PTN" + juce::String (p));

        DataFile::write (bank, folder.getChildFile ("bank" + juce::String (b) + ".plvr_bank"),
                         FileReplacement::Durability::temporary);
    }
    return folder;
}

double secondsOf (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void readEveryBankFile (const juce::File& folder)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.plvr_bank"))
    {
        juce::FileInputStream in (entry.getFile());
        BankData bank;
        bank.readFrom (in);
        benchmark::DoNotOptimize (bank.getFreeSampleMemory());
    }
}

void readEveryFilesBytes (const juce::File& folder)
{
    juce::MemoryBlock bytes;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.plvr_bank"))
    {
        juce::FileInputStream in (entry.getFile());
        bytes.setSize ((size_t) in.getTotalLength());
        benchmark::DoNotOptimize (in.read (bytes.getData(), (int) bytes.getSize()));
    }
}

juce::File freshIndexFile()
{
    const auto file = libraryBenchFolder().getChildFile ("bench.sqlite");
    for (const juce::String suffix : { "", "-wal", "-shm" })
        juce::File (file.getFullPathName() + suffix).deleteFile();
    return file;
}

LibraryScanner::Result scanAll (LibraryIndex& index)
{
    std::atomic<bool> cancel { false };
    return LibraryScanner (index).scan ([] (double, const juce::String&) {}, cancel);
}
}

// A first scan of the 1,000 bank files into a new index, against reading
// the same files once as the program opens a bank file (into a BankData)
// and as plain bytes; the three take turns in every iteration. Counters:
// the scan's time over each reading's, and a rescan with nothing changed
// over the first scan.
static void BM_LibraryScanOfBankFiles (benchmark::State& state)
{
    const auto folder = bankFiles();
    double scanSeconds = 0, rescanSeconds = 0, bankReadSeconds = 0, plainReadSeconds = 0;

    for (auto _ : state)
    {
        LibraryIndex index (freshIndexFile());
        index.addFolder (folder);

        bankReadSeconds += secondsOf ([&] { readEveryBankFile (folder); });
        scanSeconds += secondsOf ([&] { scanAll (index); });
        plainReadSeconds += secondsOf ([&] { readEveryFilesBytes (folder); });
        rescanSeconds += secondsOf ([&] { benchmark::DoNotOptimize (scanAll (index).filesUnchanged); });
    }

    const double runs = (double) state.iterations();
    state.counters["scanMs"] = 1000.0 * scanSeconds / runs;
    state.counters["bankReadMs"] = 1000.0 * bankReadSeconds / runs;
    state.counters["plainReadMs"] = 1000.0 * plainReadSeconds / runs;
    state.counters["rescanMs"] = 1000.0 * rescanSeconds / runs;
    state.counters["scanOverBankRead"] = scanSeconds / bankReadSeconds;
    state.counters["scanOverPlainRead"] = scanSeconds / plainReadSeconds;
    state.counters["rescanOverScanPercent"] = 100.0 * rescanSeconds / scanSeconds;
}
BENCHMARK (BM_LibraryScanOfBankFiles)->Unit (benchmark::kMillisecond)->Iterations (3);

namespace
{
constexpr int numIndexedSamples = 100000;

// An index of 100,000 samples in banks of 36, with names such as KICK123
// and fingerprints of their own; built once per run.
LibraryIndex& indexOfManySamples()
{
    static auto index = []
    {
        auto made = std::make_unique<LibraryIndex> (freshIndexFile());
        const char* const names[] = { "KICK", "SNARE", "HAT", "CLAP", "BASS", "LEAD", "PAD", "VOX" };
        std::vector<LibraryItem> items;

        for (int n = 0; n < numIndexedSamples; ++n)
        {
            LibraryItem item;
            item.slot = n % 36;
            item.name = juce::String (names[n % 8]) + juce::String (n / 8 % 1000);
            item.sampleRate = 48000;
            item.channels = 1 + n % 2;
            item.frames = 10000 + n;
            item.parameters = "64,101,0,0,64,127,20,1200,0," + juce::String (item.frames - 2) + ",0,1,0,0";
            const auto digest = (juce::int64) n * 0x9E3779B97F4A7C15LL;
            item.fingerprint = juce::MemoryBlock (&digest, sizeof (digest));
            item.fingerprint.append (&digest, sizeof (digest));
            items.push_back (item);

            if (items.size() == 36 || n == numIndexedSamples - 1)
            {
                made->storeFile ("/music/banks/bank" + juce::String (n / 36) + ".plvr_bank", { 1000, 1000, {} }, items);
                items.clear();
            }
        }
        made->getDatabase().execute ("PRAGMA wal_checkpoint(TRUNCATE)");
        return made;
    }();
    return *index;
}
}

// A search by part of a name over 100,000 indexed samples, for as many
// results as the editor's view shows (500). "ick12" lies in 143 names (KICK12
// and KICK120 to KICK129), which the trigram index finds; "ick" in 12,500,
// which the search reads in order of name until it has 500; "k" starts
// 12,500, the first 500 of which are read; "ox" lies in the 12,500 names
// that come last (VOX...), too short for the trigrams: the longest walk in
// order of name that gives results. Time is wall time, CPU beside it.
static void BM_LibrarySearchOf100000Samples (benchmark::State& state, const char* text)
{
    auto& index = indexOfManySamples();
    LibraryIndex::Query query;
    query.text = text;
    query.limit = 500;
    size_t found = 0;

    for (auto _ : state)
        found = index.search (query).size();

    state.counters["results"] = (double) found;
}
BENCHMARK_CAPTURE (BM_LibrarySearchOf100000Samples, few, "ick12")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_LibrarySearchOf100000Samples, many, "ick")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_LibrarySearchOf100000Samples, prefix, "k")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_LibrarySearchOf100000Samples, last, "ox")->Unit (benchmark::kMillisecond);

// The index's size per indexed sample, its file brought up to date first.
static void BM_LibraryBytesPerSample (benchmark::State& state)
{
    auto& index = indexOfManySamples();
    juce::int64 bytes = 0;

    for (auto _ : state)
        bytes = index.getDatabase().queryInteger ("PRAGMA page_count") * index.getDatabase().queryInteger ("PRAGMA page_size");

    state.counters["bytesPerSample"] = (double) bytes / numIndexedSamples;
}
BENCHMARK (BM_LibraryBytesPerSample)->Iterations (1);

