#pragma once

#include <juce_core/juce_core.h>

struct sqlite3;

// One open SQLite database file. Every failure throws the program's
// Exception with the message key given at opening; a database the library
// cannot read as one (damaged, or not a database at all) throws
// DamagedDatabase instead, so that its owner may build it anew.
class SqliteDatabase
{
public:
    class DamagedDatabase : public std::exception
    {
    public:
        const char* what() const noexcept override { return "damaged database"; }
    };

    // Opens the file, creating it when missing, or throws.
    SqliteDatabase (const juce::File& file, const juce::String& failureKey);
    ~SqliteDatabase();

    SqliteDatabase (const SqliteDatabase&) = delete;
    SqliteDatabase& operator= (const SqliteDatabase&) = delete;

    // Runs one or more statements without results.
    void execute (const char* sql);

    // The first column of the first row of a query, as an integer (0 when
    // there is no row).
    juce::int64 queryInteger (const char* sql);

    juce::int64 lastInsertedRow() const;

    // Throws for a result code other than the expected ones.
    void check (int resultCode, int expected1, int expected2 = -1) const;

    sqlite3* getHandle() const noexcept { return handle; }
    const juce::String& getFailureKey() const noexcept { return failureKey; }

    // A transaction that is rolled back unless committed.
    class Transaction
    {
    public:
        explicit Transaction (SqliteDatabase& database);
        ~Transaction();
        void commit();

    private:
        SqliteDatabase& database;
        bool open = true;
    };

private:
    sqlite3* handle = nullptr;
    juce::String failureKey;
};
