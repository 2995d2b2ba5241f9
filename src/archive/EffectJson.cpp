/*
 * Converts a bank's effect image into the effect entry of bank.json and back. EffectParameterTable
 * tells which slots each type uses, and gives their names, offsets and defaults. Writing gives
 * each used slot its signed value and display text, and keeps every other nonzero byte by number.
 * Reading starts from a zeroed image, fills in the type's defaults, and then lays the given
 * parameters and other slots over them. As a result, unused bytes that were left out come back as
 * zero.
 */
#include "archive/EffectJson.h"

#include "archive/JsonFields.h"
#include "data/EffectParameterAccessor.h"
#include "resources/StringTable.h"

namespace EffectJson
{
namespace
{
const StringTable& parameterStrings()
{
    // The table is built once, on first use.
    static const StringTable strings ("ParameterStrings");
    return strings;
}

const EffectParameterTable table;

const EffectParameterInfo* usedSlot (int type, int slot)
{
    const auto* info = table.getParameterInfo (type, slot);
    // A slot counts only where the table has an entry for it and marks that entry as existing.
    return info != nullptr && info->exists ? info : nullptr;
}

int typeNamed (const juce::String& name)
{
    for (int type = 0; type < EffectParameterTable::numTypes; ++type)
        if (table.getTypeName (type) == name)
            return type;

    // Returns -1 for a name the table does not know, which fromJson refuses.
    return -1;
}

// A slot and, where a parameter of the type stands in it, its name.
juce::DynamicObject::Ptr slotToJson (int type, int slot)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("slot", slot);

    if (const auto* info = usedSlot (type, slot))
        object->setProperty ("name", info->name);

    return object;
}

int slotFromJson (const JsonFields& json, int type)
{
    // Any byte value is accepted as a slot; only a given name is checked against the type.
    const int slot = json.getInt ("slot", 0, 255);
    const auto* info = usedSlot (type, slot);

    // A name given for a slot the type does not use is refused, as is a name that does not match
    // the slot's parameter.
    if (json.has ("name") && (info == nullptr || json.getString ("name") != info->name))
        json.fail ("name", {});

    return slot;
}
}

juce::var toJson (const EffectData::Image& image, int bankTempo)
{
    EffectData effect;
    effect.setImage (image);
    const EffectParameterAccessor accessor (parameterStrings(), [bankTempo] { return bankTempo; });
    const int type = image[EffectData::typeByte];
    // An unknown type is written as a number rather than a name.
    const bool knownType = table.getTypeInfo (type) != nullptr;

    juce::Array<juce::var> parameters;
    juce::DynamicObject::Ptr otherSlots (new juce::DynamicObject());

    for (int slot = 0; slot < EffectData::numSlots; ++slot)
    {
        const int byte = image[(size_t) (EffectData::firstSlotByte + slot)];

        if (const auto* info = usedSlot (type, slot))
        {
            auto parameter = slotToJson (type, slot);
            // The value is the byte minus the parameter's offset: with offset 64, byte 70 is
            // written as 6.
            parameter->setProperty ("value", byte - info->offset);
            parameter->setProperty ("text", accessor.formatValue (effect, slot, accessor.getValue (effect, slot)));
            parameters.add (parameter.get());
        }
        else if (byte != 0)
        {
            // Zero bytes of unused slots are left out; fromJson starts from a zeroed image, so
            // they come back as zero.
            otherSlots->setProperty (juce::String (slot), byte);
        }
    }

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("type", knownType ? juce::var (table.getTypeName (type)) : juce::var (type));
    // The knob bytes hold slot numbers, which are written together with the name of the parameter
    // in that slot.
    object->setProperty ("knob1", slotToJson (type, image[EffectData::firstKnobByte]).get());
    object->setProperty ("knob2", slotToJson (type, image[EffectData::firstKnobByte + 1]).get());
    object->setProperty ("parameters", parameters);

    if (image[EffectData::reservedByte] != 0)
        object->setProperty ("reserved", image[EffectData::reservedByte]);

    if (! otherSlots->getProperties().isEmpty())
        object->setProperty ("otherSlots", otherSlots.get());

    return object.get();
}

EffectData::Image fromJson (const JsonFields& effect)
{
    EffectData::Image image {};

    const auto& typeValue = effect.getVar ("type");
    // A string is looked up by name; any other value must be a number from 0 to 255.
    const int type = typeValue.isString() ? typeNamed (typeValue.toString()) : effect.getInt ("type", 0, 255);

    if (type < 0)
        effect.fail ("type", {});

    image[EffectData::typeByte] = (uint8_t) type;
    image[EffectData::reservedByte] = (uint8_t) (effect.has ("reserved") ? effect.getInt ("reserved", 0, 255) : 0);
    image[EffectData::firstKnobByte] = (uint8_t) slotFromJson (effect.getObject ("knob1"), type);
    image[EffectData::firstKnobByte + 1] = (uint8_t) slotFromJson (effect.getObject ("knob2"), type);

    // Every parameter of the type, at its default when it is left out.
    for (int slot = 0; slot < EffectData::numSlots; ++slot)
        if (const auto* info = usedSlot (type, slot))
            image[(size_t) (EffectData::firstSlotByte + slot)] = (uint8_t) (info->defaultValue + info->offset);

    const auto parameters = effect.getArray ("parameters");

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto parameter = effect.objectAt ("parameters", parameters[i], i);
        const int slot = slotFromJson (parameter, type);
        const auto* info = usedSlot (type, slot);

        if (info == nullptr)
            parameter.fail ("slot", {});

        // This range keeps the byte within 0 to 255: with offset 64, values from -64 to 191 are
        // taken. If a slot is listed twice, its last value wins.
        const int value = parameter.getInt ("value", -info->offset, 255 - info->offset);
        image[(size_t) (EffectData::firstSlotByte + slot)] = (uint8_t) (value + info->offset);
    }

    if (effect.has ("otherSlots"))
    {
        const auto otherSlots = effect.getObject ("otherSlots");

        for (auto& name : otherSlots.getNames())
        {
            // Names must consist of decimal digits only; "07" is read as slot 7.
            const int slot = name.containsOnly ("0123456789") && name.isNotEmpty() ? name.getIntValue() : -1;

            // Slots the type uses are refused here, so a parameter's byte can be set only through
            // "parameters".
            if (slot < 0 || slot >= EffectData::numSlots || usedSlot (type, slot) != nullptr)
                otherSlots.fail (name, {});

            image[(size_t) (EffectData::firstSlotByte + slot)] = (uint8_t) otherSlots.getInt (name, 0, 255);
        }
    }

    return image;
}
}
