/*
 * Wraps one SQLite connection. It checks result codes, turning them into the program's Exception
 * or DamagedDatabase, keeps prepared statements, and runs transactions. Prepared lends a kept
 * statement and marks it in use until the Prepared is destroyed, when the statement is reset and
 * unbound; a second request in the meantime gets a fresh statement that the Prepared owns.
 * Transaction begins only when the connection is in autocommit mode, so an inner one joins the
 * outer one and never commits or rolls back on its own.
 */
#include "library/SqliteDatabase.h"

#include "app/Exception.h"
#include "library/SqliteStatement.h"

#include <sqlite3.h>

namespace
{
// How long a statement waits for another connection's write to end.
constexpr int busyTimeoutMs = 10000;
}

SqliteDatabase::SqliteDatabase (const juce::File& file, const juce::String& key)
    : failureKey (key)
{
    // NOMUTEX leaves SQLite without a lock of its own, so a connection must not be used by two
    // threads at once.
    const int result = sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &handle,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);

    if (result != SQLITE_OK)
    {
        // sqlite3_open_v2 can give back a handle even when it fails, so the handle is closed
        // before throwing.
        sqlite3_close (handle);
        handle = nullptr;
        throw Exception (failureKey);
    }

    sqlite3_busy_timeout (handle, busyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase()
{
    keptStatements.clear();
    sqlite3_close_v2 (handle);
}

void SqliteDatabase::check (int resultCode, int expected1, int expected2) const
{
    if (resultCode == expected1 || resultCode == expected2)
        return;

    // Extended codes keep the primary code in the low byte, so a code such as SQLITE_CORRUPT_VTAB
    // still counts as damage.
    const int primary = resultCode & 0xff;

    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw DamagedDatabase();

    throw Exception (failureKey);
}

void SqliteDatabase::execute (const char* sql)
{
    check (sqlite3_exec (handle, sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

juce::int64 SqliteDatabase::queryInteger (const char* sql)
{
    SqliteStatement statement (*this, sql);
    return statement.step() ? statement.integer (0) : 0;
}

juce::int64 SqliteDatabase::lastInsertedRow() const
{
    return sqlite3_last_insert_rowid (handle);
}

SqliteDatabase::Prepared SqliteDatabase::prepared (const char* sql)
{
    // Keyed by the SQL text. The first request for a text prepares its statement and keeps it.
    auto& kept = keptStatements[sql];

    if (kept.statement == nullptr)
        kept.statement = std::make_unique<SqliteStatement> (*this, sql);

    if (kept.inUse)
        return Prepared (nullptr, nullptr, std::make_unique<SqliteStatement> (*this, sql));

    return Prepared (kept.statement.get(), &kept.inUse, nullptr);
}

SqliteDatabase::Prepared::Prepared (SqliteStatement* kept, bool* keptInUse, std::unique_ptr<SqliteStatement> own)
    : statement (kept != nullptr ? kept : own.get()), inUse (keptInUse), ownStatement (std::move (own))
{
    if (inUse != nullptr)
        *inUse = true;
}

SqliteDatabase::Prepared::Prepared (Prepared&& other) noexcept
    : statement (other.statement), inUse (other.inUse), ownStatement (std::move (other.ownStatement))
{
    other.statement = nullptr;
    other.inUse = nullptr;
}

SqliteDatabase::Prepared::~Prepared()
{
    if (statement == nullptr)
        return;

    statement->reset();
    statement->clearBindings();

    if (inUse != nullptr)
        *inUse = false;
}

SqliteDatabase::Transaction::Transaction (SqliteDatabase& db)
    : database (db), nested (sqlite3_get_autocommit (db.getHandle()) == 0)
{
    // IMMEDIATE takes the write lock at once, so a busy writer is waited for here, up to the busy
    // timeout, rather than at the first write.
    if (! nested)
        database.execute ("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction()
{
    // A failed transaction is taken back; nothing more can be done here.
    if (open && ! nested)
        sqlite3_exec (database.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::Transaction::commit()
{
    if (! nested)
        database.execute ("COMMIT");
    open = false;
}
