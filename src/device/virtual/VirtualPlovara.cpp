/*
 * Emulates the device behind a byte stream. Bytes from the host enter through receive, which cuts
 * them into fixed-size packets for the interpreter or, after an accepted sample header or pattern
 * announcement, collects them raw until the announced count has arrived. Decoded messages pass
 * through handleMessage, which filters by channel, logs, applies faults and memory protect, and
 * dispatches to the send and take handlers; replies are encoded into 64-byte units and handed to
 * the attached Output. Stores that touch a bank go through bankToChange, which marks the bank so
 * reset and hasSameStateAs can treat untouched banks as the default bank. Device state is guarded
 * by lock, the write listener by its own listenerLock.
 */
#include "device/virtual/VirtualPlovara.h"

#include "data/ByteFields.h"
#include "data/SampleData.h"
#include "data/SampleDeviceImage.h"
#include "device/protocol/BankImage.h"
#include "device/transport/ReadPipeParser.h"

#include <algorithm>
#include <cstring>

namespace
{
using Id = SysExCommand::MessageId;

// Size in bytes of each unit that interpreter.makePackets cuts a reply into before it goes to the
// Output.
constexpr int unitSize = 64;
// Result codes that leaveDumpMode reports in bankDumpResult when no leaveDumpResult fault
// overrides them.
constexpr int dumpDone = 0;
constexpr int dumpNotInDumpMode = 2;
// Bit 4 of global byte 0, the same bit that setMemoryProtect writes with setBits (global[0], 4, 1,
// ...).
constexpr int memoryProtectBit = 0x10;
constexpr uint32_t driverVersion = 0x01000000;
// saveState writes this tag and version first; loadState refuses any state that does not start
// with both.
constexpr char stateMagic[4] = { 'P', 'L', 'V', 'S' };
constexpr int stateVersion = 1;

// Parameter change groups and the parameters they carry.
constexpr int bankGroup = 0;
// Groups 16 up to 16 + numSamples - 1 address the samples in order, so group 18 is sample 2.
constexpr int firstSampleGroup = 16;
constexpr int effectGroup = 0x50;
constexpr int nameLength = 8;

// The bytes that the corruption fault changes in items of fixed layout: one
// each that the program reads (the bank name's first letter, a sample's
// Level, the assignment of knob 1, the end trim of the global data).
constexpr size_t nameByte = 0;
// Byte 23 of a sample's parameter block, the same byte that parameter change index 24 writes.
constexpr size_t levelByte = 23;
constexpr size_t knobByte = 2;
constexpr size_t trimByte = 5;

// Rounds up to a whole number of granules: with a granule of 4, 5 bytes become 8, 8 stay 8 and 0
// stays 0.
juce::int64 roundUp (juce::int64 bytes, juce::int64 granule)
{
    return (bytes + granule - 1) / granule * granule;
}

// With a 2048-byte granule, the 1308-byte initial pattern takes 2048 bytes and a 4096-byte pattern
// takes 6144; empty or negative sizes take nothing.
juce::int64 patternMemoryOf (juce::int64 size)
{
    // A block of n bytes takes (n div 2048 + 1) granules, so a whole number
    // of granules still takes one more.
    return size <= 0 ? 0 : (size / VirtualPlovara::patternMemoryGranule + 1) * VirtualPlovara::patternMemoryGranule;
}

// Reads the low 14 bits as two's complement: 0x1fff is 8191, 0x2000 is -8192 and 0x3ff4 is -12.
int signed14 (int word)
{
    return (word & 0x2000) != 0 ? (word & 0x3fff) - 0x4000 : word & 0x3fff;
}

// Clears the field of mask bits at shift and writes value's low bits there; bits of value beyond
// mask are dropped, so setBits (b, 5, 3, 6) sets bits 5 and 6 to 0 and 1.
void setBits (uint8_t& byte, int shift, int mask, int value)
{
    byte = (uint8_t) ((byte & ~(mask << shift)) | ((value & mask) << shift));
}

// Copies at most capacity bytes; a short message overwrites only the start of the target and
// leaves the rest as it was.
void copyStart (const juce::MemoryBlock& from, uint8_t* to, size_t capacity)
{
    // An empty block may have no data at all, not even a pointer to copy from.
    if (const auto count = std::min (capacity, from.getSize()); count > 0)
        std::memcpy (to, from.getData(), count);
}
}

// Each sample's PCM counts rounded up to sampleMemoryGranule; empty samples count nothing.
juce::int64 VirtualPlovara::Bank::sampleMemoryUsed() const
{
    juce::int64 used = 0;
    for (auto& sample : samples)
        used += roundUp ((juce::int64) sample.pcm.getSize(), sampleMemoryGranule);
    return used;
}

juce::int64 VirtualPlovara::Bank::patternMemoryUsed() const
{
    juce::int64 used = 0;
    for (auto& pattern : patterns)
        used += patternMemoryOf ((juce::int64) pattern.getSize());
    return used;
}

// Compares every byte of header, parameters and PCM; hasSameStateAs relies on this through Bank
// equality.
bool VirtualPlovara::Sample::operator== (const Sample& other) const
{
    return header == other.header && parameters == other.parameters && pcm == other.pcm;
}

bool VirtualPlovara::Bank::operator== (const Bank& other) const
{
    return parameters == other.parameters && samples == other.samples && patterns == other.patterns
        && effect == other.effect;
}

