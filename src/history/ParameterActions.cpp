/*
 * Undoable edits of one sample parameter, a sample's name, a bank parameter of the edit bank, and
 * the edit bank's effect. Each perform first finds its target and checks its id or kind where it
 * has one, returning false with nothing saved if either fails. It then keeps the old value and the
 * document's modified flag, applies the new value, sends it to the device where possible and marks
 * the document modified. Undo finds the target again, puts the old value back, restores the flag
 * and sends the old value. A sample parameter the device cannot take switches the sample's
 * transmit notice on instead, and undo takes that notice back by its mark.
 */
#include "history/ParameterActions.h"

#include "data/DataCenter.h"

namespace
{
// Guards every lookup in the device table below and every get or set of a sample parameter:
// negative ids and ids at or past numParameters are rejected.
bool isSampleParameter (int id)
{
    return id >= 0 && id < SampleData::numParameters;
}
}

//==============================================================================
EditSampleParameterAction::EditSampleParameterAction (int index, int id, int value)
    : sampleIndex (index), parameterId (id), newValue (value)
{
}

int EditSampleParameterAction::deviceParameterFor (int id)
{
    // By id: pan, level, velocity intensity, semitone, tune, decay, release,
    // original BPM, start, end, BPM sync, loop, reverse, effect switch.
    static constexpr int deviceParameters[SampleData::numParameters] = {
        25, 24, 29, 27, 28, 21, 22, -1, -1, -1, 17, 16, 18, 26
    };

    // For example, id 0 gives 25 and id 7 gives -1. An id of 14 or -3 never reaches the array and
    // also gives -1.
    return isSampleParameter (id) ? deviceParameters[id] : -1;
}

bool EditSampleParameterAction::perform()
{
    auto* sample = findSample (sampleIndex);

    // A missing slot or a bad id fails here, before anything is saved, so no old value or notice
    // mark is recorded.
    if (sample == nullptr || ! isSampleParameter (parameterId))
        return false;

    // Read before markModified, so undo can return the document to unmodified if it was unmodified
    // before this edit.
    savedModified = isModified();
    oldValue = sample->getParameter (parameterId);
    sample->setParameter (parameterId, newValue);
    markModified();

    // Ids with a device number go out at once. The rest (a -1 in the table) only mark the sample
    // for a whole transmit, and the returned mark lets undo take back exactly this notice.
    if (isSentAsParameterChange())
        sendValue (newValue);
    else
        noticeMark = switchSampleNoticeOn (sampleIndex);

    // The sample's player is refreshed after the change, whether or not it was sent.
    refreshPlayer (sampleIndex);
    return true;
}

bool EditSampleParameterAction::undo()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr || ! isSampleParameter (parameterId))
        return false;

    sample->setParameter (parameterId, oldValue);
    restoreModified (savedModified);

    // Undo follows the same rule as perform, so a value that went out as a parameter change is
    // reverted the same way, and a notice is taken back only where one was switched on.
    if (isSentAsParameterChange())
        sendValue (oldValue);
    else
        undoSampleNotice (sampleIndex, noticeMark);

    refreshPlayer (sampleIndex);
    return true;
}

void EditSampleParameterAction::sendValue (int value) const
{
    // Each sample has its own block, offset from firstSampleBlock by the slot; for example, slot 3
    // is sent to firstSampleBlock + 3.
    sendParameterChange (firstSampleBlock + sampleIndex, deviceParameterFor (parameterId), value);
}

//==============================================================================
EditSampleNameAction::EditSampleNameAction (int index, const juce::String& name)
    : sampleIndex (index), newName (name)
{
}

void EditSampleNameAction::setName (SampleData& sample, const juce::String& name) const
{
    sample.setName (name);
    sendName (firstSampleBlock + sampleIndex, sample.getName());
}

bool EditSampleNameAction::perform()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    savedModified = isModified();
    oldName = sample->getName();
    setName (*sample, newName);
    markModified();
    return true;
}

bool EditSampleNameAction::undo()
{
    auto* sample = findSample (sampleIndex);

    if (sample == nullptr)
        return false;

    // Undo goes through setName as well, so the restored name also reaches the device.
    setName (*sample, oldName);
    restoreModified (savedModified);
    return true;
}

int EditSampleNameAction::getSizeInUnits()
{
    return newName.length() + 2 * oldName.length() + (int) sizeof (*this);
}

//==============================================================================
EditBankParameterAction::EditBankParameterAction (int parameterKind, int value, const juce::String& name)
    : kind (parameterKind), newValue (value), newName (name)
{
}

