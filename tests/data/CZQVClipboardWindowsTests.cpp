#include "app/SingletonReference.h"
#include "data/CZQVClipboard.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

// The private formats live on the system's clipboard under their names, so
// that any program (another editor) finds them there, and a put replaces
// what was there before.
TEST (CZQVClipboardWindows, PrivateFormatsAreTheSystemsOwnByName)
{
    SingletonReference<CZQVClipboard> reference;
    CZQVClipboard& clipboard = *reference.get();
    const uint8_t pattern[] = { 'S', 'E', 'Q', 'P', 0, 1, 2, 3 };
    ASSERT_TRUE (clipboard.put ("X3872ClipboardSequenceData", pattern, sizeof (pattern)));

    const auto number = RegisterClipboardFormatW (L"X3872ClipboardSequenceData");
    ASSERT_TRUE (OpenClipboard (nullptr));
    EXPECT_TRUE (IsClipboardFormatAvailable (number));
    const auto block = GetClipboardData (number);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (GlobalSize (block), sizeof (pattern));
    EXPECT_EQ (std::memcmp (GlobalLock (block), pattern, sizeof (pattern)), 0);
    GlobalUnlock (block);
    CloseClipboard();

    juce::MemoryBlock read;
    ASSERT_TRUE (clipboard.get ("X3872ClipboardSequenceData", read));
    EXPECT_EQ (read, juce::MemoryBlock (pattern, sizeof (pattern)));

    const uint8_t sample[] = { '3', '8', '7', '2' };
    ASSERT_TRUE (clipboard.put ("X3872ClipboardSampleData", sample, sizeof (sample)));
    EXPECT_TRUE (clipboard.holds ("X3872ClipboardSampleData"));
    EXPECT_FALSE (clipboard.holds ("X3872ClipboardSequenceData"));
    EXPECT_FALSE (clipboard.get ("X3872ClipboardSequenceData", read));
}
