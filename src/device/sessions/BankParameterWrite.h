#pragma once

#include "device/sessions/ItemSession.h"

class BankData;

// Sends a bank's name, tempo and audio-in-thru-FX switch to the device's
// current bank as single parameter changes, the messages an edit of them on
// the bank strip sends. The device does not answer them.
class BankParameterWrite : public ItemSession
{
public:
    // The bank must stay unchanged while the session runs.
    explicit BankParameterWrite (const BankData& bank);

protected:
    void transfer (UsbAccess& access) override;

private:
    const BankData& bank;
};