// Builds a zeroed 1308-byte pattern: the tag, its size, a table of 100 measure offsets from byte
// 16, a name at 488, 99 eight-byte measure records from 512 and a 4-byte record in the last 4
// bytes.
juce::MemoryBlock VirtualPlovara::makeInitialPattern()
{
    constexpr int size = 1308;
    constexpr int measures = 100;
    juce::MemoryBlock block ((size_t) size, true);
    auto* p = static_cast<uint8_t*> (block.getData());

    std::memcpy (p, "SEQP", 4);
    // The size is stored big-endian: 1308 is 0x051c, so byte 6 is 0x05 and byte 7 is 0x1c.
    p[6] = (uint8_t) (size >> 8);
    p[7] = (uint8_t) (size & 0xff);
    p[9] = 4;      // length parameter
    p[11] = 4;     // recorded length
    p[15] = 8;     // events in the recorded measures

    for (int k = 0; k < measures; ++k)
    {
        // Measure k starts at 512 + 8k, where the loop below writes measure k; for k = 99 that is
        // 1304, the 4-byte record that closes the pattern.
        const int offset = 0x200 + 8 * k;
        p[16 + 4 * k + 2] = (uint8_t) (offset >> 8);
        p[16 + 4 * k + 3] = (uint8_t) (offset & 0xff);
    }

    // Fills bytes 416 to 511, which lie after the offset table ending at byte 415; byte 480 and
    // the name are written afterwards so they replace part of this fill.
    std::memset (p + 416, 0xff, 96);
    p[480] = 0;
    std::memcpy (p + 488, "INITPTRN", nameLength);

    for (int m = 0; m < measures - 1; ++m)
    {
        const uint8_t measure[8] = { 0xff, (uint8_t) m, 0x00, 0x02, 0xf0, 0x00, 0x01, 0x80 };
        std::memcpy (p + 512 + 8 * m, measure, sizeof (measure));
    }

    // 512 + 8 × 99 is 1304, so this last record fills bytes 1304 to 1307 exactly.
    const uint8_t lastMeasure[4] = { 0xff, 0x63, 0x00, 0x01 };
    std::memcpy (p + size - 4, lastMeasure, sizeof (lastMeasure));
    return block;
}

// The bank parameters start as all 0xff with the name in bytes 0 to 7, 1200 little-endian in bytes
// 8 and 9 (inside the 200 to 3000 range that parameter index 16 clamps to) and bit 7 of byte 11
// set, the bit that index 18 switches.
VirtualPlovara::Bank VirtualPlovara::makeDefaultBank()
{
    Bank bank;
    bank.parameters.fill (0xff);
    std::memcpy (bank.parameters.data(), "INITBANK", nameLength);
    ByteFields::putLittleEndian16 (bank.parameters.data() + 8, 1200);
    bank.parameters[11] = 0x80;

    SampleData empty;
    for (auto& sample : bank.samples)
    {
        // Every sample gets the header and parameter block of an empty SampleData, and no PCM.
        SampleDeviceImage::buildHeader (empty, sample.header.data());
        SampleDeviceImage::buildParameterBlock (empty, sample.parameters.data());
    }

    const auto initial = makeInitialPattern();
    for (auto& pattern : bank.patterns)
        pattern = initial;

    // Only the first 12 effect bytes are written; the rest keep the Bank's own initial values.
    const uint8_t reverb[] = { 6, 0, 2, 0, 10, 1, 19, 39, 10, 20, 0, 63 };
    std::memcpy (bank.effect.data(), reverb, sizeof (reverb));
    return bank;
}

// Byte 0 is 0x46, so bit 4 is clear and memory protect is off; the low nibble of byte 1 is 0, so
// the device listens on MIDI channel 0.
VirtualPlovara::GlobalImage VirtualPlovara::makeDefaultGlobalData()
{
    return { 0x46, 0x00, 0x01, 0x11, 0x00, 0x1a };
}

// Built once on first use; the constructor and reset copy from it, which is what lets
// hasSameStateAs treat unchanged banks as equal.
const VirtualPlovara::Bank& VirtualPlovara::defaultBank()
{
    static const Bank bank = makeDefaultBank();
    return bank;
}

VirtualPlovara::VirtualPlovara()
    : global (makeDefaultGlobalData()),
      interpreter (*this, 1, false)
{
    banks.fill (defaultBank());
}

// Restores the state after construction while keeping the attached Output and the write listener;
// only banks marked in bankChanged are copied again.
void VirtualPlovara::reset()
{
    std::lock_guard<std::mutex> guard (lock);

    // Assigning blocks of equal size copies bytes without allocating.
    for (int i = 0; i < numBanks; ++i)
        if (bankChanged[(size_t) i])
            banks[(size_t) i] = defaultBank();

    bankChanged.fill (false);
    currentBank = 0;
    global = makeDefaultGlobalData();
    dumpMode = false;
    dumpBank = 0;
    lastSampleAsked = -1;
    lastPatternAsked = -1;
    faults = {};
    effectSlotOffset = {};
    unplugRequested = false;
    unplugged = false;
    received.clear();
    unreportedChange = false;
    bankLeft = false;

    interpreter.reset();
    partialPacket = {};
    partialBytes = 0;

    rawTarget = RawTarget::none;
    rawIndex = 0;
    rawExpected = 0;
    rawBytes.reset();
    pendingHeader = {};
}

