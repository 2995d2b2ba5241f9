/*
 * Wraps one sqlite3_stmt for binding, stepping and reading columns. Every failing call goes
 * through the owning database's check, so it throws the same way the database does. Text and blobs
 * are bound with SQLITE_TRANSIENT, so SQLite makes its own copy and the caller's buffers may go
 * away after the call.
 */
#include "library/SqliteStatement.h"

#include "library/SqliteDatabase.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement (SqliteDatabase& db, const char* sql)
    : database (db)
{
    database.check (sqlite3_prepare_v2 (database.getHandle(), sql, -1, &statement, nullptr), SQLITE_OK);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize (statement);
}

SqliteStatement& SqliteStatement::bind (int index, juce::int64 value)
{
    database.check (sqlite3_bind_int64 (statement, index, value), SQLITE_OK);
    return *this;
}

SqliteStatement& SqliteStatement::bind (int index, double value)
{
    database.check (sqlite3_bind_double (statement, index, value), SQLITE_OK);
    return *this;
}

SqliteStatement& SqliteStatement::bind (int index, const juce::String& text)
{
    database.check (sqlite3_bind_text (statement, index, text.toRawUTF8(), -1, SQLITE_TRANSIENT), SQLITE_OK);
    return *this;
}

SqliteStatement& SqliteStatement::bind (int index, const juce::MemoryBlock& blob)
{
    database.check (sqlite3_bind_blob (statement, index, blob.getData(), (int) blob.getSize(), SQLITE_TRANSIENT), SQLITE_OK);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull (int index)
{
    database.check (sqlite3_bind_null (statement, index), SQLITE_OK);
    return *this;
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step (statement);

    // Any outcome other than a row, errors included, resets the statement at once, so it keeps no
    // half-run state; the code is checked after that.
    if (result != SQLITE_ROW)
        sqlite3_reset (statement);

    database.check (result, SQLITE_ROW, SQLITE_DONE);
    return result == SQLITE_ROW;
}

void SqliteStatement::run()
{
    // Steps until done, and any rows are dropped. The reset in step at the end makes the statement
    // ready to run again.
    while (step()) {}
}

void SqliteStatement::reset()
{
    sqlite3_reset (statement);
}

void SqliteStatement::clearBindings()
{
    sqlite3_clear_bindings (statement);
}

bool SqliteStatement::isNull (int column) const
{
    return sqlite3_column_type (statement, column) == SQLITE_NULL;
}

juce::int64 SqliteStatement::integer (int column) const
{
    return sqlite3_column_int64 (statement, column);
}

double SqliteStatement::real (int column) const
{
    return sqlite3_column_double (statement, column);
}

juce::String SqliteStatement::text (int column) const
{
    const auto* bytes = reinterpret_cast<const char*> (sqlite3_column_text (statement, column));
    // The length is taken after the text, as SQLite requires, so the whole value is kept; a NULL
    // column gives an empty string.
    return bytes != nullptr ? juce::String::fromUTF8 (bytes, sqlite3_column_bytes (statement, column)) : juce::String();
}

juce::MemoryBlock SqliteStatement::blob (int column) const
{
    const void* bytes = sqlite3_column_blob (statement, column);
    // A NULL column and a zero-length blob both give an empty block.
    return bytes != nullptr ? juce::MemoryBlock (bytes, (size_t) sqlite3_column_bytes (statement, column)) : juce::MemoryBlock();
}
