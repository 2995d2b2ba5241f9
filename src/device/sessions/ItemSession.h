#pragma once

#include "device/sessions/MessageThreadHandOver.h"
#include "device/sessions/ReceivedDataSink.h"
#include "device/sessions/UsbSession.h"
#include "device/transport/UsbAccess.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// A session that moves one thing between the program and the device: the
// effect, the global data, one sample or one pattern. Each first asks the
// device who it is (a DeviceInquiry run inside it) and then sends its
// messages on the MIDI channel the device answered on. Its steps throw
// Exception with the message key of a failure; the first failure ends the
// session.
class ItemSession : public UsbSession,
                    public UsbAccessCallback
{
public:
    // Where receive sessions deliver the edited bank's items; installed by
    // the Host while it runs. Without one (the command-line tool), receive
    // sessions keep what they received for their caller instead.
    static void setReceivedDataSink (ReceivedDataSink* sink) noexcept { currentSink = sink; }
    static ReceivedDataSink* getReceivedDataSink() noexcept { return currentSink; }

    // The bulk data's progress, which the session's own progress does not
    // follow: 0.0 to 1.0 of the transfer running now.
    double getTransferProgress() const noexcept { return transferFraction; }
    void transferProgress (UsbAccess&, int messageId, double fraction, bool sending) override;

protected:
    static constexpr int bulkChunkSize = 16384;

    // The steps after the inquiry; throw Exception on failure.
    virtual void transfer (UsbAccess& access) = 0;

    // The MIDI channel the device answered the inquiry on, for every
    // message of the session.
    int deviceChannel() const noexcept { return channel; }

    // Starts the reader for the reply ids, sends the message (bulk data in
    // pieces of bulkChunkSize with progress) and waits for a reply.
    // Throws sendFailureKey when the message cannot be sent and
    // "Error_UsbTimeout" when no reply comes.
    SysExCommand exchange (UsbAccess& access, const SysExCommand& message, const std::vector<int>& replyIds,
                           const char* sendFailureKey);

    // Asks for bulk data of the announced size and waits for it.
    SysExCommand requestBulk (UsbAccess& access, const SysExCommand& request, int bulkId, int size,
                              const char* sendFailureKey);

    // The pause the device needs after it took data.
    void settle (UsbAccess& access);

    // Has the job done on the message thread, waits for it and answers its
    // result. When the session was stopped before the job ran, the session
    // ends at once, without success and without an error key. A stop
    // request to the thread it runs on counts too: that of a composite
    // session running this one inside itself.
    bool performOnMessageThread (std::function<bool()> job);

    // Hands received data to the sink on the message thread and answers
    // whether it took it; false when there is no sink.
    bool deliver (std::function<bool (ReceivedDataSink&)> delivery);

    // The device holds the edited bank's sample now; the sink is told.
    static void markSampleTransmitted (int sampleIndex);

    static bool isOneOf (int id, std::initializer_list<int> ids);

private:
    struct Stopped {};

    bool execute() final;
    bool askDevice();
    SysExCommand sendAndWait (UsbAccess& access, const SysExCommand& message, const char* sendFailureKey);

    int channel = 0;
    std::atomic<double> transferFraction { 0.0 };
    MessageThreadHandOver handOver;

    static inline std::atomic<ReceivedDataSink*> currentSink { nullptr };
};