DeviceDescriptor VirtualPlovara::getDescriptor() const
{
    return { vendorId, productId, driverVersion, "Virtual", "Plovara" };
}

// A new connection starts clean: not unplugged, no half-received packet and no raw transfer in
// progress.
void VirtualPlovara::attach (Output* output)
{
    std::lock_guard<std::mutex> guard (lock);
    connected = output;
    unplugged = false;
    partialBytes = 0;
    rawTarget = RawTarget::none;
}

// Only the Output currently attached is removed, so a late detach from an earlier connection
// leaves a newer one in place.
void VirtualPlovara::detach (Output* output)
{
    std::lock_guard<std::mutex> guard (lock);
    if (connected == output)
        connected = nullptr;
}

// Reports each unplug that output triggered once, clearing the flag as it reads it.
bool VirtualPlovara::takeUnplugRequest()
{
    std::lock_guard<std::mutex> guard (lock);
    return std::exchange (unplugRequested, false);
}

//==============================================================================
void VirtualPlovara::receive (const void* data, size_t count)
{
    // Each helper advances used by what it consumed, and the loop re-checks rawTarget between
    // calls; once unplugged, the remaining bytes are dropped. The listener runs after lock is
    // released, so it may call the getters that take lock without blocking on it.
    bool writeCompleted = false;
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto* bytes = static_cast<const uint8_t*> (data);

        for (size_t used = 0; used < count && ! unplugged;)
        {
            if (rawTarget != RawTarget::none)
                receiveRawBytes (bytes + used, count - used, used);
            else
                receivePacketBytes (bytes + used, count - used, used);
        }

        writeCompleted = takeCompletedWrite();
    }

    if (writeCompleted)
    {
        std::lock_guard<std::mutex> guard (listenerLock);

        if (writeListener)
            writeListener();
    }
}

void VirtualPlovara::setWriteListener (std::function<void()> listener)
{
    std::lock_guard<std::mutex> guard (listenerLock);
    writeListener = std::move (listener);
}

// A change is whole once no item is arriving; in the bank dump mode only
// once the bank has been left, so that a bank is told of once, not after
// each of its items.
bool VirtualPlovara::takeCompletedWrite()
{
    // Example: in dump mode a sample parameter write sets unreportedChange, but nothing is
    // reported until a receive call that handles leaveBankDump; bankLeft is cleared on every call,
    // so it only counts within the receive that set it.
    const bool completed = unreportedChange && rawTarget == RawTarget::none && (! dumpMode || bankLeft);

    if (completed)
        unreportedChange = false;

    bankLeft = false;
    return completed;
}

// With no partial packet, whole packets are processed straight from the input; the loop stops once
// a message switches to raw bytes or unplugs, so the following bytes go to receiveRawBytes. For
// example, with two and a half packets of input, two are processed in place and the last half is
// buffered in partialPacket by a later call.
void VirtualPlovara::receivePacketBytes (const uint8_t* bytes, size_t count, size_t& used)
{
    // One packet at a time: a sample header may switch to raw bytes at once.
    if (partialBytes == 0)
    {
        size_t taken = 0;

        for (; count - taken >= partialPacket.size() && rawTarget == RawTarget::none && ! unplugged;
             taken += partialPacket.size())
            interpreter.processPacket (bytes + taken);

        used += taken;

        if (taken > 0)
            return;
    }

    const size_t n = std::min (count, partialPacket.size() - partialBytes);
    std::memcpy (partialPacket.data() + partialBytes, bytes, n);
    partialBytes += n;
    used += n;

    if (partialBytes == partialPacket.size())
    {
        partialBytes = 0;
        interpreter.processPacket (partialPacket.data());
    }
}

void VirtualPlovara::receiveRawBytes (const uint8_t* bytes, size_t count, size_t& used)
{
    // Takes no more than the announced count, so packets that follow the data in the same buffer
    // go back to packet parsing.
    const auto n = (size_t) std::min<juce::int64> ((juce::int64) count, rawExpected - (juce::int64) rawBytes.getSize());
    rawBytes.append (bytes, n);
    used += n;

    if ((juce::int64) rawBytes.getSize() == rawExpected)
        finishRawTransfer();
}

// A sample's header is held in pendingHeader until here and stored with its PCM, so header and
// data change together. The logged command carries only the byte count, and the store goes to the
// bank addressed at the time the transfer ends.
void VirtualPlovara::finishRawTransfer()
{
    const bool isSample = rawTarget == RawTarget::sample;
    SysExCommand logged (isSample ? Id::sampleData : Id::patternData);
    logged.dataSize = (int) rawBytes.getSize();
    log (logged);

    auto& bank = bankToChange (addressedBankIndex());

    // The corruption fault hits the middle byte of the data, for example byte 654 of a 1308-byte
    // pattern.
    corruptIfArmed (static_cast<uint8_t*> (rawBytes.getData()), rawBytes.getSize(), rawBytes.getSize() / 2);

    if (isSample)
    {
        auto& sample = bank.samples[(size_t) rawIndex];
        sample.header = pendingHeader;
        sample.pcm = std::move (rawBytes);
    }
    else
    {
        bank.patterns[(size_t) rawIndex] = std::move (rawBytes);
    }

    rawBytes.reset();
    rawTarget = RawTarget::none;
    reply (writeSuccessCode (true));
}

