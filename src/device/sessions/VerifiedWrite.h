#pragma once

#include "compare/Comparison.h"
#include "compare/DifferenceText.h"
#include "device/sessions/CompositeSession.h"

#include <functional>
#include <memory>

// A write to the device followed by reading back what it wrote and
// comparing the two: the write fails ("Error_VerifyFoundDifferences") when
// the device holds anything else. The message names the first item that
// differs (the session's error subject) and the details list every
// difference. A stop during either part ends the session as a stop does.
class VerifiedWrite : public CompositeSession
{
public:
    // Compares what was written with what came back; called on the session
    // thread once the read-back went through.
    using Check = std::function<Comparison()>;

    // The text lookup gives the words of the subject and the details, in
    // the language of whoever shows them.
    VerifiedWrite (std::unique_ptr<UsbSession> write, std::unique_ptr<UsbSession> readBack, Check check,
                   DifferenceText::TextOf textOf);
    ~VerifiedWrite() override;

    UsbSession& getWrite() const noexcept { return *write; }
    UsbSession& getReadBack() const noexcept { return *readBack; }

    // What the check found; empty until it ran. Not to be read while the
    // session runs.
    const Comparison& getDifferences() const noexcept { return differences; }

protected:
    bool execute() override;

    // The inner sessions' status lines are this one's.
    void sessionStatus (UsbSession* inner, const juce::String& text) override;

private:
    const std::unique_ptr<UsbSession> write;
    const std::unique_ptr<UsbSession> readBack;
    const Check check;
    const DifferenceText::TextOf textOf;
    Comparison differences;
};
