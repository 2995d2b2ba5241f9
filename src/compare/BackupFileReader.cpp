/*
 * Reads a backup as a stream of chunks, one step per request. open checks the outer chunk and
 * reads its header. loadBank walks the children up to the bank set and then reads one bank per
 * call. loadGlobalData finishes the walk and jumps past the backup chunk. The counters and the
 * seen/open flags carry the position between calls, so open must come first, banks must be asked
 * for from 0 upward, and global data must come last; errors deep in the walk arrive as Exception
 * and leave as message keys.
 */
#include "compare/BackupFileReader.h"

#include "app/Exception.h"
#include "data/AllData.h"

BackupFileReader::BackupFileReader (const juce::File& backupFile)
    : file (backupFile)
{
}

juce::String BackupFileReader::open()
{
    // The stream exists only after this call, which is why loadBank asserts it is set.
    stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return "Error_FileFailedToOpen";

    if (! Chunk::peekId (*stream, AllData::chunkId))
        return "Error_FileUnsupportedChunk";

    if (! readSetHeader (AllData::chunkId, allHeader))
        return "Error_FileFailedToReadDataSetHeader";

    // Counts down as readChildren consumes children; at zero the walk stops.
    childrenLeft = allHeader.childCount;
    return {};
}

bool BackupFileReader::readSetHeader (const juce::String& chunkId, ChunkReader& header)
{
    // A set that claims more bytes than the file holds is a file cut short.
    return Chunk::holdsWholeHeader (*stream) && header.readFrom (*stream, chunkId)
        && Chunk::endsWithinStream (header, *stream);
}

juce::String BackupFileReader::loadBank (int index, BankData& bank)
{
    jassert (stream != nullptr && index == banksRead);
    juce::ignoreUnused (index);

    try
    {
        // The first call walks up to the bank set, reading any global data that comes before it.
        if (! bankSetSeen)
            readChildren (true);

        readNextBank (bank);
        ++banksRead;

        // After the last bank the stream skips to the set's end, so global data placed after the
        // set is next.
        if (banksRead == BankSet::numBanks && bankSetOpen)
            closeBankSet();
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }

    return {};
}

juce::String BackupFileReader::loadGlobalData (GlobalData& target)
{
    try
    {
        if (bankSetOpen)
            closeBankSet();

        // Reads the children left after the bank set. If no global data is found, global stays
        // default-constructed and that is what gets copied out.
        readChildren (false);
        // Skips anything left unread, so the stream ends past the whole backup chunk.
        stream->setPosition (allHeader.chunkEnd());
    }
    catch (const Exception& e)
    {
        return e.getMessageKey();
    }

    target.copyFrom (global);
    return {};
}

// As a set reads its children: each takes the next chunk of its kind once;
// a chunk of no kind expected ends the reading of the set.
void BackupFileReader::readChildren (bool stopAtBankSet)
{
    while (childrenLeft > 0)
    {
        if (! globalSeen && Chunk::peekId (*stream, GlobalData::chunkId))
        {
            global.readFrom (*stream);
            globalSeen = true;
            --childrenLeft;
            continue;
        }

        if (! bankSetSeen && Chunk::peekId (*stream, BankSet::chunkId))
        {
            if (! readSetHeader (BankSet::chunkId, bankSetHeader))
                throw Exception ("Error_FileFailedToReadDataSetHeader");

            bankSetSeen = bankSetOpen = true;
            banksLeftInSet = bankSetHeader.childCount;
            --childrenLeft;

            if (stopAtBankSet)
                return;

            closeBankSet();
            continue;
        }

        // Zeroing the count also keeps later calls from looking any further.
        childrenLeft = 0;
    }

    // Set even when no bank set was found, so loadBank never walks again and every bank comes out
    // as a default bank.
    bankSetSeen = true;
}

void BackupFileReader::readNextBank (BankData& bank)
{
    bank.resetToDefaults();

    // A missing set, a used-up count or a chunk of another kind leaves the bank reset. Closing the
    // set here turns every later bank into a default too.
    if (! bankSetOpen || banksLeftInSet <= 0 || ! Chunk::peekId (*stream, BankData::chunkId))
    {
        if (bankSetOpen)
            closeBankSet();
        return;
    }

    bank.readFrom (*stream);
    --banksLeftInSet;
}

void BackupFileReader::closeBankSet()
{
    stream->setPosition (bankSetHeader.chunkEnd());
    bankSetOpen = false;
}
