#include "library/LibraryIndex.h"

#include "app/Exception.h"
#include "app/UserFolders.h"
#include "library/SqliteStatement.h"

#include <sqlite3.h>

namespace
{
const juce::String failureKey ("Error_LibraryFailedToOpen");

// Each step brings the schema from its index to the next version; new
// versions add steps at the end and never change the ones before.
const char* const migrations[] = {
    // 1: folders, files and their items.
    "CREATE TABLE folders (path TEXT NOT NULL PRIMARY KEY) WITHOUT ROWID;"
    "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,"
    "                    modified INTEGER NOT NULL, problem TEXT);"
    "CREATE TABLE items (id INTEGER PRIMARY KEY, file INTEGER NOT NULL, kind INTEGER NOT NULL,"
    "                    bank INTEGER, slot INTEGER, name TEXT NOT NULL, rate INTEGER, channels INTEGER,"
    "                    frames INTEGER, parameters TEXT, tempo INTEGER, length INTEGER, notes INTEGER,"
    "                    fingerprint BLOB);"
    "CREATE INDEX items_by_file ON items (file);"
    "CREATE INDEX items_by_fingerprint ON items (fingerprint) WHERE kind IN (1, 3);",

    // 2: the names for searches. In order of name in any case, so that a
    // search stops at its limit; and as trigrams, so that a search for part
    // of a name looks only at the names that hold its three-letter pieces.
    // The trigram table holds no text of its own, only its index of
    // items.name, which storeFile and removeFile keep up to date (triggers
    // would make each row a savepoint of its own, and the table writes out
    // what it holds at every savepoint).
    "CREATE INDEX items_by_name ON items (name COLLATE NOCASE);"
    "CREATE VIRTUAL TABLE item_names USING fts5 (name, content = 'items', content_rowid = 'id',"
    "                                            tokenize = 'trigram', detail = 'none', columnsize = 0);"
    "INSERT INTO item_names (item_names) VALUES ('rebuild');",
};

constexpr int numMigrations = (int) std::size (migrations);
static_assert (numMigrations == LibraryIndex::schemaVersion);

// The columns foundItems reads, in its order.
#define PLOVARA_FOUND_COLUMNS \
    "i.kind, i.bank, i.slot, i.name, i.rate, i.channels, i.frames, i.parameters, i.tempo, i.length, i.notes," \
    " i.fingerprint, f.path," \
    " (SELECT b.name FROM items b WHERE b.file = i.file AND b.kind = 0 AND b.bank IS i.bank) AS bankName"

// The conditions of a search besides the name, on items i, with the
// parameters ?2 to ?6 (see bindFilters).
#define PLOVARA_SEARCH_FILTERS \
    " AND (?2 < 0 OR i.kind = ?2)" \
    " AND (?3 = 0 OR i.rate = ?3)" \
    " AND (?4 < 0 OR i.frames >= ?4 * i.rate)" \
    " AND (?5 < 0 OR i.frames <= ?5 * i.rate)" \
    " AND (?6 = '' OR (SELECT b.name FROM items b WHERE b.file = i.file AND b.kind = 0 AND b.bank IS i.bank)" \
    "                 LIKE ?6 ESCAPE '\\')"

// By name in any case, then by place; the index by name gives the first
// part, so that a search reads no further than its limit (?7).
#define PLOVARA_SEARCH_ORDER " ORDER BY i.name COLLATE NOCASE, f.path, i.bank, i.slot LIMIT ?7"

#define PLOVARA_SEARCH_FROM " FROM items i JOIN files f ON f.id = i.file"

// Names that start with the text (?1 = text%), or every name (?1 = %).
const char* const searchByPrefix =
    "SELECT " PLOVARA_FOUND_COLUMNS PLOVARA_SEARCH_FROM
    " WHERE i.name LIKE ?1 ESCAPE '\\'" PLOVARA_SEARCH_FILTERS PLOVARA_SEARCH_ORDER;

// Names that hold the text (?1 = %text%) but do not start with it (?8 =
// text%), read in order of name: quick when such names are many, as the
// first ones found are the answer.
const char* const searchByWalk =
    "SELECT " PLOVARA_FOUND_COLUMNS PLOVARA_SEARCH_FROM
    " WHERE i.name LIKE ?1 ESCAPE '\\' AND i.name NOT LIKE ?8 ESCAPE '\\'" PLOVARA_SEARCH_FILTERS PLOVARA_SEARCH_ORDER;

// The same among the names the trigrams find: quick when they are few.
// The text holds no % or _ here.
const char* const searchByTrigrams =
    "SELECT " PLOVARA_FOUND_COLUMNS PLOVARA_SEARCH_FROM
    " WHERE i.id IN (SELECT rowid FROM item_names WHERE name LIKE ?1)"
    "   AND i.name NOT LIKE ?8 ESCAPE '\\'" PLOVARA_SEARCH_FILTERS PLOVARA_SEARCH_ORDER;

const char* const countTrigramMatches =
    "SELECT count(*) FROM (SELECT rowid FROM item_names WHERE name LIKE ?1 LIMIT ?2)";

// Up to this many names found by their trigrams are sorted; more are read
// in order of name instead.
constexpr int trigramCandidateLimit = 2000;
// The trigram index answers for texts of at least three letters.
constexpr int trigramLength = 3;

// LIKE with the text's own % and _ taken literally.
juce::String likeEscaped (const juce::String& text)
{
    return text.replace ("\\", "\\\\").replace ("%", "\\%").replace ("_", "\\_");
}

}

