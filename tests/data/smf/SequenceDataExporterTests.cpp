/*
 * Tests the export of a pattern block to a Standard MIDI File of format 0, with one track at 96
 * ticks per quarter note. One helper builds pattern blocks byte by byte. Another exports them into
 * a temporary file and returns the result code, the message key and the file's bytes. The tests
 * compare those bytes with expected ones or read them back with juce::MidiFile and the importer.
 * They cover the initial pattern, the channel of each part, the keyboard sample as a program
 * change, the recorded-length notice, refused blocks and files that cannot be opened.
 */
#include "TestSupport.h"

#include "data/ByteFields.h"
#include "data/SequenceData.h"
#include "data/smf/SequenceDataExporter.h"
#include "data/smf/SequenceDataImporter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace
{
// A pattern block with the given events from offset 512; only the fields
// the export reads are filled in.
SequenceData patternWith (int lengthParameter, int recordedLength, std::initializer_list<int> events, int keyboardSample = 0)
{
    // Layout: a 16-byte header with the big-endian length parameter at byte 8 and the recorded
    // length at 10, zeros up to 416, 0xFF up to 480, the keyboard sample at 480, 0xFF up to 488,
    // the eight-byte name up to 496, 0xFF up to 512, then the events.
    ByteBuilder b;
    b.text ("SEQP").be32 (0).be16 (lengthParameter).be16 (recordedLength).be32 (0)
     .fill (0, 400).fill (0xFF, 64).add ({ keyboardSample }).fill (0xFF, 7).text ("GROOVE  ").fill (0xFF, 16)
     .add (events);

    SequenceData pattern;
    // The result is checked here, so a malformed test block fails where it is built.
    EXPECT_TRUE (pattern.setBlock (b.bytes.data(), b.bytes.size()));
    return pattern;
}

struct Exported
{
    // ok and code start as failure values; smf stays empty when no file was written.
    bool ok = false;
    int code = -1;
    juce::String key;
    Bytes smf;
};

Exported exportPattern (const SequenceData& pattern, int part0Channel = 0, int part1Channel = 1)
{
    // The folder lives only for this call, so the file's bytes are copied out before it returns.
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("out.mid");
    SequenceDataExporter exporter;

    Exported exported;
    exported.ok = exporter.exportSmf (pattern, file, part0Channel, part1Channel);
    exported.code = exporter.getResultCode();
    exported.key = exporter.getResultMessageKey();

    juce::MemoryBlock data;
    // A failed export leaves no file, and smf then stays empty.
    if (file.loadFileAsData (data))
        exported.smf = Bytes (static_cast<const uint8_t*> (data.getData()),
                              static_cast<const uint8_t*> (data.getData()) + data.getSize());
    return exported;
}

ByteBuilder headersFor (int trackLength)
{
    ByteBuilder b;
    // The 14-byte header chunk (length 6, format 0, one track, division 96), then the track
    // chunk's tag and big-endian length: 22 bytes before the events.
    b.text ("MThd").add ({ 0, 0, 0, 6, 0, 0, 0, 1, 0, 96 }).text ("MTrk").be32 (trackLength);
    return b;
}
}

TEST (SequenceDataExporter, TheInitialPatternIs49Bytes)
{
    auto exported = exportPattern (SequenceData());
    ASSERT_TRUE (exported.ok);
    EXPECT_EQ (exported.code, SequenceDataExporter::success);
    EXPECT_EQ (exported.key, "SeqExport_Success");

    // 27 track bytes: the name event of 12, the tempo event of 7, the program change of 3 and the
    // end of 5, whose delta 0x8C 0x00 is 12 * 128 = 1536 ticks, four measures of 384; with the 22
    // header bytes that is 49.
    auto expected = headersFor (27);
    expected.add ({ 0x00, 0xFF, 0x03, 0x08 }).text ("INITPTRN")
            .add ({ 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 })
            .add ({ 0x00, 0xC1, 0x00 })
            .add ({ 0x8C, 0x00, 0xFF, 0x2F, 0x00 });
    EXPECT_EQ (exported.smf, expected.bytes);
    EXPECT_EQ (exported.smf.size(), 49u);
}

