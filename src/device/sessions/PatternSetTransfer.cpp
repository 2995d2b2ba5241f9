/*
 * Moves the 16 patterns of a bank one at a time. execute loops over them, each through an inner
 * SequenceReceive or SequenceWrite run by the subclass's transferPattern, and completes unless
 * stopped. The receive side fills a set of its own. The write side reads a set it was given and
 * first checks that it fits the device's pattern memory.
 */
#include "device/sessions/PatternSetTransfer.h"

#include "app/Exception.h"
#include "data/BankData.h"
#include "device/sessions/SequenceTransfers.h"

PatternSetTransfer::PatternSetTransfer (const TransferStatus::Keys& keys)
    : statusKeys (keys)
{
}

bool PatternSetTransfer::execute()
{
    try
    {
        checkBeforeStart();
        setProgress (0.0);

        // Each pattern gets a sixteenth of the progress: pattern 4 runs from 0.25 to 0.3125.
        for (int k = 0; k < numPatterns && ! isStopping(); ++k)
        {
            patternIndex = k;
            setStatus (TransferStatus::line (statusKeys, TransferStatus::patternLabel (k)));
            transferPattern (k, (double) k / numPatterns, 1.0 / numPatterns);
            // Moved past the pattern only when it went through without throwing, so after all 16
            // it reads 16.
            patternIndex = k + 1;
        }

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

//==============================================================================
SequenceSetReceive::SequenceSetReceive()
    : PatternSetTransfer ({ "Communication_Status_SequenceSetReceive_Pre", "Communication_Status_SequenceSetReceive_Post" }),
      received (std::make_unique<SequenceSet>())
{
}

SequenceSetReceive::~SequenceSetReceive() = default;

void SequenceSetReceive::transferPattern (int index, double progressStart, double progressSpan)
{
    // The inner session writes straight into the set's own pattern.
    SequenceReceive item (*received->getPattern (index), index);
    runInner (item, progressStart, progressSpan);
}

//==============================================================================
SequenceSetWrite::SequenceSetWrite (const SequenceSet& patternsToWrite)
    : PatternSetTransfer ({ "Communication_Status_SequenceSetWrite_Pre", "Communication_Status_SequenceSetWrite_Post" }),
      patterns (patternsToWrite)
{
}

void SequenceSetWrite::checkBeforeStart()
{
    if (patterns.getMemoryUsed() > BankMemory::patternMemorySize)
        throw Exception ("Error_UsbFailedIllegalSeqDataSize");
}

void SequenceSetWrite::transferPattern (int index, double progressStart, double progressSpan)
{
    SequenceWrite item (*patterns.getPattern (index), index);
    runInner (item, progressStart, progressSpan);
}