juce::File LibraryIndex::defaultFile()
{
    return UserFolders::getSettingsFolder().getChildFile (fileName);
}

LibraryIndex::LibraryIndex (const juce::File& file)
{
    try
    {
        open (file);
        if (isSound())
        {
            migrate();
            return;
        }
    }
    catch (const SqliteDatabase::DamagedDatabase&)
    {
    }

    rebuild (file);
}

void LibraryIndex::open (const juce::File& file)
{
    database.reset();
    database = std::make_unique<SqliteDatabase> (file, failureKey);
    database->execute ("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA temp_store = MEMORY;");
}

bool LibraryIndex::isSound()
{
    SqliteStatement check (*database, "PRAGMA quick_check");
    return check.step() && check.text (0) == "ok";
}

void LibraryIndex::migrate()
{
    const int version = (int) database->queryInteger ("PRAGMA user_version");

    if (version > schemaVersion)
        throw Exception ("Error_LibraryNewerVersion");

    for (int step = version; step < numMigrations; ++step)
    {
        SqliteDatabase::Transaction transaction (*database);
        database->execute (migrations[step]);
        database->execute (("PRAGMA user_version = " + juce::String (step + 1)).toRawUTF8());
        transaction.commit();
    }
}

void LibraryIndex::rebuild (const juce::File& file)
{
    database.reset();
    const auto folders = salvageFolders (file);
    setAside (file);

    open (file);
    migrate();
    for (auto& folder : folders)
        addFolder (juce::File (folder));
    rebuilt = true;
}

juce::StringArray LibraryIndex::salvageFolders (const juce::File& file)
{
    try
    {
        SqliteDatabase damaged (file, failureKey);
        SqliteStatement folders (damaged, "SELECT path FROM folders");
        juce::StringArray paths;
        while (folders.step())
            paths.add (folders.text (0));
        return paths;
    }
    catch (...)
    {
        return {};   // nothing of it can be read
    }
}

// The damaged index with its journal files goes aside, replacing one set
// aside before.
void LibraryIndex::setAside (const juce::File& file)
{
    for (const juce::String suffix : { "", "-wal", "-shm" })
    {
        const juce::File part (file.getFullPathName() + suffix);
        const juce::File aside (file.getFullPathName() + damagedSuffix + suffix);
        aside.deleteFile();
        if (part.exists() && ! part.moveFileTo (aside))
            throw Exception (failureKey);
    }
}

//==============================================================================
juce::StringArray LibraryIndex::getFolders()
{
    SqliteStatement statement (*database, "SELECT path FROM folders ORDER BY path");
    juce::StringArray folders;
    while (statement.step())
        folders.add (statement.text (0));
    return folders;
}

bool LibraryIndex::addFolder (const juce::File& folder)
{
    auto statement = database->prepared ("INSERT OR IGNORE INTO folders (path) VALUES (?1)");
    statement->bind (1, folder.getFullPathName()).run();
    return sqlite3_changes (database->getHandle()) > 0;
}

