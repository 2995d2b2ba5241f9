#pragma once

#include "library/LibraryFileReader.h"
#include "library/LibraryIndex.h"

#include <atomic>
#include <functional>

// Brings the index up to date with the listed folders: files that are new
// or whose size or time changed are read, files that are gone leave the
// index, the rest is left alone. A damaged file is kept in the index as
// damaged and the scan goes on. Folders that cannot be listed (missing, no
// permission) are reported, and what the index holds of them stays.
class LibraryScanner
{
public:
    struct Result
    {
        int filesRead = 0;
        int filesUnchanged = 0;
        int filesRemoved = 0;
        bool cancelled = false;
        // (path, message key): every damaged file the index holds, and the
        // folders that could not be listed this time.
        std::vector<std::pair<juce::String, juce::String>> damagedFiles;
        std::vector<std::pair<juce::String, juce::String>> unreadableFolders;
    };

    // fraction 0 to 1, and the file being read (empty while listing).
    using ProgressCallback = std::function<void (double fraction, const juce::String& file)>;

    explicit LibraryScanner (LibraryIndex& index);

    // Runs on the caller's thread; cancel is read between files. Index
    // failures throw (Exception, SqliteDatabase::DamagedDatabase).
    Result scan (const ProgressCallback& progress, const std::atomic<bool>& cancel);

private:
    struct FoundFile
    {
        juce::File file;
        LibraryFileReader::FileKind kind;
        LibraryIndex::FileRecord record;
    };

    void listFolder (const juce::File& folder, std::vector<FoundFile>& found, Result& result);
    void readFile (const FoundFile& found, Result& result);
    static bool liesIn (const juce::String& path, const juce::StringArray& folders);

    LibraryIndex& index;
    LibraryFileReader reader;
};
