#pragma once

#include "device/virtual/VirtualPlovara.h"

namespace FullBank
{
    // The device's bank: its sample memory full of stereo audio and 16 long
    // patterns.
    VirtualPlovara::Bank make();
}
