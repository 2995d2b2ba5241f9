/*
 * Lays out a search field and a menu button at the top, a content area, and a status line with a
 * progress bar at the bottom; the content area shows either the folder tree given to setFolderView
 * or a LibraryResultsList. Searches, where-used lookups and duplicate lookups go to a LibraryIndex
 * opened on the index file, and their results take the tree's place until the search is cleared.
 * Scans run as a LibraryScanJob polled by a timer, whose outcome ends up on the status line. Index
 * failures show as status text, and without an index the search field and the menu stay disabled.
 */
#include "gui/browser/LibraryView.h"

#include "app/Exception.h"
#include "resources/CZQVResource.h"

namespace
{
constexpr int menuButtonWidth = 24;
constexpr int gapAboveSearch = 3;
constexpr int gapBelowSearch = 2;
// Scan progress is polled ten times a second.
constexpr int scanPollMs = 100;
}

LibraryView::LibraryView (CommandContext& commandContext, const juce::File& file, std::function<juce::File()> folder)
    : context (commandContext), indexFile (file), currentFolder (std::move (folder)), results (commandContext)
{
    setName ("Library");
    // Clicks between the children reach the tree below.
    setInterceptsMouseClicks (false, true);

    searchField.setName ("LibrarySearch");
    searchField.setTextToShowWhenEmpty (CZQVResource::text ("Library_SearchHint"), juce::Colours::grey);
    // Every keystroke runs a new search; Escape clears the text and brings back the tree.
    searchField.onTextChange = [this] { showSearchResults(); };
    searchField.onEscapeKey = [this] { search ({}); };
    addAndMakeVisible (searchField);

    menuButton.setTooltip (CZQVResource::text ("Library_Menu"));
    menuButton.onClick = [this] { showMenu(); };
    addAndMakeVisible (menuButton);

    results.onWhereUsed = [this] (const LibraryIndex::Found& found) { showWhereUsed (found); };
    // The results and the progress bar start hidden; updateContent and startScan show them.
    addChildComponent (results);
    addChildComponent (progressBar);

    status.setFont (juce::Font (11.0f));
    status.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (status);

    try
    {
        // If the index cannot be opened, index stays null, which the queries below check before
        // use.
        index = std::make_unique<LibraryIndex> (indexFile);
        if (index->wasRebuilt())
            setStatus (CZQVResource::text ("Library_Rebuilt"));
    }
    catch (const Exception& e)
    {
        showFailure (e.getMessageKey());
    }

    searchField.setEnabled (index != nullptr);
    menuButton.setEnabled (index != nullptr);
}

LibraryView::~LibraryView()
{
    // The timer stops before the job is destroyed, so timerCallback never polls a freed job;
    // samples extracted for drags are deleted along with the view.
    stopTimer();
    scanJob.reset();
    LibraryResultsList::extractionFolder().deleteRecursively();
}

// The view does not own the tree, it only makes it a child; passing null detaches the old tree, as
// BrowserComponent does before destroying it.
void LibraryView::setFolderView (juce::Component* tree)
{
    if (folderView != nullptr)
        removeChildComponent (folderView);

    folderView = tree;

    if (folderView != nullptr)
        addChildComponent (folderView);

    updateContent();
}

void LibraryView::resized()
{
    auto area = getLocalBounds();
    // The search row loses 3 pixels at its top and 2 at its bottom; the menu button takes 24
    // pixels at its right and the field takes the rest, less 2 pixels.
    auto searchRow = area.removeFromTop (searchRowHeight).withTrimmedTop (gapAboveSearch).withTrimmedBottom (gapBelowSearch);
    menuButton.setBounds (searchRow.removeFromRight (menuButtonWidth));
    searchField.setBounds (searchRow.withTrimmedRight (gapBelowSearch));

    auto statusRow = area.removeFromBottom (statusHeight);
    status.setBounds (statusRow);
    // The progress bar takes the right third of the status row, inset by 1 pixel, over the status
    // label, which spans the whole row.
    progressBar.setBounds (statusRow.removeFromRight (statusRow.getWidth() / 3).reduced (1));

    results.setBounds (area);
    // The results and the tree share the same area; updateContent keeps only one of them visible.
    if (folderView != nullptr)
        folderView->setBounds (area);
}

// The results while a name is typed or another question was asked, else
// the folders.
void LibraryView::updateContent()
{
    const bool showResults = searchField.getText().isNotEmpty() || showingOtherResults;
    results.setVisible (showResults);

    if (folderView != nullptr)
        folderView->setVisible (! showResults);

    resized();
}

//==============================================================================
void LibraryView::search (const juce::String& text)
{
    // false means no change message is sent, so showSearchResults runs once, called directly here.
    searchField.setText (text, false);
    showSearchResults();
}

void LibraryView::showSearchResults()
{
    // Typing always leaves where-used or duplicate results.
    showingOtherResults = false;

    if (index == nullptr || searchField.getText().isEmpty())
    {
        // The count of results leaves with them; a failure or the end of a
        // scan stays.
        if (statusCountsResults)
            setStatus ({});
        results.setItems ({});
        updateContent();
        return;
    }

    LibraryIndex::Query query;
    query.text = searchField.getText();
    // Results are capped at maxResults.
    query.limit = maxResults;

    try
    {
        showResults (index->search (query));
    }
    catch (const Exception& e)                    { showFailure (e.getMessageKey()); }
    catch (const SqliteDatabase::DamagedDatabase&) { showFailure ("Error_LibraryDamaged"); }
}