// Partial system exclusive data and messages that fail to decode are ignored.
void VirtualPlovara::handleSysExData (const uint8_t* data, int length, bool complete, int)
{
    if (! complete)
        return;

    SysExCommand message;

    if (message.decode (data, (size_t) length))
        handleMessage (message);
}

// The seven ids that store data into the device; all other handled ids read, or are handled before
// this test.
bool VirtualPlovara::isWrite (int id) const
{
    return id == Id::currentBankImage || id == Id::bankImage || id == Id::sampleHeader || id == Id::patternInfo
        || id == Id::sampleParameters || id == Id::effectData || id == Id::globalData;
}

// Order matters here: universal inquiry messages skip the channel test, every message on the
// channel is logged even if ignored later, and parameter changes and leaveBankDump run before the
// not-ready and memory-protect checks.
void VirtualPlovara::handleMessage (const SysExCommand& message)
{
    const int id = message.messageId;
    const bool universal = id == Id::deviceInquiryRequest || id == Id::deviceInquiryReply;

    // Device messages on another MIDI channel are not meant for this device.
    if (! universal && message.channel != midiChannel())
        return;

    log (message);

    if (id == Id::deviceInquiryRequest)
        return answerInquiry (message);

    if (id == Id::parameterChange)
        return applyParameterChange (message);

    if (id == Id::leaveBankDump)
        return leaveDumpMode (message);

    // Requests are the ids numbered up to sampleDataRequest, plus the global data request.
    const bool request = id <= Id::sampleDataRequest || id == Id::globalDataRequest;

    if (! request && ! isWrite (id))
        return;   // replies of a device and unused ids mean nothing here

    if (faults.notReady)
        return reply (Id::deviceNotReady);

    // A pattern announcement under memory protect is refused by takePatternInfo with deviceBusy
    // instead of requestFailed.
    if (isWrite (id) && memoryProtectOn() && id != Id::patternInfo)
        return reply (Id::requestFailed);

    // In dump mode the item requests read the dump bank, otherwise the current bank.
    const auto& bank = addressedBank();

    switch (id)
    {
        case Id::currentBankRequest:     return sendBankImage (Id::currentBankImage, currentBank);
        case Id::bankRequest:            return sendBankImage (Id::bankImage, message.bankNumber);
        case Id::currentBankImage:       return takeBankImage (message, currentBank);
        case Id::bankImage:              return takeBankImage (message, message.bankNumber);
        case Id::sampleHeader:           return takeSampleHeader (message);
        case Id::patternInfo:            return takePatternInfo (message);
        case Id::sampleParameters:       return takeSampleParameters (message);
        case Id::effectData:             return takeEffect (message);
        case Id::globalData:             return takeGlobalData (message);
        case Id::sampleDataRequest:      return sendSampleData();
        case Id::patternDataRequest:     return sendPatternData();

        case Id::sampleHeaderRequest:
            // Remembered so that a following sampleDataRequest knows whose PCM to send;
            // patternInfoRequest does the same for patterns.
            lastSampleAsked = message.sampleNumber;
            return reply (Id::sampleHeader, [&] (SysExCommand& r)
            {
                r.sampleNumber = message.sampleNumber;
                r.data.replaceAll (bank.samples[(size_t) message.sampleNumber].header.data(), headerSize);
            });

        case Id::patternInfoRequest:
            lastPatternAsked = message.patternNumber;
            return reply (Id::patternInfo, [&] (SysExCommand& r)
            {
                r.patternNumber = message.patternNumber;
                r.dataSize = (int) bank.patterns[(size_t) message.patternNumber].getSize();
            });

        case Id::sampleParameterRequest:
            return reply (Id::sampleParameters, [&] (SysExCommand& r)
            {
                r.sampleNumber = message.sampleNumber;
                r.data.replaceAll (bank.samples[(size_t) message.sampleNumber].parameters.data(), parameterBlockSize);
            });

        case Id::effectRequest:
            return reply (Id::effectData, [&] (SysExCommand& r) { r.data.replaceAll (bank.effect.data(), effectImageSize); });

        case Id::globalDataRequest:
            return reply (Id::globalData, [&] (SysExCommand& r) { r.data.replaceAll (global.data(), globalImageSize); });

        default:
            return;
    }
}

//==============================================================================
void VirtualPlovara::answerInquiry (const SysExCommand&)
{
    // The family code goes out as its low 7 bits and then the bits from 8 up; bit 7 is not sent.
    const int family = faults.foreignFamily ? foreignFamilyCode : familyCode;
    const uint8_t message[] = { 0xf0, 0x7e, (uint8_t) midiChannel(), 0x06, 0x02, 0x42,
                                (uint8_t) (family & 0x7f), (uint8_t) (family >> 8),
                                0x00, 0x00,               // member code
                                0x00, 0x01, 0x00, 0x00,   // version
                                0xf7 };
    sendMessageBytes (juce::MemoryBlock (message, sizeof (message)));
}

