#pragma once

#include <array>
#include <cstdint>
#include <mutex>

// Which parts of the edited bank hold changes that the device has not
// received yet: one notice per sample slot and one for the pattern set.
// Every store announces itself with message 18, so that the sample and
// pattern selectors can make their TRANSMIT buttons blink. Notices may be
// set from a session thread and read on the message thread.
class TransmitNoticeManager
{
public:
    static constexpr int numSamples = 36;

    // A notice as an edit found it when it switched the notice on, kept by
    // the edit for its undo. The count of switch-offs tells the undo whether
    // the device has received the item since.
    struct EditMark
    {
        bool wasOn = false;
        uint32_t switchOffs = 0;
    };

    TransmitNoticeManager() = default;
    virtual ~TransmitNoticeManager() = default;

    // Indices outside 0 to 35 are ignored and post nothing.
    void setSampleNotice (int sampleIndex, bool on);
    void setPatternSetNotice (bool on);

    // Switches every notice off and posts one message.
    void clearAll();

    // Off for indices outside 0 to 35.
    bool getSampleNotice (int sampleIndex) const;
    bool getPatternSetNotice() const;

    // An edit switches the notice on and keeps the mark. Its undo puts the
    // notice back as the edit found it, unless the notice went off in
    // between: then the device holds the edited item, which the undo takes
    // away from the editor, so the notice stays on.
    EditMark switchSampleNoticeOnForEdit (int sampleIndex);
    void undoSampleNoticeEdit (int sampleIndex, EditMark mark);
    EditMark switchPatternSetNoticeOnForEdit();
    void undoPatternSetNoticeEdit (EditMark mark);

private:
    struct Notice
    {
        bool on = false;
        uint32_t switchOffs = 0;
    };

    // Slots 0 to 35 are the samples, the last one the pattern set.
    static constexpr size_t patternSetSlot = numSamples;

    static bool isSampleIndex (int index) { return index >= 0 && index < numSamples; }
    static void announceChange();
    static void switchNotice (Notice& notice, bool on);

    void store (size_t slot, bool on);
    bool read (size_t slot) const;
    EditMark switchOnForEdit (size_t slot);
    void undoEdit (size_t slot, EditMark mark);

    mutable std::mutex lock;
    std::array<Notice, numSamples + 1> notices {};
};