bool LibraryIndex::removeFolder (const juce::File& folder)
{
    SqliteDatabase::Transaction transaction (*database);
    auto statement = database->prepared ("DELETE FROM folders WHERE path = ?1");
    statement->bind (1, folder.getFullPathName()).run();

    if (sqlite3_changes (database->getHandle()) == 0)
        return false;

    const auto remaining = getFolders();

    for (auto& [path, record] : getFiles())
    {
        const juce::File file (path);
        const bool held = std::any_of (remaining.begin(), remaining.end(),
                                       [&] (const juce::String& other) { return file.isAChildOf (juce::File (other)); });
        if (! held && file.isAChildOf (folder))
            removeFile (path);
    }

    transaction.commit();
    return true;
}

//==============================================================================
std::map<juce::String, LibraryIndex::FileRecord> LibraryIndex::getFiles()
{
    SqliteStatement statement (*database, "SELECT path, size, modified, problem FROM files");
    std::map<juce::String, FileRecord> files;

    while (statement.step())
        files[statement.text (0)] = { statement.integer (1), statement.integer (2), statement.text (3) };

    return files;
}

juce::int64 LibraryIndex::fileIdOf (const juce::String& path)
{
    auto statement = database->prepared ("SELECT id FROM files WHERE path = ?1");
    statement->bind (1, path);
    return statement->step() ? statement->integer (0) : -1;
}

void LibraryIndex::removeFile (const juce::String& path)
{
    const auto id = fileIdOf (path);
    if (id < 0)
        return;

    database->prepared ("INSERT INTO item_names (item_names, rowid, name) SELECT 'delete', id, name FROM items WHERE file = ?1")
        ->bind (1, id).run();
    database->prepared ("DELETE FROM items WHERE file = ?1")->bind (1, id).run();
    database->prepared ("DELETE FROM files WHERE id = ?1")->bind (1, id).run();
}

