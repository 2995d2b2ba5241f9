/*
 * Builds the status lines of bank and pattern-set transfers by placing a bank, sample or pattern
 * label between the texts of a pre and a post key.
 */
#include "device/sessions/TransferStatus.h"

#include "data/SampleData.h"
#include "data/SampleKeys.h"
#include "resources/CZQVResource.h"

namespace TransferStatus
{
juce::String bankLabel (int bankIndex)
{
    // One letter per bank: index 2 gives "C".
    return juce::String ("ABCDEFGH").substring (bankIndex, bankIndex + 1);
}

juce::String sampleLabel (int sampleIndex)
{
    return SampleKeys::keyName (sampleIndex);
}

juce::String patternLabel (int patternIndex)
{
    return juce::String (patternIndex + 1);
}

juce::String line (const Keys& keys, const juce::String& label)
{
    return CZQVResource::text (keys.pre) + label + CZQVResource::text (keys.post);
}
}
