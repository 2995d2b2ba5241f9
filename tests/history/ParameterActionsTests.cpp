/*
 * Tests that each parameter edit action, recorded through the fixture's `record` helper, changes
 * the sample, bank or effect data, sends the matching parameter-change messages through `manager`,
 * and sends the old value again on undo. `takeSentMessages` drains what the port received since
 * the last call, so each check sees only the messages of the step just before it. `center`'s
 * modified flag, `refreshedSamples` and `notices` show the effects on the rest of the program.
 * `setParameterChangeSettings` turns sending off in two tests: the edits still stand but nothing
 * goes out, not even the whole-effect transmit.
 */
#include "history/HistoryTestSupport.h"

#include "history/ParameterActions.h"
#include "history/TransactionNames.h"

using namespace HistoryTestSupport;
using TestSupport::Bytes;
using Messages = std::vector<Bytes>;

using ParameterActionsTest = DeviceHistoryFixture;

TEST_F (ParameterActionsTest, AKnobEditGoesToTheDeviceAndItsUndoSendsTheOldValue)
{
    // The sends checked below need an open port.
    ASSERT_TRUE (manager.isPortOpen());
    // A known old value, so that the undo message can be checked against it.
    sample (2).setParameter (SampleData::level, 90);

    ASSERT_TRUE (record (TransactionNames::editSampleParameter, new EditSampleParameterAction (2, SampleData::level, 100)));
    EXPECT_EQ (sample (2).getParameter (SampleData::level), 100);
    EXPECT_TRUE (center.isModified());
    // Only the edited sample is refreshed, once.
    EXPECT_EQ (refreshedSamples, std::vector<int> { 2 });
    // Sample 2 is block 18; "Level" is its parameter 24.
    EXPECT_EQ (takeSentMessages(), (Messages { { 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x12, 0x00, 0x18, 0x00, 0x64, 0x00, 0xF7 } }));
    // A parameter that travels as a single change does not mark the sample for a full
    // transmission, unlike the points and tempo in a later test.
    EXPECT_FALSE (notices.getSampleNotice (2));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sample (2).getParameter (SampleData::level), 90);
    // Undoing back to the saved state clears the modified flag again.
    EXPECT_FALSE (center.isModified());
    EXPECT_EQ (takeSentMessages(), (Messages { { 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x12, 0x00, 0x18, 0x00, 0x5A, 0x00, 0xF7 } }));
}

TEST_F (ParameterActionsTest, EachSampleParameterHasItsDeviceNumber)
{
    // Pan, level, velocity intensity, semitone, tune, decay, release, then
    // BPM sync, loop, reverse and the effect switch.
    const std::vector<std::pair<int, int>> sent {
        { SampleData::pan, 25 }, { SampleData::level, 24 }, { SampleData::veloInt, 29 }, { SampleData::semitone, 27 },
        { SampleData::tune, 28 }, { SampleData::decay, 21 }, { SampleData::release, 22 }, { SampleData::bpmSync, 17 },
        { SampleData::loop, 16 }, { SampleData::reverse, 18 }, { SampleData::fxSw, 26 }
    };

    // Each id is recorded as its own undo step, and every one sends exactly one message.
    for (auto [id, deviceParameter] : sent)
    {
        ASSERT_TRUE (record (TransactionNames::editSampleParameter, new EditSampleParameterAction (35, id, 1)));
        // The block follows the sample index by 16: sample 35 is block 51, as sample 2 is block 18
        // above and sample 1 is block 17 in the name test.
        EXPECT_EQ (takeSentMessages(), Messages { change (51, deviceParameter, 1) }) << "id " << id;
    }

    // Negative values travel in 14-bit two's complement.
    ASSERT_TRUE (record (TransactionNames::editSampleParameter, new EditSampleParameterAction (0, SampleData::veloInt, -63)));
    // -63 becomes 16384 - 63 = 16321 before it is split into two 7-bit bytes, low byte first as in
    // the tempo case below.
    EXPECT_EQ (takeSentMessages(), (Messages { { 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x10, 0x00, 0x1D, 0x00, 0x41, 0x7F, 0xF7 } }));
}

