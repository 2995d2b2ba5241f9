#pragma once

#include "app/CZQVSingleton.h"
#include "data/Clipboard.h"
#include "data/MemoryClipboard.h"

#include <map>
#include <mutex>

// The program's clipboard for its private formats (samples and patterns).
// On Windows it is the system's clipboard, each format registered there by
// its name, so that another running editor pastes what this one copied; on
// other systems the program keeps it itself for the whole process. Any
// thread.
class CZQVClipboard : public Clipboard,
                      public CZQVSingleton<CZQVClipboard>
{
public:
    bool put (const juce::String& format, const void* bytes, size_t size) override;
    bool get (const juce::String& format, juce::MemoryBlock& bytes) const override;
    bool holds (const juce::String& format) const override;

private:
   #ifdef _WIN32
    // The system's number of each format, registered on first use.
    unsigned int formatNumber (const juce::String& format) const;
    mutable std::mutex lock;
    mutable std::map<juce::String, unsigned int> formatNumbers;
   #else
    MemoryClipboard own;
   #endif
};
