/*
 * Writes a bank by building the device's bank image from BankData and sending it, which puts the
 * device into dump mode. Every sample and pattern then goes out as an inner write session. The
 * base class runs these steps in order and leaves dump mode with the longer write timeout. The
 * BankData is held by reference and is read throughout the run.
 */
#include "device/sessions/BankWrite.h"

#include "app/Exception.h"
#include "data/BankData.h"
#include "device/protocol/BankImage.h"
#include "device/protocol/DeviceMessages.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/SequenceTransfers.h"

namespace
{
using Id = SysExCommand::MessageId;

const BankTransferSession::Texts writeTexts {
    { "Communication_Status_BankWrite_Sample_Pre", "Communication_Status_BankWrite_Sample_Post" },
    { "Communication_Status_BankWrite_Sequence_Pre", "Communication_Status_BankWrite_Sequence_Post" },
    "Communication_Status_BankWrite_LeaveDumpMode"
};

// Fills in the bank parameter block, each sample's parameters, each pattern's length taken from
// its bytes, and the whole effect image.
BankImage imageOf (const BankData& bank)
{
    BankImage image;
    bank.buildParameterBlock (image.bankParameters.data());

    for (int i = 0; i < BankImage::numSamples; ++i)
        image.setSampleParameters (i, bank.getSample (i));

    for (int k = 0; k < BankImage::numPatterns; ++k)
    {
        const auto* pattern = bank.getPattern (k);
        image.setPatternLength (k, pattern->getBytes(), (size_t) pattern->getSize());
    }

    const auto& effect = bank.getEffect().getImage();
    std::copy (effect.begin(), effect.end(), image.effect.begin());
    return image;
}
}

BankWrite::BankWrite (const BankData& bankToWrite, int bankNumber)
    : BankTransferSession (bankNumber, writeTexts, leaveWriteDumpTimeoutMs),
      bank (bankToWrite)
{
}

void BankWrite::checkBeforeStart()
{
    // Fails before any message goes out, so a bank too large for the device's memory never enters
    // dump mode.
    if (! bank.fitsInMemory())
        throw Exception ("Error_UsbFailedIllegalBankDataSize");
}

void BankWrite::exchangeBankImage (UsbAccess& access)
{
    const auto reply = exchange (access, DeviceMessages::bankImage (getBankNumber(), imageOf (bank), getChannel()),
                                 { Id::writeAccepted, Id::requestFailed, Id::deviceNotReady },
                                 "Error_UsbFailedToSendBankData");

    // Only writeAccepted lets the dump go on. deviceNotReady gets its own key, and requestFailed
    // gets the generic reply error.
    if (reply->messageId == Id::deviceNotReady)
        throw Exception ("Error_UsbNotReadyToSendBankData");

    if (reply->messageId != Id::writeAccepted)
        throw Exception ("Error_UsbFailedToReceiveBankDataReply");
}

void BankWrite::transferSample (int index, double progressStart, double progressSpan)
{
    // The notices of the edited bank go off together once the whole bank
    // went, and only when it was the edited bank that went.
    SampleWrite item (bank.getSample (index), index, SampleWrite::everything);
    item.leaveTransmitNoticeAlone();
    runInner (item, progressStart, progressSpan);
}

void BankWrite::transferPattern (int index, double progressStart, double progressSpan)
{
    // Each pattern is written by its own inner session at the position it has in the bank.
    SequenceWrite item (*bank.getPattern (index), index);
    runInner (item, progressStart, progressSpan);
}
