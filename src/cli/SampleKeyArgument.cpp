/*
 * Turns a key argument into a sample index. One or two plain digits are the index itself when
 * below SampleKeys::numKeys and give -1 otherwise. Any other text goes to SampleKeys::slotOfKey.
 */
#include "cli/SampleKeyArgument.h"

#include "data/SampleKeys.h"

namespace SampleKeyArgument
{
int parse (const juce::String& text)
{
    // A three-digit number such as "005" is not taken as an index but passed on as a key name.
    if (text.containsOnly ("0123456789") && text.isNotEmpty() && text.length() <= 2)
        return text.getIntValue() < SampleKeys::numKeys ? text.getIntValue() : -1;

    return SampleKeys::slotOfKey (text);
}

juce::String keyName (int index)
{
    return SampleKeys::keyName (index);
}
}