// Reads the bank by the given index, not the addressed bank, and enters dump mode on it, so the
// item requests that follow address this bank.
void VirtualPlovara::sendBankImage (int id, int bankIndex)
{
    const auto& bank = banks[(size_t) bankIndex];
    BankImage image;
    image.bankParameters = bank.parameters;
    image.effect = bank.effect;

    for (int i = 0; i < numSamples; ++i)
        image.sampleParameters[(size_t) i] = bank.samples[(size_t) i].parameters;

    for (int k = 0; k < numPatterns; ++k)
        image.setPatternLength (k, bank.patterns[(size_t) k].getData(), bank.patterns[(size_t) k].getSize());

    dumpMode = true;
    dumpBank = bankIndex;

    reply (id, [&] (SysExCommand& r)
    {
        r.bankNumber = bankIndex;
        r.data = image.build();
        // The shortened-image fault cuts bytes off the end; max keeps the size at zero or more
        // when the shortfall exceeds the image.
        r.data.setSize ((size_t) std::max (0, BankImage::size - faults.bankImageShortBy));
    });
}

// Only the bank parameters, the effect and each sample's parameter block are taken from the image;
// sample headers, PCM and patterns stay as they were. A valid image enters dump mode on that bank.
void VirtualPlovara::takeBankImage (const SysExCommand& message, int bankIndex)
{
    BankImage image;

    if (! image.parse (message.data.getData(), message.data.getSize()))
        return reply (Id::requestFailed);

    auto& bank = bankToChange (bankIndex);
    bank.parameters = image.bankParameters;
    bank.effect = image.effect;
    corruptIfArmed (bank.parameters.data(), bank.parameters.size(), nameByte);

    for (int i = 0; i < numSamples; ++i)
        bank.samples[(size_t) i].parameters = image.sampleParameters[(size_t) i];

    dumpMode = true;
    dumpBank = bankIndex;
    reply (Id::writeAccepted);
}

// The header waits in pendingHeader until its PCM has arrived. The memory check leaves out the
// sample's current PCM, since the new data replaces it.
void VirtualPlovara::takeSampleHeader (const SysExCommand& message)
{
    if (message.data.getSize() < (size_t) headerSize)
        return reply (Id::requestFailed);

    auto& bank = bankToChange (addressedBankIndex());
    const int index = message.sampleNumber;
    std::memcpy (pendingHeader.data(), message.data.getData(), headerSize);
    // A negative PCM count from the header is treated as no PCM.
    const juce::int64 pcmBytes = std::max (0, SampleDeviceImage::pcmByteCountOfHeader (pendingHeader.data()));
    const juce::int64 others = bank.sampleMemoryUsed() - roundUp ((juce::int64) bank.samples[(size_t) index].pcm.getSize(), sampleMemoryGranule);

    if (faults.memoryFull || others + roundUp (pcmBytes, sampleMemoryGranule) > sampleMemorySize)
        return reply (Id::deviceBusy);

    // The acknowledgement goes out before any PCM bytes are expected.
    reply (faults.alternativeSuccessCodes ? Id::writeAccepted : Id::announcementAccepted);

    // A header with no PCM is stored at once and clears the old PCM, with no raw phase.
    if (pcmBytes == 0)
    {
        bank.samples[(size_t) index].header = pendingHeader;
        bank.samples[(size_t) index].pcm.reset();
        return;
    }

    rawTarget = RawTarget::sample;
    rawIndex = index;
    rawExpected = pcmBytes;
    // Reserving the full size first lets the appends in receiveRawBytes fill the block without
    // growing it again.
    rawBytes.ensureSize ((size_t) pcmBytes);
    rawBytes.setSize (0);
}

// Unlike the other writes, the bank is only marked changed once the data is stored in
// finishRawTransfer. Replacing a 1308-byte pattern frees its 2048-byte granule for the check
// below.
void VirtualPlovara::takePatternInfo (const SysExCommand& message)
{
    const auto& bank = addressedBank();
    const int index = message.patternNumber;
    const juce::int64 size = message.dataSize;
    const juce::int64 others = bank.patternMemoryUsed() - patternMemoryOf ((juce::int64) bank.patterns[(size_t) index].getSize());

    if (memoryProtectOn() || faults.memoryFull || size > maxPatternSize
        || others + patternMemoryOf (size) > patternMemorySize)
        return reply (Id::deviceBusy);

    reply (Id::announcementAccepted);

    rawTarget = RawTarget::pattern;
    rawIndex = index;
    rawExpected = size;
    rawBytes.setSize (0);

    // An empty pattern has no data to wait for.
    if (size == 0)
        finishRawTransfer();
}

// Only the start of the parameter block is replaced when the message is shorter; writeSuccessCode
// (true) lets the alternative success fault answer with status21.
void VirtualPlovara::takeSampleParameters (const SysExCommand& message)
{
    auto& parameters = bankToChange (addressedBankIndex()).samples[(size_t) message.sampleNumber].parameters;
    copyStart (message.data, parameters.data(), parameters.size());
    corruptIfArmed (parameters.data(), parameters.size(), levelByte);
    reply (writeSuccessCode (true));
}

void VirtualPlovara::takeEffect (const SysExCommand& message)
{
    auto& effect = bankToChange (addressedBankIndex()).effect;
    copyStart (message.data, effect.data(), effectImageSize);
    corruptIfArmed (effect.data(), effect.size(), knobByte);
    // Effect writes always answer writeAccepted, even under the alternative success fault.
    reply (writeSuccessCode (false));
}

// Global data belongs to no bank, so the change is flagged here directly; a new channel or memory
// protect bit applies from the next message.
void VirtualPlovara::takeGlobalData (const SysExCommand& message)
{
    copyStart (message.data, global.data(), globalImageSize);
    unreportedChange = true;
    corruptIfArmed (global.data(), global.size(), trimByte);
    reply (writeSuccessCode (true));
}