TEST_F (ParameterActionsTest, PointsAndOriginalTempoAreNotSentButMarkTheSampleForTransmission)
{
    // The sample gets audio first, so that start and end points of 500 fall inside it.
    fill (sample (4), 1, 1000, 0.1f);

    for (int id : { (int) SampleData::originalBpm, (int) SampleData::start, (int) SampleData::end })
    {
        // Clearing the notice before each step proves that this edit set it, not an earlier one.
        notices.setSampleNotice (4, false);
        ASSERT_TRUE (record (TransactionNames::editSampleParameter, new EditSampleParameterAction (4, id, 500)));
        EXPECT_TRUE (notices.getSampleNotice (4));
        EXPECT_EQ (sample (4).getParameter (id), 500);

        // The same for the undo: it marks the sample again, because the device now holds the wrong
        // value.
        notices.setSampleNotice (4, false);
        ASSERT_TRUE (history.undo());
        EXPECT_TRUE (notices.getSampleNotice (4));
    }

    // None of the three ids sent anything, whether on edit or on undo, across all loop rounds.
    EXPECT_TRUE (takeSentMessages().empty());
}

TEST_F (ParameterActionsTest, ChangesAreDroppedWhenTheUserTurnedThemOffButTheEditStands)
{
    // The first callback answers false: parameter changes are off for the rest of this test.
    manager.setParameterChangeSettings ([] { return false; }, [] { return 0; });

    ASSERT_TRUE (record (TransactionNames::editSampleParameter, new EditSampleParameterAction (0, SampleData::pan, 10)));
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.redo());
    // After undo and redo the value is the edited one, even though nothing reached the device.
    EXPECT_EQ (sample (0).getParameter (SampleData::pan), 10);
    EXPECT_TRUE (takeSentMessages().empty());
}

TEST_F (ParameterActionsTest, TheRangeToPointsCommandIsUndoneInOneStep)
{
    fill (sample (1), 2, 1000, 0.1f);
    const int oldStart = sample (1).getParameter (SampleData::start);
    const int oldEnd = sample (1).getParameter (SampleData::end);

    // Both edits go into one transaction, so a single undo takes back start and end together.
    history.beginNewTransaction (TransactionNames::editSampleParameter);
    ASSERT_TRUE (history.perform (new EditSampleParameterAction (1, SampleData::start, 100)));
    ASSERT_TRUE (history.perform (new EditSampleParameterAction (1, SampleData::end, 200)));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sample (1).getParameter (SampleData::start), oldStart);
    EXPECT_EQ (sample (1).getParameter (SampleData::end), oldEnd);
    // Nothing is left to undo, which shows the two performs made one step.
    EXPECT_FALSE (history.canUndo());
}

