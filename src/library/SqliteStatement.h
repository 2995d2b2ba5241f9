#pragma once

#include <juce_core/juce_core.h>

struct sqlite3_stmt;
class SqliteDatabase;

// One prepared statement of a database. Parameters are numbered from 1,
// columns from 0. Failures throw as the database's own do.
class SqliteStatement
{
public:
    SqliteStatement (SqliteDatabase& database, const char* sql);
    ~SqliteStatement();

    SqliteStatement (const SqliteStatement&) = delete;
    SqliteStatement& operator= (const SqliteStatement&) = delete;

    SqliteStatement& bind (int index, juce::int64 value);
    SqliteStatement& bind (int index, int value) { return bind (index, (juce::int64) value); }
    SqliteStatement& bind (int index, double value);
    SqliteStatement& bind (int index, const juce::String& text);
    SqliteStatement& bind (int index, const juce::MemoryBlock& blob);
    SqliteStatement& bindNull (int index);

    // True while there is a row to read; false once the statement is done.
    bool step();

    // Runs a statement without results to its end and makes it ready to run again.
    void run();

    // Makes the statement ready to run again; the bound values stay.
    void reset();
    void clearBindings();

    bool isNull (int column) const;
    juce::int64 integer (int column) const;
    double real (int column) const;
    juce::String text (int column) const;
    juce::MemoryBlock blob (int column) const;

private:
    SqliteDatabase& database;
    sqlite3_stmt* statement = nullptr;
};
