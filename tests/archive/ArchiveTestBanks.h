#pragma once

#include "TestSupport.h"

#include "data/AllData.h"
#include "data/smf/SequenceDataImporter.h"
#include "data/SamplePcmCodec.h"

// Banks made by hand for the folder tests: every parameter off its default,
// mono and stereo audio at every rate, a guard frame that is not silent,
// empty slots of both shapes, and all 16 patterns of several kinds.
namespace ArchiveTestBanks
{
    // Audio made of exact 16-bit values, as a bank file gives it.
    inline void fill (SampleData& sample, int channels, int frames, double rate, int seed)
    {
        sample.resize (channels, frames, rate, false);
        for (int c = 0; c < channels; ++c)
            for (int f = 0; f < frames; ++f)
                sample.getAudio().setSample (c, f, SamplePcmCodec::decodeValue ((int16_t) ((f * 997 + c * 4099 + seed * 131) % 60000 - 30000)));
    }

    inline void setAllParameters (SampleData& sample, int seed)
    {
        const int values[SampleData::numParameters] = { 10 + seed, 50, -5 - seed, 3, 70, 100, 30, 1300 + seed, 2, 5, 2, 0, 1, 1 };
        for (int i = 0; i < SampleData::numParameters; ++i)
            sample.setParameter (i, values[i]);
    }

    // A pattern with one note in its first measure, read from an SMF written by hand.
    inline void fillWithNotes (SequenceData& pattern, const char* name, int note)
    {
        TestSupport::ByteBuilder smf;
        smf.text ("MThd").add ({ 0, 0, 0, 6, 0, 0, 0, 1, 0, 96 }).text ("MTrk").be32 (24)
           .add ({ 0, 0xFF, 0x03, 8 }).text (name)
           .add ({ 0, 0x90, note, 100, 0x60, 0x80, note, 0, 0, 0xFF, 0x2F, 0 });
        SequenceDataImporter().importSmf (smf.bytes.data(), smf.bytes.size(), pattern, 0, 1);
    }

    inline void makeBank (BankData& bank, int seed = 0)
    {
        bank.setName (seed == 0 ? "TEST/BNK" : "OTHER");
        bank.setTempo (1234 + seed);
        bank.setAudioInThruFx (false);

        // Delay, with knob 1 on a parameter, knob 2 on a slot the type does
        // not use, the reserved byte set and a byte in an unused slot.
        auto image = bank.getEffect().getImage();
        image[0] = 7;
        image[1] = 5;
        image[2] = 3;
        image[3] = 30;
        for (int slot = 0; slot < 9; ++slot)
            image[(size_t) (4 + slot)] = (uint8_t) (slot + 1 + seed);
        image[4 + 25] = 9;
        bank.getEffect().setImage (image);

        const double rates[] = { 48000.0, 24000.0, 12000.0, 6000.0 };
        for (int slot = 0; slot < 4; ++slot)
        {
            auto& sample = bank.getSample (slot);
            fill (sample, 1 + slot % 2, 40 + slot, rates[slot], slot + seed);
            setAllParameters (sample, slot);
            sample.setName (juce::String ("SND:") + juce::String (slot));
            sample.setSourceFileName ("source file " + juce::String (slot));
            sample.setHeaderFlag (slot != 1);
        }

        // A guard frame that is not silent.
        bank.getSample (0).getAudio().setSample (0, 39, SamplePcmCodec::decodeValue (1234));

        // Empty slots: mono at 24 kHz, and a stereo sample of its guard frame alone.
        bank.getSample (4).resize (1, 0, 24000.0, false);
        fill (bank.getSample (5), 2, 1, 48000.0, 5);

        for (int i = 0; i < SequenceSet::numPatterns; ++i)
            bank.getPattern (i)->setName ("PTN " + juce::String (i + seed));

        fillWithNotes (*bank.getPattern (0), "BEAT    ", 60);
        fillWithNotes (*bank.getPattern (5), "GROOVE  ", 62);
        bank.getPattern (1)->setKeyboardSample (5);
        bank.getPattern (1)->getBytes()[420] = 0x12;   // a byte that nothing interprets

        // A note, then an event of no known kind: no MIDI file can hold it.
        fillWithNotes (*bank.getPattern (2), "DAMAGED ", 64);
        bank.getPattern (2)->getBytes()[512 + 4 * 5] = 0x42;

        const uint8_t shortBlock[] = { 'S', 'E', 'Q', 'P', 0, 0, 0, 8 };
        bank.getPattern (3)->setBlock (shortBlock, sizeof (shortBlock));
        bank.getPattern (4)->setBlock (nullptr, 0);
    }

    inline TestSupport::Bytes bytesOf (Data& data)
    {
        juce::MemoryOutputStream out;
        data.writeTo (out);
        return TestSupport::bytesOf (out);
    }
}
