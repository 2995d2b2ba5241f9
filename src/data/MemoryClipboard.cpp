/*
 * Keeps at most one format's bytes in a map under one mutex: put replaces what was held, get
 * copies the block out, and holds only tests for the format.
 */
#include "data/MemoryClipboard.h"

#include <new>

bool MemoryClipboard::put (const juce::String& format, const void* bytes, size_t size)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Cleared first, so any put drops the previous format, and a failed copy leaves the clipboard
    // empty.
    formats.clear();

    try
    {
        formats[format] = juce::MemoryBlock (bytes, size);
    }
    catch (const std::bad_alloc&)
    {
        // A whole bank's sample memory may not find room for a copy.
        formats.clear();
        return false;
    }

    return true;
}

bool MemoryClipboard::get (const juce::String& format, juce::MemoryBlock& bytes) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = formats.find (format);

    if (found == formats.end())
        return false;

    bytes = found->second;
    return true;
}

bool MemoryClipboard::holds (const juce::String& format) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return formats.count (format) != 0;
}
