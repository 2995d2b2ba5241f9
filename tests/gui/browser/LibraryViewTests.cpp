#include "gui/main/MainWindowTestSupport.h"
#include "library/LibraryTestCollection.h"

#include "gui/browser/LibraryView.h"
#include "gui/main/MainComponent.h"
#include "gui/sample/SampleEditComponent.h"
#include "gui/widgets/FontManager.h"
#include "gui/widgets/ImageResourceManager.h"

#include <gtest/gtest.h>

using DialogTestSupport::findNamed;

namespace
{
struct LibraryViewTest : ::testing::Test
{
    MainWindowBench window;
    SingletonReference<ImageResourceManager> images;
    SingletonReference<FontManager> fonts;
    MainComponent main { window.bench, window.commandManager, window.actionTarget };
    LibraryTestCollection collection;

    LibraryViewTest()
    {
        main.setSize (794, 540);
        main.addToDesktop (0);
        main.setVisible (true);
        main.setPage (CommandGui::samplePage);
    }

    LibraryView& library() { return *dynamic_cast<LibraryView*> (findNamed (main, "Library")); }
    DraggableKeyboard& keyboard()
    {
        return dynamic_cast<SampleEditComponent*> (findNamed (main, "SampleEdit"))->getSelectStrip().getKeyboard();
    }
};
}

TEST_F (LibraryViewTest, ATypedNameShowsTheResultsWhichDragOntoAKey)
{
    // The scan runs on its own thread and shows its end in the status line.
    ASSERT_TRUE (library().addFolder (collection.folder));
    library().startScan();
    ASSERT_TRUE (TestSupport::dispatchUntil ([&] { return ! library().isScanning()
                                                          && library().getStatusText().contains ("3"); }, 20000));

    // Typing a name switches the column from the folders to the results.
    EXPECT_FALSE (library().isShowingResults());
    library().search ("kick");
    EXPECT_TRUE (library().isShowingResults());
    auto& results = library().getResults();
    ASSERT_EQ (results.getItems().size(), 1u);
    EXPECT_EQ (results.getItems()[0].item.name, "KICK");

    // Dragged onto D3, the kick leaves its bank file for slot 2.
    const auto description = results.dragDescriptionFor (0);
    const juce::DragAndDropTarget::SourceDetails drop (description, &results, keyboard().getRectangleForKey (62).getCentre().toInt());
    EXPECT_TRUE (keyboard().isInterestedInDragSource (drop));
    keyboard().itemDropped (drop);
    DialogTestSupport::deliverPosted();

    EXPECT_EQ (window.bench.sample (2).getName(), "KICK");
    EXPECT_EQ (window.bench.sample (2).getNumFrames(), 100);
    EXPECT_EQ (window.bench.sample (2).getSampleRate(), 24000.0);

    // Emptied, the field gives the folders back, and the count goes.
    EXPECT_TRUE (library().getStatusText().endsWith (" 1"));
    library().search ({});
    EXPECT_FALSE (library().isShowingResults());
    EXPECT_TRUE (library().getStatusText().isEmpty());
}
