#pragma once

#include "data/EffectData.h"

class JsonFields;

// The effect of bank.json: its type by name, the slot and name of the
// parameter on each knob, and every parameter of the type, slot by slot
// (types have twin parameters of one name), with its name, value and the
// text the effect page shows for it. Bytes that no parameter of the type
// explains (the reserved byte, slots the type does not use, a type unknown
// to the table) are kept as numbers, so that the image comes back to the
// byte. Reading takes the slots; a name that is given must be the slot's.
namespace EffectJson
{
    // `bankTempo` (tenths of a beat per minute) decides the texts that
    // depend on the tempo.
    juce::var toJson (const EffectData::Image& image, int bankTempo);

    EffectData::Image fromJson (const JsonFields& effect);
}
