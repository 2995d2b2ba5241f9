#pragma once

#include "TestSupport.h"

#include "data/AllData.h"
#include "data/DataFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// A small collection of the user's files: the same snare as a WAV file, in
// slot 2 (D3) of a bank file and in slot 5 of bank B of a backup, a kick
// only in the bank file, and a pattern.
struct LibraryTestCollection
{
    static constexpr int snareFrames = 300;

    LibraryTestCollection()
    {
        bankFile().getParentDirectory().createDirectory();
        writeWave (folder.getChildFile ("snare.wav"));

        BankData bank;
        bank.setName ("DRUMS");
        putSnare (bank.getSample (2));
        bank.getSample (0).resize (2, 100, 24000.0, false);
        bank.getSample (0).getAudio().setSample (1, 10, 0.5f);
        bank.getSample (0).setName ("KICK");
        bank.getPattern (3)->setName ("GROOVE");
        EXPECT_TRUE (DataFile::write (bank, bankFile()));

        AllData backup (BankStorage::memory);
        BankData other;
        other.setName ("SPRING");
        putSnare (other.getSample (5));
        other.getSample (5).setName ("SNR2");
        backup.getBankSet().storeFrom (1, other);
        EXPECT_TRUE (DataFile::write (backup, backupFile()));
    }

    juce::File bankFile() const { return folder.getChildFile ("kits").getChildFile ("drums.plvr_bank"); }
    juce::File backupFile() const { return folder.getChildFile ("backup.plvr_all"); }
    juce::File waveFile() const { return folder.getChildFile ("snare.wav"); }

    static float snareValue (int frame) { return (float) ((frame * 37) % 200 - 100) / 128.0f; }

    // As an import stores it: the values and one silent frame more.
    static void putSnare (SampleData& sample)
    {
        sample.resize (1, snareFrames + 1, 48000.0, false);   // cleared: the last frame stays silent
        for (int f = 0; f < snareFrames; ++f)
            sample.getAudio().setSample (0, f, snareValue (f));
        sample.setName ("SNARE");
    }

    // 16-bit values exactly (the writer rounds floats its own way).
    static void writeWave (const juce::File& file)
    {
        std::vector<int> values;
        for (int f = 0; f < snareFrames; ++f)
            values.push_back ((int) (snareValue (f) * 32768.0f) * 65536);
        const int* channels[] = { values.data(), nullptr };

        std::unique_ptr<juce::OutputStream> out (file.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (out.get(), 48000.0, 1, 16, {}, 0));
        out.release();
        writer->write (channels, snareFrames);
    }

    TestSupport::ScopedBufferIds ids;
    TestSupport::TemporaryFolder temp;
    juce::File folder = temp.folder.getChildFile ("music");
};
