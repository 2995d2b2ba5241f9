#pragma once

#include <juce_core/juce_core.h>

class AllData;
class BankData;
class GlobalData;

// The eight banks and the global data of a whole device memory, handed out
// one bank at a time so that a comparison holds two banks, not sixteen.
// Banks are asked for in the order A to H, then the global data.
class BankSource
{
public:
    virtual ~BankSource() = default;

    // Fills the bank (0 to 7); the message key of a failure, else empty.
    virtual juce::String loadBank (int index, BankData& bank) = 0;
    virtual juce::String loadGlobalData (GlobalData& global) = 0;
};

// The banks of a bank memory held by the program.
class AllDataBankSource : public BankSource
{
public:
    explicit AllDataBankSource (const AllData& allData) : all (allData) {}

    juce::String loadBank (int index, BankData& bank) override;
    juce::String loadGlobalData (GlobalData& global) override;

private:
    const AllData& all;
};
