/*
 * Keeps one on/off notice per slot, each with a count of switch-offs, behind one mutex. The public
 * calls map a sample index or the pattern-set slot onto the private store, read, switch-on and
 * undo helpers, and each change broadcasts one message after the lock is released. An edit records
 * the notice's state and count so that its undo can tell whether a switch-off happened in between.
 */
#include "app/TransmitNoticeManager.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"

void TransmitNoticeManager::setSampleNotice (int sampleIndex, bool on)
{
    if (isSampleIndex (sampleIndex))
        store ((size_t) sampleIndex, on);
}

void TransmitNoticeManager::setPatternSetNotice (bool on)
{
    store (patternSetSlot, on);
}

void TransmitNoticeManager::clearAll()
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        // Each notice counts a switch-off here, also one already off, so any edit mark taken
        // before the clear sees its count differ.
        for (auto& notice : notices)
            switchNotice (notice, false);
    }

    announceChange();
}

bool TransmitNoticeManager::getSampleNotice (int sampleIndex) const
{
    return isSampleIndex (sampleIndex) && read ((size_t) sampleIndex);
}

bool TransmitNoticeManager::getPatternSetNotice() const
{
    return read (patternSetSlot);
}

TransmitNoticeManager::EditMark TransmitNoticeManager::switchSampleNoticeOnForEdit (int sampleIndex)
{
    return isSampleIndex (sampleIndex) ? switchOnForEdit ((size_t) sampleIndex) : EditMark();
}

void TransmitNoticeManager::undoSampleNoticeEdit (int sampleIndex, EditMark mark)
{
    if (isSampleIndex (sampleIndex))
        undoEdit ((size_t) sampleIndex, mark);
}

TransmitNoticeManager::EditMark TransmitNoticeManager::switchPatternSetNoticeOnForEdit()
{
    return switchOnForEdit (patternSetSlot);
}

void TransmitNoticeManager::undoPatternSetNoticeEdit (EditMark mark)
{
    undoEdit (patternSetSlot, mark);
}

// Every switch-off counts, also of a notice that was off: the device may
// just have received the item again.
void TransmitNoticeManager::switchNotice (Notice& notice, bool on)
{
    notice.on = on;

    if (! on)
        ++notice.switchOffs;
}

void TransmitNoticeManager::store (size_t slot, bool on)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        switchNotice (notices[slot], on);
    }

    announceChange();
}

bool TransmitNoticeManager::read (size_t slot) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return notices[slot].on;
}

TransmitNoticeManager::EditMark TransmitNoticeManager::switchOnForEdit (size_t slot)
{
    EditMark mark;
    {
        const std::lock_guard<std::mutex> guard (lock);
        mark = { notices[slot].on, notices[slot].switchOffs };
        // Set directly rather than through switchNotice, so the count stays as the mark recorded
        // it.
        notices[slot].on = true;
    }

    announceChange();
    return mark;
}

void TransmitNoticeManager::undoEdit (size_t slot, EditMark mark)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        auto& notice = notices[slot];
        // Example: the mark is {off, 3}. If the count is now 4, the notice went off in between and
        // is switched on. If it is still 3, the notice goes back off, and that switch-off itself
        // raises the count to 4.
        const bool receivedSinceEdit = notice.switchOffs != mark.switchOffs;
        switchNotice (notice, receivedSinceEdit || mark.wasOn);
    }

    announceChange();
}

void TransmitNoticeManager::announceChange()
{
    // Posted even when nothing changed: listeners simply refresh.
    MessageEngine::broadcast (MessageIds::transmitNoticesChanged);
}
