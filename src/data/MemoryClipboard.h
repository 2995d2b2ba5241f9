#pragma once

#include "data/Clipboard.h"

#include <map>
#include <mutex>

// A clipboard that the process keeps itself, for as long as the object
// lives. Any thread.
class MemoryClipboard : public Clipboard
{
public:
    bool put (const juce::String& format, const void* bytes, size_t size) override;
    bool get (const juce::String& format, juce::MemoryBlock& bytes) const override;
    bool holds (const juce::String& format) const override;

private:
    mutable std::mutex lock;
    std::map<juce::String, juce::MemoryBlock> formats;
};
