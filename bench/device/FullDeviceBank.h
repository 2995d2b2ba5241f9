#pragma once

#include "device/virtual/VirtualPlovara.h"

namespace FullDeviceBank
{
    // The device's bank: its sample memory full of stereo audio and 16 long
    // patterns.
    VirtualPlovara::Bank make();
}
