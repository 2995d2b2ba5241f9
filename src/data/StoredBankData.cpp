/*
 * Keeps a bank either in a temporary swap file or in memory behind one interface, and lets two
 * stored banks copy or swap their contents. Each kind keeps a BankDataInformation summary of
 * names, effect type and memory fit, and makes it anew whenever it loads or stores a bank. Between
 * two stores of the same kind, copying and swapping take shortcuts (copying the file, or swapping
 * files or owned banks). Otherwise they go through a BankData in memory, using loadInto and
 * storeFrom.
 */
#include "data/StoredBankData.h"

#include "app/Exception.h"
#include "app/FileReplacement.h"
#include "data/DataFile.h"
#include "resources/MessageBoxes.h"

// Copies the names and the memory fit when it is constructed; later changes to the bank do not
// reach it.
BankDataInformation::BankDataInformation (const BankData& bank)
    : bankName (bank.getName()),
      effectType (bank.getEffect().getType()),
      fits (bank.fitsInMemory())
{
    for (int i = 0; i < SampleSet::numSamples; ++i)
        sampleNames.add (bank.getSample (i).getName());

    for (int i = 0; i < SequenceSet::numPatterns; ++i)
        patternNames.add (bank.getPattern (i)->getName());
}

// Banks of different kinds meet through a bank in memory.
bool StoredBankData::copyFrom (StoredBankData& other)
{
    BankData contents;
    // Nothing is stored when the load fails.
    return other.loadInto (contents) && storeFrom (contents);
}

bool StoredBankData::swapWith (StoredBankData& other)
{
    BankData mine, theirs;

    // Both banks are loaded before either is written, so a failure up to this store changes
    // nothing.
    if (! loadInto (mine) || ! other.loadInto (theirs) || ! storeFrom (theirs))
        return false;

    if (other.storeFrom (mine))
        return true;

    storeFrom (mine);   // back to where both started
    return false;
}

FileBasedStoredBankData::FileBasedStoredBankData (std::shared_ptr<SwapFolder> swapFolder)
    : folder (std::move (swapFolder))
{
    // Without a folder the object stays unprepared, and isValid reports the error.
    if (folder == nullptr)
        return;

    // The folder is ours alone, so a leftover entry of this name can only
    // be a stale swap file; anything else there makes the name unusable.
    swapFile = folder->nextSwapFile();

    // If the stale file cannot be removed, prepared stays false.
    if (! SwapFolder::removeSwapFile (swapFile))
        return;

    BankData defaults;
    // The swap file starts out holding a default bank, so a later load finds a whole file.
    prepared = writeSwapFile (defaults);
    summarise (defaults);
}

FileBasedStoredBankData::~FileBasedStoredBankData()
{
    // Only a prepared object removes its file, so a name that held something else is left alone.
    if (prepared)
        SwapFolder::removeSwapFile (swapFile);
}

bool FileBasedStoredBankData::writeSwapFile (BankData& bank)
{
    try
    {
        return (bool) DataFile::write (bank, swapFile, FileReplacement::Durability::temporary);
    }
    catch (const Exception&)
    {
        return false;
    }
}

bool FileBasedStoredBankData::readSwapFile (BankData& bank) const
{
    juce::FileInputStream in (swapFile);

    if (! in.openedOk())
        return false;

    try
    {
        // Failures inside readFrom, whether returned as false or thrown as an Exception, both come
        // back as false.
        return bank.readFrom (in);
    }
    catch (const Exception&)
    {
        return false;
    }
}

bool FileBasedStoredBankData::loadInto (BankData& bank)
{
    BankData contents;

    if (! readSwapFile (contents))
        return false;

    // Reading into a separate bank first leaves the target untouched when the file cannot be read.
    bank.takeFrom (std::move (contents));
    summarise (bank);
    return true;
}

bool FileBasedStoredBankData::storeFrom (BankData& bank)
{
    if (! writeSwapFile (bank))
        return false;

    summarise (bank);
    return true;
}

bool FileBasedStoredBankData::writeTo (juce::OutputStream& stream)
{
    BankData contents;

    if (! readSwapFile (contents))
        return false;

    summarise (contents);
    return contents.writeTo (stream);
}

