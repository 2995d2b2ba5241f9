#pragma once

#include "compare/BankSource.h"
#include "data/Chunk.h"
#include "data/GlobalData.h"

#include <memory>

// Reads a bank memory backup (".plvr_all") bank by bank, as the file goes,
// so that only the bank being looked at is in memory. It reads what reading
// the whole file into an AllData would: banks the file lacks are default
// banks, missing global data is the default image, and the same damage is
// refused with the same message keys.
class BackupFileReader : public BankSource
{
public:
    explicit BackupFileReader (const juce::File& file);

    // Opens the file and reads its head; the message key of a failure
    // ("Error_FileFailedToOpen", "Error_FileUnsupportedChunk",
    // "Error_FileFailedToReadDataSetHeader"), else empty.
    juce::String open();

    // Banks in order from 0; each is reset before it is read.
    juce::String loadBank (int index, BankData& bank) override;
    juce::String loadGlobalData (GlobalData& global) override;

private:
    // Reads the head of the set chunk with the id at the stream's position.
    bool readSetHeader (const juce::String& chunkId, ChunkReader& header);

    // Goes on through the children of the backup chunk, reading the global
    // data on the way, until the bank set opens (when asked) or the
    // children end.
    void readChildren (bool stopAtBankSet);

    // Reads the next bank of the open bank set, or resets the bank when the
    // set holds no more.
    void readNextBank (BankData& bank);
    void closeBankSet();

    const juce::File file;
    std::unique_ptr<juce::FileInputStream> stream;
    ChunkReader allHeader, bankSetHeader;
    int childrenLeft = 0;
    int banksLeftInSet = 0;
    int banksRead = 0;
    bool bankSetOpen = false;
    bool bankSetSeen = false;
    bool globalSeen = false;
    GlobalData global;
};
