#pragma once

#include "SimulatedUsbBus.h"
#include "TestSupport.h"

#include "device/transport/DirectUsbAccess.h"
#include "device/transport/LibUsbDriver.h"
#include "device/sessions/UsbSession.h"

#include <gtest/gtest.h>

#include <chrono>

namespace UsbTestSupport
{
    // A Plovara on the simulated bus and the program's access to it through
    // libusb, published for the sessions.
    struct UsbFixture : ::testing::Test
    {
        ~UsbFixture() override
        {
            access.close();
            UsbSession::setCurrentAccess (nullptr);
        }

        void plug (const UsbPlovaraEmulation::Options& options = {})
        {
            emulation = bus.plug (device, options);
        }

        void open()
        {
            ASSERT_EQ (access.open(), UsbAccess::opened);
            UsbSession::setCurrentAccess (&access);
        }

        // Runs the session on this thread: its error key, empty on success.
        juce::String run (UsbSession& session, int replyTimeoutMs = 2000)
        {
            session.setReplyTimeout (replyTimeoutMs);
            const auto start = std::chrono::steady_clock::now();
            session.run();
            lastRunSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            return session.getErrorKey();
        }

        void setFaults (std::function<void (VirtualPlovara::Faults&)> change)
        {
            auto faults = device->getFaults();
            change (faults);
            device->setFaults (faults);
        }

        // Sample i of bank b on the device: mono, bytes of PCM counting up.
        void putSample (int bankIndex, int sampleIndex, int pcmBytes)
        {
            auto bank = device->getBank (bankIndex);
            auto& sample = bank.samples[(size_t) sampleIndex];
            const int frames = pcmBytes / 2;
            // Byte count (little-endian), 48 kHz (1200), mono.
            sample.header = { (uint8_t) pcmBytes, (uint8_t) (pcmBytes >> 8), (uint8_t) (pcmBytes >> 16),
                              (uint8_t) (pcmBytes >> 24), 0xb0, 0x04, 0x00, 0xff };
            sample.pcm.setSize ((size_t) frames * 2);
            for (int i = 0; i < pcmBytes; ++i)
                static_cast<uint8_t*> (sample.pcm.getData())[i] = (uint8_t) (i * 7 + sampleIndex);
            device->setBank (bankIndex, bank);
        }

        TestSupport::ScopedBufferIds bufferIds;
        SimulatedUsbBus bus;
        std::shared_ptr<VirtualPlovara> device = std::make_shared<VirtualPlovara>();
        std::shared_ptr<UsbPlovaraEmulation> emulation;
        DirectUsbAccess access { std::make_unique<LibUsbDriver>() };
        double lastRunSeconds = 0.0;
    };
}
