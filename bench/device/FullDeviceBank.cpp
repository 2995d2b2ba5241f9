/*
 * Builds a bank whose sample memory is full: one stereo 48 kHz sine is encoded into a header,
 * parameter block and PCM for each sample slot of the default bank, and each pattern is replaced
 * by the block of a SequenceData sized 22000.
 */
#include "FullDeviceBank.h"

#include "data/SampleData.h"
#include "data/SequenceData.h"
#include "data/SampleDeviceImage.h"

#include <cmath>

namespace
{
// 36 stereo samples of 106496 frames fill the 15335424 bytes of a bank.
constexpr int fullSampleFrames = 106496;
constexpr int patternSize = 22000;
}

VirtualPlovara::Bank FullDeviceBank::make()
{
    SampleData sample;
    sample.resize (2, fullSampleFrames, 48000.0, false);

    for (int f = 0; f < fullSampleFrames; ++f)
        for (int c = 0; c < 2; ++c)
            sample.getAudio().setSample (c, f, (float) std::sin (0.01 * f + c));

    auto bank = VirtualPlovara::makeDefaultBank();

    for (auto& deviceSample : bank.samples)
    {
        SampleDeviceImage::buildHeader (sample, deviceSample.header.data());
        SampleDeviceImage::buildParameterBlock (sample, deviceSample.parameters.data());
        // The PCM block is sized to the encoded byte count before encodePcm writes into it.
        deviceSample.pcm.setSize ((size_t) sample.getPcmByteCount());
        SampleDeviceImage::encodePcm (sample, static_cast<uint8_t*> (deviceSample.pcm.getData()), sample.getPcmByteCount());
    }

    for (auto& pattern : bank.patterns)
    {
        SequenceData data;
        data.setSize (patternSize);
        pattern = data.getBlock();
    }

    return bank;
}