TEST (SequenceDataExporter, NotesGoToTheChannelsOfTheirParts)
{
    // Part 0 on channel 10 (index 9), part 1 on channel 3 (index 2); the
    // keyboard-mode sample is the program of part 1.
    auto pattern = patternWith (2, 2, { 0xFF, 0x00, 0x00, 0x06,
                                        0x90, 0x24, 0x64, 0x01,
                                        0x91, 0x30, 0x50, 0x01,
                                        0xF0, 0x00, 0x00, 0x60,
                                        0x80, 0x24, 0x00, 0x01,
                                        0xF0, 0x00, 0x01, 0x20,
                                        0xFF, 0x01, 0x00, 0x03,
                                        0xF0, 0x00, 0x00, 0x10,
                                        0x81, 0x30, 0x00, 0x01,
                                        0xF0, 0x00, 0x01, 0x70,
                                        0xFF, 0x02, 0x00, 0x01 }, 35);
    // Only the low four bits of 0x19 count, so part 0 goes to channel index 9: note-on 0x90
    // becomes 0x99 and note-off 0x80 becomes 0x89.
    auto exported = exportPattern (pattern, 0x19, 2);
    ASSERT_TRUE (exported.ok);

    // The pattern's waits become MIDI deltas: 96 to the first note-off, then 288 + 16 to the
    // second, then the last 368 ticks reach the end at 768, two measures of 384.
    auto expected = headersFor (44);
    expected.add ({ 0x00, 0xFF, 0x03, 0x08 }).text ("GROOVE  ")
            .add ({ 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 })
            .add ({ 0x00, 0xC2, 0x23 })
            .add ({ 0x00, 0x99, 0x24, 0x64 })
            .add ({ 0x00, 0x92, 0x30, 0x50 })
            .add ({ 0x60, 0x89, 0x24, 0x00 })
            .add ({ 0x82, 0x30, 0x82, 0x30, 0x00 })          // 288 + 16 ticks
            .add ({ 0x82, 0x70, 0xFF, 0x2F, 0x00 });         // 368 ticks
    EXPECT_EQ (exported.smf, expected.bytes);
}

TEST (SequenceDataExporter, AKeyboardSampleByteThatNamesNoSampleIsProgramZero)
{
    // None of these bytes names a sample, so each exports as program 0.
    for (int byte : { 0xFF, 36, 0xC0 })
    {
        auto exported = exportPattern (patternWith (1, 0, { 0xFF, 0x00, 0x00, 0x01 }, byte));
        ASSERT_TRUE (exported.ok);
        // The program change follows the 22 header bytes, the 12-byte name event and the 7-byte
        // tempo event; its fourth byte is the delta of the end event.
        const Bytes programChange (exported.smf.begin() + 22 + 12 + 7, exported.smf.begin() + 22 + 12 + 7 + 4);
        EXPECT_EQ (programChange, (Bytes { 0x00, 0xC1, 0x00, 0x00 })) << byte;
    }
}

TEST (SequenceDataExporter, AnotherReaderSeesTheSameNotesAtTheSameTimes)
{
    auto pattern = patternWith (4, 4, { 0xFF, 0x00, 0x00, 0x05,
                                        0x90, 0x3C, 0x64, 0x01,
                                        0xF0, 0x00, 0x00, 0x30,
                                        0x91, 0x40, 0x20, 0x01,
                                        0xF0, 0x00, 0x01, 0x50,
                                        0xFF, 0x01, 0x00, 0x04,
                                        0xF0, 0x00, 0x00, 0x06,
                                        0x80, 0x3C, 0x00, 0x01,
                                        0xF0, 0x00, 0x01, 0x7A,
                                        0xFF, 0x02, 0x00, 0x04,
                                        0xF0, 0x00, 0x00, 0x08,
                                        0x81, 0x40, 0x00, 0x01,
                                        0xF0, 0x00, 0x01, 0x78,
                                        0xFF, 0x03, 0x00, 0x02,
                                        0xF0, 0x00, 0x01, 0x80,
                                        0xFF, 0x04, 0x00, 0x01 }, 5);
    // Four bytes per event over the first four measures, whose markers count 5, 4, 4 and 2 events;
    // the lone marker of measure 4 is left out.
    const size_t recordedBytes = 4 * (5 + 4 + 4 + 2);
    // juce::MidiMessage numbers channels from 1, so indexes 4 and 11 read back as channels 5 and
    // 12.
    auto exported = exportPattern (pattern, 4, 11);
    ASSERT_TRUE (exported.ok);

    juce::MemoryInputStream in (exported.smf.data(), exported.smf.size(), false);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), 96);
    ASSERT_EQ (midi.getNumTracks(), 1);

    struct Seen { double time; int channel; bool on; int note; int velocity; };
    std::vector<Seen> notes;
    int program = -1;
    const auto& track = *midi.getTrack (0);

    for (const auto* holder : track)
    {
        const auto& m = holder->message;
        if (m.isNoteOnOrOff())
            notes.push_back ({ m.getTimeStamp(), m.getChannel(), m.isNoteOn(), m.getNoteNumber(), m.getVelocity() });
        if (m.isProgramChange())
            program = m.getProgramChangeNumber() + 16 * m.getChannel();
    }

    ASSERT_EQ (notes.size(), 4u);
    EXPECT_EQ (notes[0].time, 0.0);   EXPECT_EQ (notes[0].channel, 5);  EXPECT_TRUE (notes[0].on);  EXPECT_EQ (notes[0].note, 0x3C);
    EXPECT_EQ (notes[0].velocity, 0x64);
    EXPECT_EQ (notes[1].time, 48.0);  EXPECT_EQ (notes[1].channel, 12); EXPECT_TRUE (notes[1].on);  EXPECT_EQ (notes[1].note, 0x40);
    // The times trace the waits: 48, then 336 more to the barline at 384, then 6 into measure 1
    // gives 390; 378 more ends measure 1 at 768, and 8 into measure 2 gives 776.
    EXPECT_EQ (notes[2].time, 390.0); EXPECT_EQ (notes[2].channel, 5);  EXPECT_FALSE (notes[2].on);
    EXPECT_EQ (notes[3].time, 776.0); EXPECT_EQ (notes[3].channel, 12); EXPECT_FALSE (notes[3].on); EXPECT_EQ (notes[3].note, 0x40);
    EXPECT_EQ (program, 5 + 16 * 12);
    // Four measures of 384 ticks.
    EXPECT_EQ (track.getEndTime(), 4.0 * 384);

    // And reading it back gives the same pattern.
    SequenceData back;
    SequenceDataImporter importer;
    // Importing with the same channels must give back the recorded events byte for byte.
    ASSERT_EQ (importer.importSmf (exported.smf.data(), exported.smf.size(), back, 4, 11), SequenceDataImporter::imported);
    EXPECT_EQ (back.getRecordedLength(), 4);
    EXPECT_EQ (back.getName(), "GROOVE");
    EXPECT_EQ (back.getKeyboardSample(), 5);
    EXPECT_EQ (Bytes (back.getBytes() + 512, back.getBytes() + 512 + recordedBytes),
               Bytes (pattern.getBytes() + 512, pattern.getBytes() + 512 + recordedBytes));
}

