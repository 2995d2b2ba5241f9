#pragma once

#include "data/EffectData.h"
#include "device/sessions/ItemSession.h"

// Receives the device's effect into a fresh effect, which goes to the
// received-data sink for the edited bank.
class EffectReceive : public ItemSession
{
public:
    // The effect as received, for a caller without a received-data sink.
    const EffectData& getReceivedEffect() const noexcept { return received; }

    // Keeps the effect for the caller only, also where the program's undo
    // manager would put it into the edited bank: a read for a comparison.
    void keepForCaller() noexcept { appliesToEditBank = false; }

protected:
    void transfer (UsbAccess& access) override;

private:
    EffectData received;
    bool appliesToEditBank = true;
};

// Writes a bank's effect to the device's current bank.
class EffectWrite : public ItemSession
{
public:
    // The effect must stay unchanged while the session runs.
    explicit EffectWrite (const EffectData& effect);

protected:
    void transfer (UsbAccess& access) override;

private:
    const EffectData& effect;
};