void LibraryView::showWhereUsed (const LibraryIndex::Found& found)
{
    if (index == nullptr)
        return;

    // Set before the query, so updateContent keeps the results shown even with an empty search
    // field.
    showingOtherResults = true;
    try
    {
        showResults (index->findByFingerprint (found.item.fingerprint));
    }
    catch (const Exception& e)                    { showFailure (e.getMessageKey()); }
    catch (const SqliteDatabase::DamagedDatabase&) { showFailure ("Error_LibraryDamaged"); }
}

void LibraryView::showDuplicates()
{
    if (index == nullptr)
        return;

    showingOtherResults = true;
    try
    {
        std::vector<LibraryIndex::Found> all;
        // Groups are joined in order, so the copies of one item sit in adjacent rows.
        for (auto& group : index->findDuplicates())
            all.insert (all.end(), group.begin(), group.end());
        showResults (std::move (all));
    }
    catch (const Exception& e)                    { showFailure (e.getMessageKey()); }
    catch (const SqliteDatabase::DamagedDatabase&) { showFailure ("Error_LibraryDamaged"); }
}

void LibraryView::showResults (std::vector<LibraryIndex::Found> found)
{
    // For 12 results the status is the found text followed by 12; the flag must be set after
    // setStatus, which clears it, so that clearing the search later removes the count.
    setStatus (found.empty() ? CZQVResource::text ("Library_NoResults")
                             : CZQVResource::text ("Library_Found") + juce::String ((int) found.size()));
    statusCountsResults = true;
    results.setItems (std::move (found));
    updateContent();
}

//==============================================================================
bool LibraryView::addFolder (const juce::File& folder)
{
    try
    {
        // True only when the index takes an existing directory; a failure shows on the status line
        // and gives false.
        return index != nullptr && folder.isDirectory() && index->addFolder (folder);
    }
    catch (const Exception& e)                    { showFailure (e.getMessageKey()); }
    catch (const SqliteDatabase::DamagedDatabase&) { showFailure ("Error_LibraryDamaged"); }
    return false;
}

void LibraryView::showMenu()
{
    // The menu acts on the folder the browser shows when it opens; a folder already listed can be
    // removed but not added again.
    const auto folder = currentFolder != nullptr ? currentFolder() : juce::File();
    const bool listed = index != nullptr && index->getFolders().contains (folder.getFullPathName());

    juce::PopupMenu menu;
    menu.addItem (CZQVResource::text ("Library_AddFolder"), ! listed && folder.isDirectory(), false, [this, folder]
    {
        if (addFolder (folder))
            startScan();
    });
    menu.addItem (CZQVResource::text ("Library_RemoveFolder"), listed, false, [this, folder]
    {
        // While a scan runs the folder is kept, but the results are refreshed either way.
        if (! isScanning())
            index->removeFolder (folder);
        showSearchResults();
    });
    menu.addSeparator();
    // The same menu entry either cancels the running scan or starts a new one.
    if (isScanning())
        menu.addItem (CZQVResource::text ("Library_CancelScan"), [this] { cancelScan(); });
    else
        menu.addItem (CZQVResource::text ("Library_Scan"), [this] { startScan(); });
    menu.addItem (CZQVResource::text ("Library_Duplicates"), [this] { showDuplicates(); });
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton));
}

void LibraryView::startScan()
{
    // Only one scan runs at a time.
    if (index == nullptr || isScanning())
        return;

    // The job gets the index file path; progress is reset, the bar is shown, and the timer starts
    // polling.
    scanJob = std::make_unique<LibraryScanJob> (indexFile);
    scanJob->start();
    scanProgress = 0.0;
    progressBar.setVisible (true);
    setStatus (CZQVResource::text ("Library_Scanning"));
    startTimer (scanPollMs);
}

void LibraryView::cancelScan()
{
    if (scanJob != nullptr)
        scanJob->cancel();
}

void LibraryView::timerCallback()
{
    // With no job there is nothing to poll.
    if (scanJob == nullptr)
    {
        stopTimer();
        return;
    }

    scanProgress = scanJob->getProgress();
    // The status tooltip shows the file being read at the moment.
    status.setTooltip (scanJob->getCurrentFile());

    if (scanJob->isFinished())
        finishScan();
}

void LibraryView::finishScan()
{
    stopTimer();
    progressBar.setVisible (false);
    status.setTooltip ({});

    // The failure and the result are copied out before the job is destroyed.
    const auto failure = scanJob->getFailure();
    const auto result = scanJob->getResult();
    scanJob.reset();

    if (failure.isNotEmpty())
    {
        showFailure (failure);
        return;
    }

    // The status reads the cancelled text, or the finished text with the count of files read,
    // followed by the damaged-files text and their count when there are any, e.g. ", " then that
    // text and 3.
    auto text = result.cancelled ? CZQVResource::text ("Library_ScanCancelled")
                                 : CZQVResource::text ("Library_ScanFinished") + juce::String (result.filesRead);
    if (! result.damagedFiles.empty())
        text << ", " << CZQVResource::text ("Library_DamagedFiles") << (int) result.damagedFiles.size();
    setStatus (text);

    // A search that is showing is run again, so newly scanned items appear.
    if (searchField.getText().isNotEmpty())
        showSearchResults();
}

void LibraryView::setStatus (const juce::String& text)
{
    // Any status other than a result count clears the flag; showResults sets it again after
    // calling this.
    statusCountsResults = false;
    status.setText (text, juce::dontSendNotification);
}

void LibraryView::showFailure (const juce::String& key)
{
    // The key is turned into its display text and replaces whatever status was shown.
    setStatus (CZQVResource::text (key));
}