void VirtualPlovara::leaveDumpMode (const SysExCommand& message)
{
    // A leaveDumpResult fault of 0 or more replaces the real result, which is dumpDone in dump
    // mode and dumpNotInDumpMode otherwise.
    const int result = faults.leaveDumpResult >= 0 ? faults.leaveDumpResult : dumpMode ? dumpDone : dumpNotInDumpMode;

    // Option 0 keeps the dump mode for another bank.
    if (message.optionByte == 1)
        dumpMode = false;

    // Lets takeCompletedWrite report the bank's changes once this message is handled.
    bankLeft = true;

    reply (Id::bankDumpResult, [&] (SysExCommand& r) { r.bankNumber = result; });
}

// Flips the lowest bit of one byte, with offset clamped to the last byte, then disarms, so only
// one store is corrupted per arming.
void VirtualPlovara::corruptIfArmed (uint8_t* bytes, size_t size, size_t offset)
{
    if (! faults.corruptNextStore || size == 0)
        return;

    bytes[std::min (offset, size - 1)] ^= 0x01;
    faults.corruptNextStore = false;
}

void VirtualPlovara::sendSampleData()
{
    const auto& bank = addressedBank();

    // After reset lastSampleAsked is -1, so sample data is only sent after a header request has
    // named a sample.
    if (lastSampleAsked < 0 || bank.samples[(size_t) lastSampleAsked].pcm.isEmpty())
        return reply (Id::dataUnavailable);

    sendBulk (bank.samples[(size_t) lastSampleAsked].pcm);
}

void VirtualPlovara::sendPatternData()
{
    const auto& bank = addressedBank();

    if (lastPatternAsked < 0 || bank.patterns[(size_t) lastPatternAsked].isEmpty())
        return reply (Id::dataUnavailable);

    sendBulk (bank.patterns[(size_t) lastPatternAsked]);
}

// Parameter changes always edit the current bank, even in dump mode, and bypass the not-ready and
// memory-protect checks. Unknown groups and indexes change nothing.
void VirtualPlovara::applyParameterChange (const SysExCommand& message)
{
    auto& bank = bankToChange (currentBank);
    const int group = message.word1;
    const int index = message.word2;
    const int value = signed14 (message.word3);

    if (group == bankGroup)
    {
        auto* block = bank.parameters.data();
        // Name letters keep 7 bits; index 16 stores a 16-bit value at bytes 8 and 9, clamped to
        // 200 to 3000; index 18 switches bit 7 of byte 11.
        if (index < nameLength)
            block[index] = (uint8_t) (value & 0x7f);
        else if (index == 16)
            ByteFields::putLittleEndian16 (block + 8, std::clamp (value, 200, 3000));
        else if (index == 18)
            setBits (block[11], 7, 1, value != 0 ? 1 : 0);
        return;
    }

    if (group >= firstSampleGroup && group < firstSampleGroup + numSamples)
    {
        auto* block = bank.samples[(size_t) (group - firstSampleGroup)].parameters.data();
        switch (index)
        {
            // Loop, BPM sync, reverse and effect switch share byte 8: bit 7, bits 5 and 6, bit 4
            // and bit 3.
            case 16: setBits (block[8], 7, 1, value); break;       // loop
            case 17: setBits (block[8], 5, 3, value); break;       // BPM sync
            case 18: setBits (block[8], 4, 1, value); break;       // reverse
            case 26: setBits (block[8], 3, 1, value); break;       // effect switch
            case 21: block[20] = (uint8_t) value; break;           // decay
            case 22: block[21] = (uint8_t) value; break;           // release
            case 24: block[23] = (uint8_t) value; break;           // level
            case 25: block[24] = (uint8_t) value; break;           // pan
            // Semitone and velocity intensity are stored offset by 64: a word of 0x3ff4 is -12 and
            // is stored as 52.
            case 27: block[25] = (uint8_t) (value + 64); break;    // semitone
            case 28: block[26] = (uint8_t) value; break;           // tune
            case 29: block[27] = (uint8_t) (value + 64); break;    // velocity intensity
            default:
                if (index < nameLength)
                    block[index] = (uint8_t) (value & 0x7f);
                break;
        }
        return;
    }

    if (group == effectGroup)
    {
        auto& effect = bank.effect;
        // Index 1 writes byte 0, indexes 2 and 3 their own bytes, and index 16 onward byte index -
        // 12, so 16 writes byte 4 and the last index writes the last byte; the optional callback
        // adds an offset chosen by byte 0 and the slot number.
        if (index == 1)
            effect[0] = (uint8_t) value;
        else if (index == 2 || index == 3)
            effect[(size_t) index] = (uint8_t) value;
        else if (index >= 16 && index < 16 + effectImageSize - 4)
            effect[(size_t) (index - 12)] = (uint8_t) (value + (effectSlotOffset ? effectSlotOffset (effect[0], index - 16) : 0));
    }
}

//==============================================================================
int VirtualPlovara::addressedBankIndex() const
{
    return dumpMode ? dumpBank : currentBank;
}

const VirtualPlovara::Bank& VirtualPlovara::addressedBank() const
{
    return banks[(size_t) addressedBankIndex()];
}

