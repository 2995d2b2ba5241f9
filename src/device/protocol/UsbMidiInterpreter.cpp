/*
 * Cuts outgoing system exclusive messages into four-byte USB-MIDI packets and rebuilds incoming
 * ones. processPackets puts together packets that were split across blocks and hands each whole
 * packet to processPacket. processPacket sorts packets by their code index number into continuing
 * system exclusive data, ends of messages, and short messages. Each cable keeps its own buffer and
 * state, so messages on different cables can interleave. A message that grows past maxSysExLength
 * is dropped and ignored until its end packet.
 */
#include "device/protocol/UsbMidiInterpreter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr uint8_t sysExStart = 0xf0;

constexpr int cinSysExContinues = 0x4;
constexpr int cinSysExEndsWithOne = 0x5;

// MIDI bytes carried by a packet of each code index number; 0 and 1 are
// reserved and carry none.
constexpr int bytesOfCin[16] = { 0, 0, 2, 3, 3, 1, 2, 3, 3, 3, 3, 3, 2, 2, 3, 1 };

bool endsSysEx (int cin)
{
    // CINs 5 to 7 end a message with one, two or three bytes.
    return cin >= 0x5 && cin <= 0x7;
}
}

UsbMidiInterpreter::UsbMidiInterpreter (UsbMidiInterpreterCallback& callbackToUse, int cableNumber,
                                        bool dropPartial, size_t maxLength)
    : callback (callbackToUse),
      cable (cableNumber >= 0 && cableNumber < numCables ? cableNumber : 0),
      dropPartialPackets (dropPartial),
      maxSysExLength (std::min (maxLength, (size_t) std::numeric_limits<int>::max()))
{
}

juce::MemoryBlock UsbMidiInterpreter::makePackets (const void* message, size_t count, size_t unitBytes) const
{
    if (message == nullptr || count == 0)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (message);
    // For example, 7 bytes give 2 full packets and a last one with 1 byte; 6 bytes give 1 full
    // packet and a last one with 3 bytes.
    const size_t continuing = (count - 1) / 3;   // every packet but the last carries three bytes
    const size_t packetBytes = (continuing + 1) * packetSize;
    const size_t unit = std::max (packetSize, unitBytes);
    // The block is zero-filled and rounded up to whole units. For example, 12 packet bytes with
    // 64-byte units take 64 bytes, and the zero tail is made of packets with CIN 0, which carry no
    // bytes.
    juce::MemoryBlock packets ((packetBytes + unit - 1) / unit * unit, true);
    auto* out = static_cast<uint8_t*> (packets.getData());

    for (size_t i = 0; i < continuing; ++i, out += packetSize)
    {
        out[0] = (uint8_t) (cable * 16 + cinSysExContinues);
        std::memcpy (out + 1, bytes + 3 * i, 3);
    }

    const size_t remaining = count - 3 * continuing;
    // The last CIN is 5, 6 or 7 for 1, 2 or 3 remaining bytes.
    out[0] = (uint8_t) (cable * 16 + cinSysExEndsWithOne + (int) remaining - 1);
    std::memcpy (out + 1, bytes + 3 * continuing, remaining);
    return packets;
}

void UsbMidiInterpreter::processPackets (const void* block, size_t size)
{
    if (block == nullptr)
        return;

    const auto* bytes = static_cast<const uint8_t*> (block);

    // A packet cut off at the end of the previous block is completed first from the start of this
    // block.
    if (pendingBytes > 0)
    {
        const size_t taken = std::min (packetSize - pendingBytes, size);
        std::memcpy (pendingPacket.data() + pendingBytes, bytes, taken);
        pendingBytes += taken;
        bytes += taken;
        size -= taken;

        // The block was too small to complete the packet. The bytes stay kept for the next block.
        if (pendingBytes < packetSize)
            return;

        pendingBytes = 0;
        processPacket (pendingPacket.data());
    }

    const size_t wholePackets = size / packetSize;

    for (size_t i = 0; i < wholePackets; ++i)
        processPacket (bytes + i * packetSize);

    // With dropping on, the trailing bytes are lost. pendingBytes then stays 0, so the next block
    // starts on a packet boundary.
    if (! dropPartialPackets)
    {
        pendingBytes = size - wholePackets * packetSize;
        std::memcpy (pendingPacket.data(), bytes + wholePackets * packetSize, pendingBytes);
    }
}

