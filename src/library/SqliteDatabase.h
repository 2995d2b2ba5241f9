#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
class SqliteStatement;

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

    // A statement prepared once and kept while the database is open. Each
    // use ends with the statement reset and its values unbound, so that one
    // read only in part holds no snapshot of the database. A statement in
    // use when asked for again is prepared afresh for the second use.
    class Prepared
    {
    public:
        Prepared (Prepared&& other) noexcept;
        ~Prepared();

        SqliteStatement& operator*() const noexcept { return *statement; }
        SqliteStatement* operator->() const noexcept { return statement; }

    private:
        friend class SqliteDatabase;
        Prepared (SqliteStatement* kept, bool* keptInUse, std::unique_ptr<SqliteStatement> own);

        SqliteStatement* statement;
        bool* inUse;
        std::unique_ptr<SqliteStatement> ownStatement;
    };

    Prepared prepared (const char* sql);

    // Throws for a result code other than the expected ones.
    void check (int resultCode, int expected1, int expected2 = -1) const;

    sqlite3* getHandle() const noexcept { return handle; }
    const juce::String& getFailureKey() const noexcept { return failureKey; }

    // A transaction that is rolled back unless committed. Inside another it
    // takes part in that one, which commits or takes back the whole (a
    // savepoint would have the trigram index of names write out all it
    // holds at once).
    class Transaction
    {
    public:
        explicit Transaction (SqliteDatabase& database);
        ~Transaction();
        void commit();

    private:
        SqliteDatabase& database;
        const bool nested;
        bool open = true;
    };

private:
    struct KeptStatement
    {
        std::unique_ptr<SqliteStatement> statement;
        bool inUse = false;
    };

    sqlite3* handle = nullptr;
    juce::String failureKey;
    std::unordered_map<std::string, KeptStatement> keptStatements;
};
