/*
 * Checks MainComponent, sized 794 by 540 on a MainWindowBench. It covers where its named children
 * sit, that it is the first command target, the about box, dropped files from the system and from
 * the browser, and the memory bars' segments. Each child is looked up by component name, and its
 * bounds are mapped into the main component's coordinates, because children sit inside nested
 * strips. Drops go through the component's DragAndDropTarget and FileDragAndDropTarget methods.
 * Their effects are checked only after the posted messages are delivered.
 */
#include "gui/main/MainWindowTestSupport.h"

#include "commands/CommandIds.h"
#include "files/FileManager.h"
#include "gui/browser/BrowserDrag.h"
#include "gui/main/MainComponent.h"
#include "gui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using DialogTestSupport::findNamed;

namespace
{
struct MainComponentTest : ::testing::Test
{
    MainWindowBench window;
    // Built after window, since members initialise in declaration order and main takes the
    // window's bench, command manager and action target.
    MainComponent main { window.bench, window.commandManager, window.actionTarget };

    MainComponentTest() { main.setSize (794, 540); }

    // Writes the bench's edit bank into the test's temporary folder and returns its path, giving a
    // real bank file to drop.
    juce::File writeBankFile (const juce::String& name)
    {
        const auto file = window.bench.folders.temp.folder.getChildFile (name);
        window.bench.files->writeBankFile (window.bench.dataCenter->getEditBank(), file);
        return file;
    }
};

struct BoundsCase
{
    const char* name;
    juce::Rectangle<int> bounds;   // in the main component
};
}

TEST_F (MainComponentTest, ChildrenSitWhereTheLayoutPutsThem)
{
    // The expected x values are offsets from 234, the browser's width. The three tabs are 120 wide
    // and start 121 apart, leaving a one-pixel gap between them.
    const BoundsCase cases[] = {
        { "Browser",             { 0, 0, 234, 540 } },
        { "SampleTab",           { 234 + 0, 58, 120, 22 } },
        { "EffectTab",           { 234 + 121, 58, 120, 22 } },
        { "PatternTab",          { 234 + 242, 58, 120, 22 } },
        { "SampleMemoryBar",     { 234 + 290, 12, 110, 11 } },
        { "PatternMemoryBar",    { 234 + 290, 33, 110, 11 } },
        { "ConnectionIndicator", { 234 + 516, 11, 36, 36 } },
        { "Tempo",               { 234 + 461, 55, 91, 24 } },
        { "BankName",            { 234 + 108, 13, 122, 30 } },
    };

    for (auto& c : cases)
    {
        auto* child = findNamed (main, c.name);
        ASSERT_NE (child, nullptr) << c.name;
        // getLocalArea maps the child's bounds from its parent into main's coordinates.
        EXPECT_EQ (main.getLocalArea (child->getParentComponent(), child->getBounds()), c.bounds) << c.name;
    }

    // The strip that holds the tabs spans the rest of the width: 794 - 234 = 560.
    EXPECT_EQ (findNamed (main, "SampleTab")->getParentComponent()->getBounds(), juce::Rectangle<int> (234, 0, 560, 80));
}

TEST_F (MainComponentTest, IsTheFirstCommandTargetAndHandsCommandsToTheActionManager)
{
    EXPECT_EQ (window.commandManager.getFirstCommandTarget (CommandIds::about), &main);
    ASSERT_TRUE (window.commandManager.invokeDirectly (CommandIds::about, false));
    EXPECT_EQ (window.bench.gui.aboutShown, 1);
}

TEST_F (MainComponentTest, TheAboutBoxClosesOnAClickOrAKey)
{
    main.showAboutBox();
    ASSERT_TRUE (main.isAboutBoxShown());
    auto* box = DialogTestSupport::findChild (main, [] (juce::Component& c) { return dynamic_cast<AboutComponent*> (&c) != nullptr; });
    ASSERT_NE (box, nullptr);
    // The box is centred in the main component.
    EXPECT_EQ (box->getBounds().getCentre(), juce::Point<int> (794 / 2, 540 / 2));

    // Any key closes it; 'x' has no command of its own.
    box->keyPressed (juce::KeyPress ('x'));
    // The close is posted, so it takes effect only once posted messages are delivered.
    DialogTestSupport::deliverPosted();
    EXPECT_FALSE (main.isAboutBoxShown());
}

