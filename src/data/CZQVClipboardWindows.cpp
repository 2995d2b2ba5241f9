/*
 * Puts the private formats on the Windows clipboard. Each name is registered once and cached, and
 * every call opens the clipboard only for its own span through OpenedClipboard, which closes it on
 * every return path.
 */
#include "data/CZQVClipboard.h"

#include <windows.h>

#include <cstring>

namespace
{
// The clipboard is open between construction and destruction, when it
// could be opened at all.
struct OpenedClipboard
{
    OpenedClipboard() : opened (OpenClipboard (nullptr) != 0) {}
    ~OpenedClipboard()
    {
        if (opened)
            CloseClipboard();
    }

    const bool opened;
};
}

unsigned int CZQVClipboard::formatNumber (const juce::String& format) const
{
    // An empty name is the system's Unicode text.
    if (format.isEmpty())
        return CF_UNICODETEXT;

    const std::lock_guard<std::mutex> guard (lock);
    // A new map entry starts at 0, meaning unregistered; a failed registration stays 0 and is
    // tried again on the next call, while put, get and holds return false for it.
    auto& number = formatNumbers[format];

    if (number == 0)
        number = RegisterClipboardFormatW (format.toWideCharPointer());

    return number;
}

bool CZQVClipboard::put (const juce::String& format, const void* bytes, size_t size)
{
    const auto number = formatNumber (format);
    OpenedClipboard clipboard;

    // Emptying discards every format already on the clipboard, so only this one is left.
    if (number == 0 || ! clipboard.opened || ! EmptyClipboard())
        return false;

    auto block = GlobalAlloc (GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);

    if (block == nullptr)
        return false;

    if (auto* data = GlobalLock (block))
    {
        std::memcpy (data, bytes, size);
        GlobalUnlock (block);

        // Once set, the block is the system's.
        if (SetClipboardData (number, block) != nullptr)
            return true;
    }

    // Reached when locking or setting failed, so the block is still this process's to free.
    GlobalFree (block);
    return false;
}

bool CZQVClipboard::get (const juce::String& format, juce::MemoryBlock& bytes) const
{
    const auto number = formatNumber (format);
    OpenedClipboard clipboard;

    if (number == 0 || ! clipboard.opened)
        return false;

    const auto block = GetClipboardData (number);
    const auto* data = block != nullptr ? GlobalLock (block) : nullptr;

    if (data == nullptr)
        return false;

    // GlobalSize is the block's size, which can be larger than the size that was put.
    bytes.replaceAll (data, GlobalSize (block));
    GlobalUnlock (block);
    return true;
}

bool CZQVClipboard::holds (const juce::String& format) const
{
    const auto number = formatNumber (format);
    OpenedClipboard clipboard;
    return number != 0 && clipboard.opened && IsClipboardFormatAvailable (number) != 0;
}
