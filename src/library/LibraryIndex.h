#pragma once

#include "library/LibraryItem.h"
#include "library/SqliteDatabase.h"

#include <map>
#include <memory>
#include <vector>

// The library's index: the folders the user chose, every file of the
// program's kinds and every audio file in them with its size and time, and
// the items read from each. It lives in one SQLite file ("Library.sqlite"
// in the settings folder) with a schema version; opening brings an older
// schema up to date. The index is the one file the library writes: the
// user's files are only read. One object per thread.
class LibraryIndex
{
public:
    static constexpr int schemaVersion = 2;
    static inline const juce::String fileName { "Library.sqlite" };
    static inline const juce::String damagedSuffix { ".damaged" };

    // The index in the user's settings folder.
    static juce::File defaultFile();

    // Opens the index, creating it when missing. An index of a newer
    // schema is left as it is and refused ("Error_LibraryNewerVersion"); one
    // that cannot be opened at all gives "Error_LibraryFailedToOpen". A
    // damaged index is set aside (its name + ".damaged") and built anew,
    // with the folders it still lists; wasRebuilt() then says so.
    explicit LibraryIndex (const juce::File& file);

    bool wasRebuilt() const noexcept { return rebuilt; }

    //==============================================================================
    // Full paths, sorted.
    juce::StringArray getFolders();
    // False when the folder is listed already.
    bool addFolder (const juce::File& folder);
    // Takes the folder out along with the files no other listed folder
    // holds; false when it was not listed.
    bool removeFolder (const juce::File& folder);

    //==============================================================================
    struct FileRecord
    {
        juce::int64 size = 0;
        juce::int64 modified = 0;   // milliseconds since 1970
        juce::String problem;       // the message key of a damaged file
    };

    // Every indexed file by its full path.
    std::map<juce::String, FileRecord> getFiles();

    // Replaces what the index holds of a file: its items, or, for a damaged
    // one, the key of its damage.
    void storeFile (const juce::String& path, const FileRecord& record, const std::vector<LibraryItem>& items);
    void removeFile (const juce::String& path);

    // Damaged files with the keys of their damage, by path.
    std::vector<std::pair<juce::String, juce::String>> getDamagedFiles();

    juce::int64 countItems (LibraryItem::Kind kind);

    //==============================================================================
    // An item with where it is.
    struct Found
    {
        LibraryItem item;
        juce::String path;        // the file
        juce::String bankName;    // of the bank it sits in, when it sits in one
    };

    struct Query
    {
        juce::String text;            // part of the name, any case; empty for all
        bool prefixOnly = false;      // the name starts with the text
        int kind = -1;                // LibraryItem::Kind, or -1 for all
        int sampleRate = 0;           // 0 for any
        double minSeconds = -1.0;     // length range of samples and audio files; -1 for none
        double maxSeconds = -1.0;
        juce::String bankName;        // the bank it sits in; empty for any
        int limit = 1000;
    };

    // Names that start with the text come first; each part by name in any
    // case, then by place.
    std::vector<Found> search (const Query& query);

    // Samples and audio files whose audio is the same, in groups of two or
    // more, each ordered by place.
    std::vector<std::vector<Found>> findDuplicates();

    // Every sample and audio file with this audio fingerprint, by place.
    std::vector<Found> findByFingerprint (const juce::MemoryBlock& fingerprint);

    SqliteDatabase& getDatabase() { return *database; }

private:
    void open (const juce::File& file);
    void migrate();
    bool isSound();
    void rebuild (const juce::File& file);
    static juce::StringArray salvageFolders (const juce::File& file);
    static void setAside (const juce::File& file);
    juce::int64 fileIdOf (const juce::String& path);
    std::vector<Found> foundItems (class SqliteStatement& statement);
    static void bindFilters (SqliteStatement& statement, const Query& query, int limit);
    int countTrigramMatchesOf (const juce::String& text);

    std::unique_ptr<SqliteDatabase> database;
    bool rebuilt = false;
};
