#include "library/LibraryScanner.h"

#include "app/Exception.h"
#include "app/FileSystemCalls.h"

#include <optional>

namespace
{
// What the scan stores goes into the index in batches, a transaction each:
// one for every file would cost about as much as reading a small file. A
// batch ends after this time, so that searches on other connections see
// the scan's progress and a scan stopped half-way keeps what it read.
constexpr double batchMilliseconds = 250.0;
}

LibraryScanner::LibraryScanner (LibraryIndex& libraryIndex)
    : index (libraryIndex)
{
}

LibraryScanner::Result LibraryScanner::scan (const ProgressCallback& progress, const std::atomic<bool>& cancel)
{
    Result result;
    std::vector<FoundFile> found;
    progress (0.0, {});

    // A folder inside another listed folder is listed with it.
    const auto folders = index.getFolders();
    for (auto& folder : folders)
        if (! liesIn (folder, folders))
            listFolder (juce::File (folder), found, result);

    auto indexed = index.getFiles();
    std::vector<const FoundFile*> toRead;
    juce::int64 bytesToRead = 0;

    for (auto& f : found)
    {
        const auto known = indexed.find (f.file.getFullPathName());

        if (known != indexed.end() && known->second.size == f.record.size && known->second.modified == f.record.modified)
        {
            ++result.filesUnchanged;
        }
        else
        {
            toRead.push_back (&f);
            bytesToRead += f.record.size;
        }

        if (known != indexed.end())
            indexed.erase (known);
    }

    // What is left of the index was not found: gone, unless its folder
    // could not be listed.
    juce::StringArray unlisted;
    for (auto& [path, key] : result.unreadableFolders)
        unlisted.add (path);

    std::optional<SqliteDatabase::Transaction> batch (std::in_place, index.getDatabase());

    for (auto& [path, record] : indexed)
    {
        if (! liesIn (path, unlisted))
        {
            index.removeFile (path);
            ++result.filesRemoved;
        }
    }

    juce::int64 bytesRead = 0;
    auto batchStart = juce::Time::getMillisecondCounterHiRes();

    for (auto* f : toRead)
    {
        if (cancel)
        {
            result.cancelled = true;
            break;
        }

        progress (bytesToRead > 0 ? (double) bytesRead / (double) bytesToRead : 1.0, f->file.getFullPathName());
        readFile (*f, result);
        bytesRead += f->record.size;

        if (juce::Time::getMillisecondCounterHiRes() - batchStart >= batchMilliseconds)
        {
            batch->commit();
            batch.emplace (index.getDatabase());
            batchStart = juce::Time::getMillisecondCounterHiRes();
        }
    }

    batch->commit();

    progress (1.0, {});
    result.damagedFiles = index.getDamagedFiles();
    return result;
}

void LibraryScanner::listFolder (const juce::File& folder, std::vector<FoundFile>& found, Result& result)
{
    if (! folder.isDirectory())
    {
        result.unreadableFolders.emplace_back (folder.getFullPathName(), "Error_LibraryFolderNotFound");
        return;
    }

    if (! FileSystemCalls::canListFolder (folder))
    {
        result.unreadableFolders.emplace_back (folder.getFullPathName(), "Error_LibraryFolderNotReadable");
        return;
    }

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();

        if (entry.isDirectory())
        {
            // Links to folders could lead in circles.
            if (! file.isSymbolicLink())
                listFolder (file, found, result);
            continue;
        }

        const auto kind = reader.kindOf (file);
        if (kind != LibraryFileReader::FileKind::none)
            found.push_back ({ file, kind, { entry.getFileSize(), entry.getModificationTime().toMilliseconds(), {} } });
    }
}

void LibraryScanner::readFile (const FoundFile& found, Result& result)
{
    const auto path = found.file.getFullPathName();
    auto record = found.record;
    std::vector<LibraryItem> items;

    try
    {
        items = reader.read (found.file, found.kind);
    }
    catch (const Exception& e)
    {
        // A file that went away while it was listed or read is simply gone.
        if (! found.file.existsAsFile())
        {
            index.removeFile (path);
            ++result.filesRemoved;
            return;
        }

        record.problem = e.getMessageKey();
    }

    index.storeFile (path, record, items);
    ++result.filesRead;
}

bool LibraryScanner::liesIn (const juce::String& path, const juce::StringArray& folders)
{
    const juce::File file (path);
    return std::any_of (folders.begin(), folders.end(), [&] (const juce::String& folder) { return file.isAChildOf (juce::File (folder)); });
}