bool FileBasedStoredBankData::readFrom (juce::InputStream& stream)
{
    BankData contents;
    // Exceptions from reading the stream reach the caller; only a failed swap-file write is turned
    // into one here.
    contents.readFrom (stream);

    if (! writeSwapFile (contents))
        throw Exception ("Error_FileFailedToWriteTemporaryFile");

    summarise (contents);
    return true;
}

int FileBasedStoredBankData::getChunkSize() const
{
    // Measured from the swap file itself, so no bank is loaded to answer.
    return (int) swapFile.getSize();
}

void FileBasedStoredBankData::resetToDefaults()
{
    BankData defaults;
    storeFrom (defaults);
}

bool FileBasedStoredBankData::isValid() const
{
    // Every call on an unprepared object shows the error box again.
    if (! prepared)
        MessageBoxes::errorBox ("Error_FileFailedToPrepareTemporaryFile");

    return prepared;
}

bool FileBasedStoredBankData::copyFrom (StoredBankData& other)
{
    auto* source = dynamic_cast<FileBasedStoredBankData*> (&other);

    if (source == nullptr)
        return StoredBankData::copyFrom (other);

    // Copies the partner's file byte for byte into this object's swap file; the copy counts only
    // when the whole length went across.
    const bool copied = (bool) FileReplacement::write (swapFile, [source] (juce::OutputStream& out)
    {
        juce::FileInputStream in (source->swapFile);
        return in.openedOk() && out.writeFromInputStream (in, -1) == in.getTotalLength();
    }, FileReplacement::Durability::temporary);

    if (copied)
        information = source->information;

    return copied;
}

bool FileBasedStoredBankData::swapWith (StoredBankData& other)
{
    auto* partner = dynamic_cast<FileBasedStoredBankData*> (&other);

    if (partner == nullptr)
        return StoredBankData::swapWith (other);

    // Swapping the files moves no data; each object now removes the other's former file when it is
    // destroyed.
    std::swap (folder, partner->folder);
    std::swap (swapFile, partner->swapFile);
    std::swap (prepared, partner->prepared);
    std::swap (information, partner->information);
    return true;
}

// The summary changes with the bank only: every change below makes it anew.
MemoryBasedStoredBankData::MemoryBasedStoredBankData()
    : bank (std::make_unique<BankData>())
{
    // Summarised once: sets of banks, made for every file read, start with it.
    static const BankDataInformation defaults { BankData() };
    information = defaults;
}

bool MemoryBasedStoredBankData::loadInto (BankData& target)
{
    target.copyFrom (*bank);
    return true;
}

bool MemoryBasedStoredBankData::storeFrom (BankData& source)
{
    bank->copyFrom (source);
    summarise (*bank);
    return true;
}

bool MemoryBasedStoredBankData::writeTo (juce::OutputStream& stream)
{
    return bank->writeTo (stream);
}

bool MemoryBasedStoredBankData::readFrom (juce::InputStream& stream)
{
    auto contents = std::make_unique<BankData>();
    contents->readFrom (stream);
    // The new bank replaces the old one only after reading returns, so a throw leaves the old bank
    // in place.
    bank = std::move (contents);
    summarise (*bank);
    return true;
}

int MemoryBasedStoredBankData::getChunkSize() const
{
    return bank->getChunkSize();
}

void MemoryBasedStoredBankData::resetToDefaults()
{
    bank->resetToDefaults();
    summarise (*bank);
}

bool MemoryBasedStoredBankData::copyFrom (StoredBankData& other)
{
    auto* source = dynamic_cast<MemoryBasedStoredBankData*> (&other);

    if (source == nullptr)
        return StoredBankData::copyFrom (other);

    bank->copyFrom (*source->bank);
    information = source->information;
    return true;
}

bool MemoryBasedStoredBankData::swapWith (StoredBankData& other)
{
    auto* partner = dynamic_cast<MemoryBasedStoredBankData*> (&other);

    if (partner == nullptr)
        return StoredBankData::swapWith (other);

    // Exchanges the owned banks' pointers, so no bank data is copied.
    std::swap (bank, partner->bank);
    std::swap (information, partner->information);
    return true;
}