void LibraryIndex::storeFile (const juce::String& path, const FileRecord& record, const std::vector<LibraryItem>& items)
{
    SqliteDatabase::Transaction transaction (*database);
    removeFile (path);

    auto file = database->prepared ("INSERT INTO files (path, size, modified, problem) VALUES (?1, ?2, ?3, ?4)");
    file->bind (1, path).bind (2, record.size).bind (3, record.modified);
    record.problem.isEmpty() ? file->bindNull (4) : file->bind (4, record.problem);
    file->run();
    const auto fileId = database->lastInsertedRow();

    auto insert = database->prepared (
        "INSERT INTO items (file, kind, bank, slot, name, rate, channels, frames, parameters, tempo, length, notes, fingerprint)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    auto name = database->prepared ("INSERT INTO item_names (rowid, name) VALUES (?1, ?2)");

    for (auto& item : items)
    {
        const bool hasAudio = item.kind == LibraryItem::Kind::sample || item.kind == LibraryItem::Kind::audio;
        const auto bindOptional = [&] (int index, int value, bool present)
        {
            present ? insert->bind (index, value) : insert->bindNull (index);
        };

        insert->bind (1, fileId).bind (2, (int) item.kind).bind (5, item.name);
        bindOptional (3, item.bank, item.bank != LibraryItem::noBank);
        bindOptional (4, item.slot, item.slot != LibraryItem::noSlot);
        bindOptional (6, item.sampleRate, hasAudio);
        bindOptional (7, item.channels, hasAudio);
        bindOptional (8, item.frames, hasAudio);
        item.parameters.isEmpty() ? insert->bindNull (9) : insert->bind (9, item.parameters);
        bindOptional (10, item.tempo, item.kind == LibraryItem::Kind::bank);
        bindOptional (11, item.length, item.kind == LibraryItem::Kind::pattern);
        bindOptional (12, item.notes, item.kind == LibraryItem::Kind::pattern);
        item.fingerprint.isEmpty() ? insert->bindNull (13) : insert->bind (13, item.fingerprint);
        insert->run();

        name->bind (1, database->lastInsertedRow()).bind (2, item.name).run();
    }

    transaction.commit();
}

std::vector<std::pair<juce::String, juce::String>> LibraryIndex::getDamagedFiles()
{
    SqliteStatement statement (*database, "SELECT path, problem FROM files WHERE problem IS NOT NULL ORDER BY path");
    std::vector<std::pair<juce::String, juce::String>> damaged;
    while (statement.step())
        damaged.emplace_back (statement.text (0), statement.text (1));
    return damaged;
}

juce::int64 LibraryIndex::countItems (LibraryItem::Kind kind)
{
    auto statement = database->prepared ("SELECT count(*) FROM items WHERE kind = ?1");
    statement->bind (1, (int) kind);
    return statement->step() ? statement->integer (0) : 0;
}

//==============================================================================
std::vector<LibraryIndex::Found> LibraryIndex::foundItems (SqliteStatement& statement)
{
    std::vector<Found> found;

    while (statement.step())
    {
        Found f;
        auto& item = f.item;
        item.kind = (LibraryItem::Kind) statement.integer (0);
        item.bank = statement.isNull (1) ? LibraryItem::noBank : (int) statement.integer (1);
        item.slot = statement.isNull (2) ? LibraryItem::noSlot : (int) statement.integer (2);
        item.name = statement.text (3);
        item.sampleRate = (int) statement.integer (4);
        item.channels = (int) statement.integer (5);
        item.frames = (int) statement.integer (6);
        item.parameters = statement.text (7);
        item.tempo = (int) statement.integer (8);
        item.length = (int) statement.integer (9);
        item.notes = (int) statement.integer (10);
        item.fingerprint = statement.blob (11);
        f.path = statement.text (12);
        f.bankName = statement.text (13);
        found.push_back (std::move (f));
    }

    return found;
}

void LibraryIndex::bindFilters (SqliteStatement& statement, const Query& query, int limit)
{
    statement.bind (2, query.kind)
             .bind (3, query.sampleRate)
             .bind (4, query.minSeconds)
             .bind (5, query.maxSeconds)
             .bind (6, likeEscaped (query.bankName))
             .bind (7, limit);
}

std::vector<LibraryIndex::Found> LibraryIndex::search (const Query& query)
{
    const auto text = likeEscaped (query.text);

    // The names that start with the text come first.
    auto byPrefix = database->prepared (searchByPrefix);
    byPrefix->bind (1, text + "%");
    bindFilters (*byPrefix, query, query.limit);
    auto found = foundItems (*byPrefix);

    const int remaining = query.limit - (int) found.size();
    if (query.prefixOnly || query.text.isEmpty() || remaining <= 0)
        return found;

    // Then those that hold it: among the few the trigrams find, or else in
    // order of name until the limit is reached.
    const bool trigramsAnswer = query.text.length() >= trigramLength && ! query.text.containsAnyOf ("%_")
                             && countTrigramMatchesOf (query.text) < trigramCandidateLimit;

    auto byPart = database->prepared (trigramsAnswer ? searchByTrigrams : searchByWalk);
    byPart->bind (1, "%" + (trigramsAnswer ? query.text : text) + "%").bind (8, text + "%");
    bindFilters (*byPart, query, remaining);

    for (auto& f : foundItems (*byPart))
        found.push_back (std::move (f));

    return found;
}

int LibraryIndex::countTrigramMatchesOf (const juce::String& text)
{
    auto count = database->prepared (countTrigramMatches);
    count->bind (1, "%" + text + "%").bind (2, trigramCandidateLimit);
    return count->step() ? (int) count->integer (0) : 0;
}

std::vector<std::vector<LibraryIndex::Found>> LibraryIndex::findDuplicates()
{
    auto statement = database->prepared (
        "SELECT " PLOVARA_FOUND_COLUMNS " FROM items i JOIN files f ON f.id = i.file"
        " WHERE i.kind IN (1, 3) AND i.fingerprint IN"
        "   (SELECT fingerprint FROM items WHERE kind IN (1, 3) GROUP BY fingerprint HAVING count(*) > 1)"
        " ORDER BY i.fingerprint, f.path, i.bank, i.slot");

    std::vector<std::vector<Found>> groups;

    for (auto& found : foundItems (*statement))
    {
        if (groups.empty() || groups.back().front().item.fingerprint != found.item.fingerprint)
            groups.emplace_back();
        groups.back().push_back (std::move (found));
    }

    return groups;
}

std::vector<LibraryIndex::Found> LibraryIndex::findByFingerprint (const juce::MemoryBlock& fingerprint)
{
    auto statement = database->prepared (
        "SELECT " PLOVARA_FOUND_COLUMNS " FROM items i JOIN files f ON f.id = i.file"
        " WHERE i.kind IN (1, 3) AND i.fingerprint = ?1"
        " ORDER BY f.path, i.bank, i.slot");
    statement->bind (1, fingerprint);
    return foundItems (*statement);
}
