/*
 * Serves banks and global data from an AllData held in memory, and turns a failed bank load into a
 * message key.
 */
#include "compare/BankSource.h"

#include "data/AllData.h"

juce::String AllDataBankSource::loadBank (int index, BankData& bank)
{
    return all.getBankSet().loadInto (index, bank) ? juce::String() : juce::String ("Error_FileFailedToReadTemporaryFile");
}

juce::String AllDataBankSource::loadGlobalData (GlobalData& global)
{
    global.copyFrom (all.getGlobalData());
    return {};
}
