/*
 * Forwards each call unchanged to the in-process memory clipboard, so copied items last only as
 * long as this process.
 */
#include "data/CZQVClipboard.h"

bool CZQVClipboard::put (const juce::String& format, const void* bytes, size_t size)
{
    return own.put (format, bytes, size);
}

bool CZQVClipboard::get (const juce::String& format, juce::MemoryBlock& bytes) const
{
    return own.get (format, bytes);
}

bool CZQVClipboard::holds (const juce::String& format) const
{
    return own.holds (format);
}