// Every bank store passes here so that reset restores the bank, hasSameStateAs compares it and the
// write listener is told.
VirtualPlovara::Bank& VirtualPlovara::bankToChange (int index)
{
    bankChanged[(size_t) index] = true;
    unreportedChange = true;
    return banks[(size_t) index];
}

// status21 is sent only where the caller allows it and the alternative success fault is set.
int VirtualPlovara::writeSuccessCode (bool alternativeAllowed) const
{
    return alternativeAllowed && faults.alternativeSuccessCodes ? Id::status21 : Id::writeAccepted;
}

// Keeps the newest maxLoggedMessages messages, dropping the oldest first.
void VirtualPlovara::log (const SysExCommand& message)
{
    if (received.size() >= maxLoggedMessages)
        received.erase (received.begin());

    received.push_back (message);
}

// Counts a fault down: true while the counter is positive, so a count of 3 affects the next three
// replies.
bool VirtualPlovara::takeReplyFault (int& counter)
{
    if (counter <= 0)
        return false;

    --counter;
    return true;
}

// dropReplies drops the next N replies without counting against repliesUntilSilent;
// repliesUntilSilent lets that many replies through and then drops all later ones, and a negative
// value turns it off. With 2, two replies go out and all later ones are dropped.
bool VirtualPlovara::dropsNextReply()
{
    if (takeReplyFault (faults.dropReplies) || faults.repliesUntilSilent == 0)
        return true;

    if (faults.repliesUntilSilent > 0)
        --faults.repliesUntilSilent;

    return false;
}

// Every reply carries the channel from the global data at the time it is sent.
void VirtualPlovara::reply (int id, std::function<void (SysExCommand&)> fill)
{
    SysExCommand message (id);
    message.channel = midiChannel();

    if (fill)
        fill (message);

    sendMessageBytes (message.encode());
}

// The drop check comes first, so a dropped reply does not use up a garble count.
void VirtualPlovara::sendMessageBytes (juce::MemoryBlock message)
{
    if (dropsNextReply())
        return;

    // A damaged reply: the byte before F7 gets bit 7, which no system
    // exclusive byte may have.
    if (takeReplyFault (faults.garbleReplies) && message.getSize() >= 2)
        static_cast<uint8_t*> (message.getData())[message.getSize() - 2] |= 0x80;

    const auto units = interpreter.makePackets (message.getData(), message.getSize(), unitSize);
    output (units.getData(), units.getSize());
}

// Bulk data goes out as the marker and then the bytes as they are, not cut into units; one drop
// check covers both and garbling never applies.
void VirtualPlovara::sendBulk (const juce::MemoryBlock& bytes)
{
    if (dropsNextReply())
        return;

    const auto marker = ReadPipeParser::makeBulkMarker();
    output (marker.getData(), marker.getSize());
    output (bytes.getData(), bytes.getSize());
}

// The unplug fault is a byte budget: with 100, sending 64 bytes leaves 36, and the next 64-byte
// send delivers only 36 bytes, then unplugs. After that output and receive do nothing until
// attach.
void VirtualPlovara::output (const void* bytes, size_t count)
{
    if (connected == nullptr || unplugged)
        return;

    if (faults.unplugAfterBytes >= 0 && (juce::int64) count >= faults.unplugAfterBytes)
    {
        connected->deliver (bytes, (size_t) faults.unplugAfterBytes, faults.replyDelayMs);
        faults.unplugAfterBytes = -1;
        unplugged = true;
        unplugRequested = true;
        return;
    }

    if (faults.unplugAfterBytes >= 0)
        faults.unplugAfterBytes -= (juce::int64) count;

    connected->deliver (bytes, count, faults.replyDelayMs);
}

//==============================================================================
bool VirtualPlovara::hasSameStateAs (const VirtualPlovara& other) const
{
    if (&other == this)
        return true;

    std::scoped_lock guard (lock, other.lock);

    if (currentBank != other.currentBank || global != other.global || dumpMode != other.dumpMode
        || dumpBank != other.dumpBank)
        return false;

    // Two unchanged banks are both the default bank.
    for (size_t i = 0; i < banks.size(); ++i)
        if ((bankChanged[i] || other.bankChanged[i]) && ! (banks[i] == other.banks[i]))
            return false;

    return true;
}

// Out-of-range indexes are clamped to the nearest bank; the bank is returned by value.
VirtualPlovara::Bank VirtualPlovara::getBank (int index) const
{
    std::lock_guard<std::mutex> guard (lock);
    return banks[(size_t) std::clamp (index, 0, numBanks - 1)];
}

// Marks the bank changed, so reset restores it and the write listener is told on the next receive
// that completes.
void VirtualPlovara::setBank (int index, const Bank& bank)
{
    std::lock_guard<std::mutex> guard (lock);
    bankToChange (std::clamp (index, 0, numBanks - 1)) = bank;
}

int VirtualPlovara::getCurrentBank() const
{
    std::lock_guard<std::mutex> guard (lock);
    return currentBank;
}

// Changes neither dump mode nor any change flag.
void VirtualPlovara::setCurrentBank (int index)
{
    std::lock_guard<std::mutex> guard (lock);
    currentBank = std::clamp (index, 0, numBanks - 1);
}

VirtualPlovara::GlobalImage VirtualPlovara::getGlobalData() const
{
    std::lock_guard<std::mutex> guard (lock);
    return global;
}

