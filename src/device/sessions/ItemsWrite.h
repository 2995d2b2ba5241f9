#pragma once

#include "device/sessions/CompositeSession.h"

#include <vector>

class BankData;

// Writes chosen items of a bank to the device's current bank one after the
// other, without the bank dump mode: samples (audio and parameters),
// patterns, the effect and the bank parameters. The bank must stay
// unchanged while the session runs.
class ItemsWrite : public CompositeSession
{
public:
    struct Items
    {
        std::vector<int> samples;    // keys 0 to 35
        std::vector<int> patterns;   // 0 to 15
        bool effect = false;
        bool bankParameters = false;

        int count() const { return (int) (samples.size() + patterns.size()) + (effect ? 1 : 0) + (bankParameters ? 1 : 0); }
    };

    ItemsWrite (const BankData& bank, const Items& items);

    const Items& getItems() const noexcept { return items; }

protected:
    bool execute() override;

private:
    void writeAll();

    const BankData& bank;
    const Items items;
};
