/*
 * Writes a chosen set of bank items by running one inner write session per item, in the order bank
 * parameters, samples, patterns, effect. Each inner session gets an equal share of the progress. A
 * failure thrown from any inner run ends the whole write with its error key.
 */
#include "device/sessions/ItemsWrite.h"

#include "app/Exception.h"
#include "data/BankData.h"
#include "device/sessions/BankParameterWrite.h"
#include "device/sessions/EffectTransfers.h"
#include "device/sessions/SampleTransfers.h"
#include "device/sessions/SequenceTransfers.h"
#include "device/sessions/TransferStatus.h"

ItemsWrite::ItemsWrite (const BankData& bankToSend, const Items& itemsToSend)
    : bank (bankToSend),
      items (itemsToSend)
{
}

bool ItemsWrite::execute()
{
    try
    {
        setProgress (0.0);
        writeAll();

        // A stopped transfer counts as a success.
        if (! isStopping())
            complete();

        return true;
    }
    catch (const Exception& e)
    {
        setErrorKey (e.getMessageKey());
        return false;
    }
}

void ItemsWrite::writeAll()
{
    // Each item gets an equal slice: with 4 items span is 0.25 and the third runs from 0.5 to
    // 0.75. jmax keeps an empty selection from dividing by zero.
    const double span = 1.0 / juce::jmax (1, items.count());
    int done = 0;

    const auto run = [&] (UsbSession& item, const juce::String& status)
    {
        // After a stop the remaining items are skipped and not counted.
        if (isStopping())
            return;

        setStatus (status);
        runInner (item, done++ * span, span);
    };

    if (items.bankParameters)
    {
        BankParameterWrite parameters (bank);
        run (parameters, {});
    }

    for (int key : items.samples)
    {
        SampleWrite sample (bank.getSample (key), key);
        run (sample, TransferStatus::line ({ "Communication_Status_BankWrite_Sample_Pre", "Communication_Status_BankWrite_Sample_Post" },
                                           TransferStatus::sampleLabel (key)));
    }

    for (int index : items.patterns)
    {
        SequenceWrite pattern (*bank.getPattern (index), index);
        run (pattern, TransferStatus::line ({ "Communication_Status_BankWrite_Sequence_Pre", "Communication_Status_BankWrite_Sequence_Post" },
                                            TransferStatus::patternLabel (index)));
    }

    if (items.effect)
    {
        EffectWrite effect (bank.getEffect());
        run (effect, {});
    }
}