TEST_F (ParameterActionsTest, ASampleNameIsSentPaddedToEightCharacters)
{
    // The name is stored in upper case, and each of its eight characters goes out as its own
    // change, parameters 0 to 7 of the sample's block.
    ASSERT_TRUE (record (TransactionNames::editSampleName, new EditSampleNameAction (1, "kick")));
    EXPECT_EQ (sample (1).getName(), "KICK");
    EXPECT_EQ (takeSentMessages(), (Messages { change (17, 0, 'K'), change (17, 1, 'I'), change (17, 2, 'C'), change (17, 3, 'K'),
                                               change (17, 4, ' '), change (17, 5, ' '), change (17, 6, ' '), change (17, 7, ' ') }));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sample (1).getName(), "INITSMPL");
    // The undo resends all eight characters of the restored name.
    EXPECT_EQ (takeSentMessages().size(), 8u);

    // A name the sample refuses leaves the stored name, which is sent again.
    ASSERT_TRUE (record (TransactionNames::editSampleName, new EditSampleNameAction (1, juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9"))));
    EXPECT_EQ (sample (1).getName(), "INITSMPL");
    // The refused edit is still recorded, and it transmits the unchanged stored name starting from
    // its first character.
    EXPECT_EQ (takeSentMessages()[0], change (17, 0, 'I'));
}

TEST_F (ParameterActionsTest, BankParametersGoToBlockZero)
{
    // A clean start, so that after the three undos below the flag must read unmodified again.
    center.clearModified();

    ASSERT_TRUE (record (TransactionNames::editBankParameter, new EditBankParameterAction (EditBankParameterAction::tempo, 1400)));
    EXPECT_EQ (bank().getTempo(), 1400);
    // 1400 = 0x578: 0x78, then 0x0A.
    EXPECT_EQ (takeSentMessages(), (Messages { { 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x00, 0x00, 0x10, 0x00, 0x78, 0x0A, 0xF7 } }));

    ASSERT_TRUE (record (TransactionNames::editBankParameter, new EditBankParameterAction (EditBankParameterAction::audioInThruFx, 0)));
    EXPECT_FALSE (bank().getAudioInThruFx());
    // The audio-in-through-effect switch is parameter 18 of block 0.
    EXPECT_EQ (takeSentMessages(), Messages { change (0, 18, 0) });

    ASSERT_TRUE (record (TransactionNames::editBankParameter, new EditBankParameterAction (EditBankParameterAction::bankName, 0, "Drums1")));
    EXPECT_EQ (bank().getName(), "DRUMS1");
    EXPECT_EQ (takeSentMessages(), (Messages { change (0, 0, 'D'), change (0, 1, 'R'), change (0, 2, 'U'), change (0, 3, 'M'),
                                               change (0, 4, 'S'), change (0, 5, '1'), change (0, 6, ' '), change (0, 7, ' ') }));

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (bank().getName(), "INITBANK");
    // The undone name is resent as eight characters.
    EXPECT_EQ (takeSentMessages().size(), 8u);
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (bank().getAudioInThruFx());
    // Undo sends the old value 1, so the switch was on before the edit.
    EXPECT_EQ (takeSentMessages(), Messages { change (0, 18, 1) });
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (bank().getTempo(), 1200);
    // Tempo is parameter 16 of block 0, and the undo sends the old tempo of 1200.
    EXPECT_EQ (takeSentMessages(), Messages { change (0, 16, 1200) });
    EXPECT_FALSE (center.isModified());

    // A bank parameter edit has a fixed size of 8 units, whatever its value.
    EXPECT_EQ (EditBankParameterAction (EditBankParameterAction::tempo, 1).getSizeInUnits(), 8);
    // An action built with id 3 is refused, and `record` reports false.
    EXPECT_FALSE (record (TransactionNames::editBankParameter, new EditBankParameterAction (3, 1)));
}

TEST_F (ParameterActionsTest, EffectParametersAndKnobsGoToBlockEighty)
{
    // Effect parameter 3 is sent as parameter 19 of block 80, as the undo at the end shows.
    ASSERT_TRUE (record (TransactionNames::editEffectParameter, new EditEffectParameterAction (EditEffectParameterAction::effectParameter, 3, 40)));
    EXPECT_EQ (center.getEffectAccessor().getValue (bank().getEffect(), 3), 40);
    EXPECT_EQ (takeSentMessages(), (Messages { { 0xF0, 0x42, 0x30, 0x7F, 0x41, 0x50, 0x00, 0x13, 0x00, 0x28, 0x00, 0xF7 } }));

    ASSERT_TRUE (record (TransactionNames::editEffectParameter, new EditEffectParameterAction (EditEffectParameterAction::knobAssign, 1, 4)));
    EXPECT_EQ (center.getEffectAccessor().getKnobAssign (bank().getEffect(), 1), 4);
    // Knob assign 1 goes out as parameter 3 of block 80.
    EXPECT_EQ (takeSentMessages(), Messages { change (80, 3, 4) });

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (takeSentMessages(), Messages { change (80, 3, 0) });
    ASSERT_TRUE (history.undo());
    // The undo sends 39 back to parameter 19, the value parameter 3 had before the edit.
    EXPECT_EQ (takeSentMessages(), Messages { change (80, 19, 39) });
    // After both undos the effect matches a freshly built `EffectData`.
    EXPECT_EQ (bank().getEffect().getImage(), EffectData().getImage());
}

TEST_F (ParameterActionsTest, UndoingATypeChangeBringsBackTheWholeEffectAndTransmitsIt)
{
    auto& effect = bank().getEffect();
    // A non-default value and knob assignment, so the type change below visibly resets them.
    center.getEffectAccessor().setValue (effect, 5, 33);
    center.getEffectAccessor().setKnobAssign (effect, 0, 5);
    const auto before = effect.getImage();

    ASSERT_TRUE (record (TransactionNames::editEffectParameter, new EditEffectParameterAction (EditEffectParameterAction::effectType, 0, 0)));
    EXPECT_EQ (effect.getType(), 0);
    EXPECT_NE (effect.getImage(), before);
    // The type itself goes out as parameter 1 of block 80.
    EXPECT_EQ (takeSentMessages(), Messages { change (80, 1, 0) });

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (effect.getImage(), before);
    // The undo restores the whole effect image and transmits it once as a whole, instead of
    // sending separate parameter changes.
    EXPECT_EQ (effectTransmits, 1);
    EXPECT_TRUE (takeSentMessages().empty()) << "the whole effect goes through the Transmit Effect command";

    // With changes turned off, neither the redo nor the second undo transmits, so the count stays
    // at 1.
    manager.setParameterChangeSettings ([] { return false; }, [] { return 0; });
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (effectTransmits, 1);
}