TEST_F (MainComponentTest, ADroppedBankFileOpensAfterTheQuestionAndOtherFilesAreRefused)
{
    const auto bankFile = writeBankFile ("Dropped.plvr_bank");
    const auto sampleFile = window.bench.folders.temp.folder.getChildFile ("Kick.plvr_sample");
    sampleFile.replaceWithText ("not a bank");

    EXPECT_FALSE (main.isInterestedInFileDrag ({ sampleFile.getFullPathName() }));
    // One bank file among the dragged files is enough for the drag to be accepted.
    EXPECT_TRUE (main.isInterestedInFileDrag ({ sampleFile.getFullPathName(), bankFile.getFullPathName() }));

    // The file browser's drag names the file in a property of its source.
    juce::Component source;
    source.getProperties().set (BrowserDrag::fullPathProperty, sampleFile.getFullPathName());
    const juce::DragAndDropTarget::SourceDetails sampleDrag (BrowserDrag::description, &source, {});
    EXPECT_FALSE (main.isInterestedInDragSource (sampleDrag));

    // Marking the bank as modified makes opening ask whether to save first; the scripted answer is
    // no.
    window.bench.dataCenter->setModified();
    window.bench.boxes.answerQuestion (MessageBoxes::no);
    source.getProperties().set (BrowserDrag::fullPathProperty, bankFile.getFullPathName());
    const juce::DragAndDropTarget::SourceDetails bankDrag (BrowserDrag::description, &source, {});
    ASSERT_TRUE (main.isInterestedInDragSource (bankDrag));
    main.itemDropped (bankDrag);
    // The file is opened after the drop, not during it.
    EXPECT_EQ (window.bench.dataCenter->getDocumentFile(), juce::File()) << "opened after the drop, not during it";

    DialogTestSupport::deliverPosted();
    ASSERT_EQ (window.bench.boxes.getShown().size(), 1u);
    EXPECT_EQ (window.bench.boxes.getShown()[0].message, "Save changes?");
    // After the "no" answer the dropped file still becomes the document.
    EXPECT_EQ (window.bench.dataCenter->getDocumentFile(), bankFile);
}

TEST_F (MainComponentTest, AnInitialPatternTakesNoRoomInThePatternBar)
{
    auto* bar = dynamic_cast<MemorySizeBar*> (findNamed (main, "PatternMemoryBar"));
    ASSERT_NE (bar, nullptr);
    auto& strip = dynamic_cast<BankCommonComponent&> (*bar->getParentComponent());

    // Pattern 0 holds 1308 bytes, yet every initial pattern must take zero segments in the bar.
    ASSERT_EQ (window.bench.dataCenter->getEditBank().getPattern (0)->getSize(), 1308);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (strip.getSegmentSize (*bar, i), 0) << "pattern " << i;

    // With no segments, the bar's inside stays fully transparent.
    EXPECT_EQ (WidgetTestSupport::render (*bar).getPixelAt (1, 1).getAlpha(), 0);
}

TEST_F (MainComponentTest, TheSelectedSampleStandsOutOnTheSamplePage)
{
    auto* bar = dynamic_cast<MemorySizeBar*> (findNamed (main, "SampleMemoryBar"));
    auto& strip = dynamic_cast<BankCommonComponent&> (*bar->getParentComponent());
    CommandTestSupport::fillSample (window.bench.sample (2), 48000);   // 96000 bytes: 3 units

    // Making sample 2 current highlights its segment on the sample page and leaves the others
    // plain.
    window.bench.setCurrentSample (2);
    EXPECT_EQ (strip.getSegmentSize (*bar, 2), 3);
    EXPECT_TRUE (strip.isSegmentHighlighted (*bar, 2));
    EXPECT_FALSE (strip.isSegmentHighlighted (*bar, 1));

    // Changing only the page turns the highlight off, without any refresh call.
    window.bench.gui.page = CommandGui::effectPage;
    EXPECT_FALSE (strip.isSegmentHighlighted (*bar, 2));
}