TEST (SequenceDataExporter, AllRecordedMeasuresAreExportedAfterTheNotice)
{
    SequenceData pattern;
    // Writes 2 into the length parameter at byte 8 while the recorded length stays as it was; that
    // difference calls for the notice, while a default block needs none.
    ByteFields::putBigEndian16 (pattern.getBytes() + 8, 2);
    EXPECT_TRUE (SequenceDataExporter::needsRecordedLengthNotice (pattern));
    EXPECT_FALSE (SequenceDataExporter::needsRecordedLengthNotice (SequenceData()));
    EXPECT_EQ (SequenceDataExporter::recordedLengthNoticeKey, "SeqExport_NoticeRecordedLength");

    auto exported = exportPattern (pattern);
    ASSERT_TRUE (exported.ok);
    // The export still runs over all four recorded measures, not the two of the length parameter.
    EXPECT_EQ (Bytes (exported.smf.end() - 5, exported.smf.end()), (Bytes { 0x8C, 0x00, 0xFF, 0x2F, 0x00 }));   // 1536 ticks

    // A short block has no lengths to compare.
    SequenceData tiny;
    tiny.setSize (100);
    EXPECT_FALSE (SequenceDataExporter::needsRecordedLengthNotice (tiny));
}

TEST (SequenceDataExporter, RefusesBlocksItCannotRead)
{
    auto failure = [] (const SequenceData& pattern)
    {
        auto exported = exportPattern (pattern);
        EXPECT_FALSE (exported.ok);
        EXPECT_TRUE (exported.smf.empty());   // nothing written
        return exported.key;
    };

    SequenceData notAPattern;
    // Changing the first byte of a default block breaks its header.
    notAPattern.getBytes()[0] = 'X';
    EXPECT_EQ (failure (notAPattern), "SeqExport_Error_Header");

    SequenceData empty;
    empty.setSize (0);
    EXPECT_EQ (failure (empty), "SeqExport_Error_Header");

    // The event 0x70 0x00 0x00 0x00 has a status the export does not read, so the data is refused
    // rather than the header.
    EXPECT_EQ (failure (patternWith (1, 1, { 0xFF, 0x00, 0x00, 0x02, 0x70, 0x00, 0x00, 0x00 })), "SeqExport_Error_Data");

    // No marker of an unrecorded measure before the block ends, also when
    // the last event is cut short, and a block too short for its header.
    EXPECT_EQ (failure (patternWith (1, 1, { 0xFF, 0x00, 0x00, 0x02, 0xF0, 0x00, 0x01, 0x80 })), "SeqExport_ErrorSeqSize");
    EXPECT_EQ (failure (patternWith (1, 1, { 0xFF, 0x00, 0x00, 0x02, 0xFF, 0x01 })), "SeqExport_ErrorSeqSize");
    SequenceData headerOnly;
    headerOnly.setSize (300);
    // 300 bytes end before the events, which start at 512.
    EXPECT_EQ (failure (headerOnly), "SeqExport_ErrorSeqSize");
}

TEST (SequenceDataExporter, ReplacesFilesAndReportsOnesItCannotWrite)
{
    TemporaryFolder temp;
    const auto target = temp.folder.getChildFile ("song.mid");
    // Longer than the 49-byte export, so the size check shows that the file was replaced rather
    // than partly overwritten.
    target.replaceWithText ("an older and longer file than the one that replaces it, surely");

    SequenceDataExporter exporter;
    EXPECT_TRUE (exporter.exportSmf (SequenceData(), target, 0, 1));
    EXPECT_EQ (target.getSize(), 49);

    // A folder that does not exist makes the file fail to open.
    EXPECT_FALSE (exporter.exportSmf (SequenceData(), temp.folder.getChildFile ("no/such/folder/song.mid"), 0, 1));
    EXPECT_EQ (exporter.getResultCode(), SequenceDataExporter::failedToOpenFile);
    EXPECT_EQ (exporter.getResultMessageKey(), "SeqExport_FailedToOpenFile");
}