// Sets no change flag, so the write listener is not told of this.
void VirtualPlovara::setGlobalData (const GlobalImage& image)
{
    std::lock_guard<std::mutex> guard (lock);
    global = image;
}

bool VirtualPlovara::isInDumpMode() const
{
    std::lock_guard<std::mutex> guard (lock);
    return dumpMode;
}

int VirtualPlovara::getDumpBank() const
{
    std::lock_guard<std::mutex> guard (lock);
    return dumpBank;
}

// Takes no lock; callers inside this file already hold lock, and getMidiChannel takes it for
// outside callers.
int VirtualPlovara::midiChannel() const
{
    return global[1] & 0x0f;
}

bool VirtualPlovara::memoryProtectOn() const
{
    return (global[0] & memoryProtectBit) != 0;
}

int VirtualPlovara::getMidiChannel() const
{
    std::lock_guard<std::mutex> guard (lock);
    return midiChannel();
}

bool VirtualPlovara::isMemoryProtected() const
{
    std::lock_guard<std::mutex> guard (lock);
    return memoryProtectOn();
}

// Changes bit 4 of byte 0 only.
void VirtualPlovara::setMemoryProtect (bool on)
{
    std::lock_guard<std::mutex> guard (lock);
    setBits (global[0], 4, 1, on ? 1 : 0);
}

VirtualPlovara::Faults VirtualPlovara::getFaults() const
{
    std::lock_guard<std::mutex> guard (lock);
    return faults;
}

void VirtualPlovara::setFaults (const Faults& newFaults)
{
    std::lock_guard<std::mutex> guard (lock);
    faults = newFaults;
}

void VirtualPlovara::setEffectSlotOffset (EffectSlotOffset offset)
{
    std::lock_guard<std::mutex> guard (lock);
    effectSlotOffset = std::move (offset);
}

std::vector<SysExCommand> VirtualPlovara::getReceivedMessages() const
{
    std::lock_guard<std::mutex> guard (lock);
    return received;
}

void VirtualPlovara::clearReceivedMessages()
{
    std::lock_guard<std::mutex> guard (lock);
    received.clear();
}

//==============================================================================
juce::MemoryBlock VirtualPlovara::saveState() const
{
    std::lock_guard<std::mutex> guard (lock);
    juce::MemoryOutputStream out;
    auto writeBlock = [&out] (const juce::MemoryBlock& block)
    {
        out.writeInt ((int) block.getSize());
        out.write (block.getData(), block.getSize());
    };

    out.write (stateMagic, sizeof (stateMagic));
    out.writeInt (stateVersion);
    out.writeByte ((char) currentBank);
    out.write (global.data(), global.size());

    for (auto& bank : banks)
    {
        out.write (bank.parameters.data(), bank.parameters.size());
        out.write (bank.effect.data(), bank.effect.size());

        for (auto& sample : bank.samples)
        {
            out.write (sample.header.data(), sample.header.size());
            out.write (sample.parameters.data(), sample.parameters.size());
            writeBlock (sample.pcm);
        }

        for (auto& pattern : bank.patterns)
            writeBlock (pattern);
    }

    return out.getMemoryBlock();
}

// Everything is read into a separate set of banks first, and the device is only changed after the
// whole state has been read, so a failed load leaves the device as it was. Bytes after the last
// pattern are ignored.
bool VirtualPlovara::loadState (const void* bytes, size_t size)
{
    juce::MemoryInputStream in (bytes, size, false);
    auto readExactly = [&in] (void* dest, size_t count) { return in.read (dest, (int) count) == (int) count; };
    auto readBlock = [&] (juce::MemoryBlock& block, juce::int64 limit)
    {
        const int length = in.readInt();
        // Negative lengths, lengths over the limit and lengths past the end of the input are
        // refused before the block is resized.
        if (length < 0 || length > limit || length > in.getNumBytesRemaining())
            return false;
        block.setSize ((size_t) length);
        return readExactly (block.getData(), (size_t) length);
    };

    char magic[4] = {};
    if (! readExactly (magic, sizeof (magic)) || std::memcmp (magic, stateMagic, sizeof (magic)) != 0
        || in.readInt() != stateVersion)
        return false;

    const int current = in.readByte();
    GlobalImage loadedGlobal {};
    auto loadedBanks = std::make_unique<std::array<Bank, numBanks>>();

    if (current < 0 || current >= numBanks || ! readExactly (loadedGlobal.data(), loadedGlobal.size()))
        return false;

    for (auto& bank : *loadedBanks)
    {
        if (! readExactly (bank.parameters.data(), bank.parameters.size())
            || ! readExactly (bank.effect.data(), bank.effect.size()))
            return false;

        for (auto& sample : bank.samples)
            if (! readExactly (sample.header.data(), sample.header.size())
                || ! readExactly (sample.parameters.data(), sample.parameters.size())
                || ! readBlock (sample.pcm, sampleMemorySize))
                return false;

        for (auto& pattern : bank.patterns)
            if (! readBlock (pattern, maxPatternSize))
                return false;
    }

    std::lock_guard<std::mutex> guard (lock);
    banks = std::move (*loadedBanks);
    // Every loaded bank counts as changed, so reset brings back the defaults and hasSameStateAs
    // compares them all; dump mode ends, but the last-asked indexes and faults stay.
    bankChanged.fill (true);
    currentBank = current;
    global = loadedGlobal;
    dumpMode = false;
    return true;
}