bool EditBankParameterAction::perform()
{
    auto* bank = findEditBank();

    // Kinds outside bankName to audioInThruFx fail here with nothing saved.
    if (bank == nullptr || kind < bankName || kind > audioInThruFx)
        return false;

    savedModified = isModified();
    oldName = bank->getName();
    // Only tempo keeps a numeric old value. Every other kind stores the switch as 0 or 1, which
    // the bankName case of apply never reads. The old name is kept for every kind, though only
    // bankName uses it.
    oldValue = kind == tempo ? bank->getTempo() : (bank->getAudioInThruFx() ? 1 : 0);
    apply (*bank, newValue, newName);
    markModified();
    return true;
}

bool EditBankParameterAction::undo()
{
    auto* bank = findEditBank();

    if (bank == nullptr)
        return false;

    restoreModified (savedModified);
    apply (*bank, oldValue, oldName);
    return true;
}

void EditBankParameterAction::apply (BankData& bank, int value, const juce::String& name) const
{
    constexpr int tempoParameter = 16;
    constexpr int audioInThruFxParameter = 18;

    // Each kind both stores the value in the bank and sends it to the bank's block, so perform and
    // undo keep the bank and the device in step through this one method.
    switch (kind)
    {
        case bankName:
            bank.setName (name);
            sendName (bankBlock, bank.getName());
            break;

        case tempo:
            bank.setTempo (value);
            sendParameterChange (bankBlock, tempoParameter, value);
            break;

        case audioInThruFx:
            // Any nonzero value turns the switch on.
            bank.setAudioInThruFx (value != 0);
            sendParameterChange (bankBlock, audioInThruFxParameter, value);
            break;

        default:
            break;
    }
}

//==============================================================================
EditEffectParameterAction::EditEffectParameterAction (int parameterKind, int knobOrSlot, int value)
    : kind (parameterKind), index (knobOrSlot), newValue (value)
{
}

EffectParameterAccessor::DeviceAddress EditEffectParameterAction::deviceAddress() const
{
    // Perform has already refused kinds outside the three, so the default case stands for
    // effectType.
    switch (kind)
    {
        case knobAssign:      return EffectParameterAccessor::knobAddress (index);
        case effectParameter: return EffectParameterAccessor::parameterAddress (index);
        default:              return EffectParameterAccessor::typeAddress();
    }
}

bool EditEffectParameterAction::perform()
{
    auto* center = findDataCenter();

    // An unknown kind or a missing data center records nothing.
    if (center == nullptr || kind < effectType || kind > effectParameter)
        return false;

    auto& effect = center->getEditBank().getEffect();
    const auto& accessor = center->getEffectAccessor();
    savedModified = isModified();
    // Saved before the switch below changes anything; undo restores the effect from this image,
    // not from oldValue.
    savedImage = effect.getImage();

    switch (kind)
    {
        case effectType:
            oldValue = effect.getType();
            // After the type byte changes, setDefaults fills in the new type's defaults, so one
            // type edit also rewrites the effect's other values.
            effect.setByte (EffectData::typeByte, newValue);
            accessor.setDefaults (effect);
            break;

        case knobAssign:
            // Only knobs 0 and 1 are read back; any other index keeps 0 as the value undo sends.
            oldValue = index == 0 || index == 1 ? accessor.getKnobAssign (effect, index) : 0;
            accessor.setKnobAssign (effect, index, newValue);
            break;

        default:
            oldValue = accessor.getValue (effect, index);
            accessor.setValue (effect, index, newValue);
            break;
    }

    const auto address = deviceAddress();
    // Only the edited value is sent, at the address deviceAddress picks for the kind.
    sendParameterChange (address.group, address.index, newValue);
    markModified();
    return true;
}

bool EditEffectParameterAction::undo()
{
    // Undo needs only the edit bank; perform needed the data center to reach the accessor.
    auto* bank = findEditBank();

    if (bank == nullptr)
        return false;

    // Putting the saved image back undoes, in one step, the edit and any defaults a type change
    // brought with it.
    bank->getEffect().setImage (savedImage);
    restoreModified (savedModified);

    if (kind != effectType)
    {
        const auto address = deviceAddress();
        sendParameterChange (address.group, address.index, oldValue);
    }
    else
    {
        // The old type's parameters and knobs all come back: the device
        // needs the whole effect, not one parameter. Like a parameter
        // change, it is left out when it would not reach the device.
        auto* context = ActionContext::getCurrent();
        // Each callback is checked before it is called. A missing context or callback skips the
        // send, and undo still reports success.
        if (context != nullptr && context->transmitEffect && context->deviceTakesParameterChanges
            && context->deviceTakesParameterChanges())
            context->transmitEffect();
    }

    return true;
}
