#pragma once

#include "gui/browser/LibraryResultsList.h"
#include "library/LibraryScanJob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CommandContext;

// The library in the browser column: a search field with the library's
// menu above the folder tree, which gives way to the results while a name
// is typed; a status line with the scan's progress below. Scans run on
// their own thread; the window goes on meanwhile.
class LibraryView : public juce::Component,
                    private juce::Timer
{
public:
    // The search field's row, with a gap above it (under the folder
    // chooser) and below it (over the tree).
    static constexpr int searchRowHeight = 27;
    static constexpr int statusHeight = 16;
    static constexpr int maxResults = 500;

    // currentFolder gives the folder the browser shows, for the menu's
    // Add and Remove.
    LibraryView (CommandContext& context, const juce::File& indexFile, std::function<juce::File()> currentFolder);
    ~LibraryView() override;

    // The browser's tree, shown while no name is typed (null while the
    // browser replaces it).
    void setFolderView (juce::Component* tree);
    bool isShowingResults() const { return results.isVisible(); }

    void search (const juce::String& text);
    void showWhereUsed (const LibraryIndex::Found& found);
    void showDuplicates();
    bool addFolder (const juce::File& folder);
    void startScan();
    void cancelScan();
    bool isScanning() const { return scanJob != nullptr && ! scanJob->isFinished(); }

    LibraryResultsList& getResults() { return results; }
    juce::TextEditor& getSearchField() { return searchField; }
    juce::String getStatusText() const { return status.getText(); }

    void resized() override;

private:
    void timerCallback() override;
    void finishScan();
    void showMenu();
    void showResults (std::vector<LibraryIndex::Found> found);
    void showSearchResults();
    void setStatus (const juce::String& text);
    void showFailure (const juce::String& key);
    void updateContent();

    CommandContext& context;
    const juce::File indexFile;
    std::function<juce::File()> currentFolder;

    std::unique_ptr<LibraryIndex> index;   // null when the index cannot be opened
    std::unique_ptr<LibraryScanJob> scanJob;
    double scanProgress = 0.0;

    juce::TextEditor searchField;
    juce::TextButton menuButton { "..." };
    LibraryResultsList results;
    juce::ProgressBar progressBar { scanProgress };
    juce::Label status;
    juce::Component* folderView = nullptr;
    // Set while the results answer a question other than the typed name.
    bool showingOtherResults = false;
    // Set while the status line tells how many results are shown.
    bool statusCountsResults = false;
};
