/*
 * Sends the bank's first eight name characters (padded with spaces), its tempo and its
 * audio-in-thru-FX switch as separate parameter changes, in that order. It sends no request and
 * reads no reply.
 */
#include "device/sessions/BankParameterWrite.h"

#include "app/Exception.h"
#include "data/BankData.h"
#include "device/protocol/DeviceMessages.h"

namespace
{
// The bank parameters of the device's parameter changes: the name's eight
// characters, then the tempo and the switch.
constexpr int bankGroup = 0;
constexpr int nameLength = 8;
constexpr int tempoParameter = 16;
constexpr int audioInThruFxParameter = 18;
}

BankParameterWrite::BankParameterWrite (const BankData& bankToSend)
    : bank (bankToSend)
{
}

void BankParameterWrite::transfer (UsbAccess& access)
{
    // A shorter name is padded with spaces to eight characters; only the first eight characters
    // are sent.
    const auto name = bank.getName().paddedRight (' ', nameLength);
    std::vector<SysExCommand> changes;

    for (int i = 0; i < nameLength; ++i)
        changes.push_back (DeviceMessages::parameterChange (bankGroup, i, (int) name[i], deviceChannel()));

    changes.push_back (DeviceMessages::parameterChange (bankGroup, tempoParameter, bank.getTempo(), deviceChannel()));
    changes.push_back (DeviceMessages::parameterChange (bankGroup, audioInThruFxParameter, bank.getAudioInThruFx() ? 1 : 0,
                                                       deviceChannel()));

    // Stops at the first failed send by throwing, so the changes before it have already reached
    // the device.
    for (auto& change : changes)
        if (! access.send (change, 0, nullptr))
            throw Exception ("Error_UsbFailedToSendBankData");

    setProgress (1.0);
    settle (access);
}