void UsbMidiInterpreter::reset()
{
    for (auto& state : cables)
        restart (state);

    pendingBytes = 0;
}

void UsbMidiInterpreter::processPacket (const uint8_t* packet)
{
    const int cableNumber = packet[0] >> 4;
    const int cin = packet[0] & 0x0f;
    const uint8_t* midiBytes = packet + 1;

    // Outside a system exclusive message, CIN 5 is a one-byte system common message.
    const bool systemCommon = cin == cinSysExEndsWithOne && cables[(size_t) cableNumber].state == SysExState::idle;

    // CIN 5 while the cable is idle is a one-byte system common message. CINs 0 and 1 carry no
    // bytes and are ignored. Other CINs become short messages.
    if (cin == cinSysExContinues)
        continueSysEx (cableNumber, midiBytes);
    else if (endsSysEx (cin) && ! systemCommon)
        endSysEx (cableNumber, midiBytes, bytesOfCin[cin]);
    else if (bytesOfCin[cin] > 0)
        reportShortMessage (cableNumber, midiBytes, bytesOfCin[cin]);
}

void UsbMidiInterpreter::continueSysEx (int cableNumber, const uint8_t* bytes)
{
    auto& state = cables[(size_t) cableNumber];

    // A start byte ends whatever an unterminated message left behind.
    if (bytes[0] == sysExStart)
        restart (state);

    // A dropped message stays dropped until its end packet, or until a new F0 restarts it.
    if (state.state == SysExState::discarding || ! append (state, bytes, 3))
        return;

    state.state = SysExState::assembling;
    const int interval = callback.getSysExNotifyInterval();
    const size_t length = state.buffer.size();

    // A report is made each time the length crosses a multiple of the interval. For example, with
    // interval 100, lengths 102 and then 201 each give one report.
    if (interval > 0 && state.notified / (size_t) interval < length / (size_t) interval)
    {
        state.notified = length;
        callback.handleSysExData (state.buffer.data(), (int) length, false, cableNumber);
    }
}

void UsbMidiInterpreter::endSysEx (int cableNumber, const uint8_t* bytes, int count)
{
    auto& state = cables[(size_t) cableNumber];

    // An end packet with no message in progress, such as F0 xx F7 in a single packet, starts fresh
    // and is reported whole.
    if (state.state == SysExState::idle || bytes[0] == sysExStart)
        restart (state);

    // Nothing is reported for a dropped message, or for one whose last bytes exceed the limit.
    if (state.state != SysExState::discarding && append (state, bytes, count))
        callback.handleSysExData (state.buffer.data(), (int) state.buffer.size(), true, cableNumber);

    restart (state);
    state.state = SysExState::idle;
}

bool UsbMidiInterpreter::append (Cable& state, const uint8_t* bytes, int count)
{
    // The buffer memory is released when a message runs over the limit, so a long garbled stream
    // keeps no large allocation.
    if (state.buffer.size() + (size_t) count > maxSysExLength)
    {
        restart (state);
        state.buffer.shrink_to_fit();
        state.state = SysExState::discarding;
        return false;
    }

    state.buffer.insert (state.buffer.end(), bytes, bytes + count);
    return true;
}

void UsbMidiInterpreter::restart (Cable& state)
{
    state.buffer.clear();
    state.notified = 0;
    state.state = SysExState::idle;
}

void UsbMidiInterpreter::reportShortMessage (int cableNumber, const uint8_t* bytes, int count)
{
    callback.handleShortMessage (juce::MidiMessage (bytes, count, 0.0), cableNumber);
}
