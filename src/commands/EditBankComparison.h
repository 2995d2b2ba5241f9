#pragma once

#include "commands/ComparisonModel.h"
#include "compare/DataComparer.h"
#include "data/BankData.h"

#include <functional>
#include <memory>

class CommandContext;
class UsbSession;

// The edited bank (side A) compared with another bank (side B): the
// device's current bank as received, or a bank file. The comparison follows
// the edited bank as it changes. Chosen items of B come into the edited
// bank in one undo step; with the device, chosen items of the edited bank
// can also be transmitted, after which B holds them too.
class EditBankComparison : public ComparisonModel
{
public:
    enum class Other { device, file };

    // Starts a session behind the session window, titled with the text of
    // the key; false when it did not start.
    using SessionRunner = std::function<bool (std::unique_ptr<UsbSession> session, const juce::String& titleKey)>;

    // The other bank is copied. otherName names it (a file's name).
    EditBankComparison (CommandContext& context, const BankData& otherBank, Other kind, const juce::String& otherName,
                        SessionRunner runSession);

    juce::String getDescription() const override;
    const Comparison& getComparison() const override { return comparison; }
    void refresh() override;

    bool canTransmit() const override { return kind == Other::device; }
    void transmit (const std::vector<ItemPlace>& items) override;

    bool canReceive() const override { return true; }
    juce::String getReceiveTextKey() const override;
    void receive (const std::vector<ItemPlace>& items) override;

    const BankData& getOtherBank() const { return *other; }

private:
    void takeTransmitted (const std::vector<ItemPlace>& items);

    CommandContext& context;
    const std::unique_ptr<BankData> other;
    const Other kind;
    const juce::String otherName;
    const SessionRunner runSession;
    Comparison comparison;
};
