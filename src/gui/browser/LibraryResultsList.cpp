/*
 * A ListBox that is its own model and shows LibraryIndex results in rows of two lines each. A
 * plain click previews the row through the player manager; a popup-menu click on a sample or audio
 * row offers a where-used search, which is handed up through onWhereUsed. Each row describes its
 * drag through BrowserDrag according to its kind, and a sample stored inside a bank is first
 * written to a temporary folder so that the drag carries a file of its own.
 */
#include "gui/browser/LibraryResultsList.h"

#include "app/Exception.h"
#include "audio/playback/AudioPlayerManager.h"
#include "commands/CommandContext.h"
#include "data/AllData.h"
#include "files/DataFileAccess.h"
#include "gui/browser/BrowserDrag.h"
#include "library/LibraryItemSource.h"
#include "resources/CZQVResource.h"

namespace
{
bool hasAudio (const LibraryItem& item)
{
    // Only rows of these kinds get the where-used menu.
    return item.kind == LibraryItem::Kind::sample || item.kind == LibraryItem::Kind::audio;
}

// The folder tree's colours.
const juce::Colour nameText (0xffe0e0e0);
const juce::Colour detailsText (0xffa0a0a0);
const juce::Colour selectedRow (0xff4a6a8a);
const juce::Colour rowLine (0xff2a2a2a);

// A sample of a bank file or backup, not a file of its own.
bool isInsideABank (const LibraryIndex::Found& found)
{
    return found.item.slot != LibraryItem::noSlot;
}
}

LibraryResultsList::LibraryResultsList (CommandContext& commandContext)
    : juce::ListBox ("LibraryResults"), context (commandContext)
{
    // The model is a base constructed after the list: it is set once both are.
    setModel (this);
    setRowHeight (rowHeight);
    // On the browser's dark panel, as the folder tree.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

LibraryResultsList::~LibraryResultsList()
{
    // Clears the model, so the ListBox base holds no pointer to the model part of this object,
    // which is destroyed before the base.
    setModel (nullptr);
}

juce::File LibraryResultsList::extractionFolder()
{
    // The same folder is deleted by LibraryView when the view is destroyed.
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PlovaraLibrary");
}

void LibraryResultsList::setItems (std::vector<LibraryIndex::Found> found)
{
    items = std::move (found);
    // The selection is cleared because old row numbers mean nothing in the new list.
    deselectAllRows();
    updateContent();
    repaint();
}

juce::String LibraryResultsList::detailsOf (const LibraryItem& item) const
{
    switch (item.kind)
    {
        // The tempo is stored in tenths, so a tempo of 1205 shows as 120.5 BPM.
        case LibraryItem::Kind::bank:    return "BANK " + juce::String (item.tempo / 10.0, 1) + " BPM";
        case LibraryItem::Kind::pattern: return "PATTERN " + juce::String (item.length) + " bars";
        case LibraryItem::Kind::sample:
        case LibraryItem::Kind::audio:
            return juce::String (item.sampleRate / 1000.0, 0) + "k " + (item.channels == 1 ? "MONO " : "ST ")
                   + juce::String (item.getSeconds(), 2) + "s";
    }
    return {};
}

juce::String LibraryResultsList::placeOf (const LibraryIndex::Found& found) const
{
    const auto& item = found.item;
    // The file name, followed by the bank letter and the slot name when the item has them.
    auto place = juce::File (found.path).getFileName();

    if (item.bank != LibraryItem::noBank)
        place << " " << BankSet::letterOf (item.bank);
    if (item.slot != LibraryItem::noSlot)
        place << " " << item.slotName();
    return place;
}

void LibraryResultsList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Rows outside the items paint nothing.
    if (row < 0 || row >= (int) items.size())
        return;

    const auto& found = items[(size_t) row];
    if (selected)
        g.fillAll (selectedRow);

    g.setColour (selected ? juce::Colours::white : nameText);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    // Top half: the name on the left half and the details right-aligned on the right half; bottom
    // half: the place across the full width; a line at the bottom separates the rows.
    g.drawText (found.item.name, 4, 1, width / 2, height / 2, juce::Justification::centredLeft, true);
    g.setColour (selected ? juce::Colours::white : detailsText);
    g.setFont (juce::Font (11.0f));
    g.drawText (detailsOf (found.item), width / 2, 1, width / 2 - 4, height / 2, juce::Justification::centredRight, true);
    g.drawText (placeOf (found), 4, height / 2, width - 8, height / 2 - 1, juce::Justification::centredLeft, true);
    g.setColour (rowLine);
    g.drawHorizontalLine (height - 1, 0.0f, (float) width);
}

void LibraryResultsList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (row < 0 || row >= (int) items.size())
        return;

    // A plain click previews; only a popup-menu click goes on to the menu.
    if (! e.mods.isPopupMenu())
    {
        preview (row);
        return;
    }

    if (! hasAudio (items[(size_t) row].item))
        return;

    juce::PopupMenu menu;
    // The found item is captured by value, so the menu still acts on it if the items change before
    // a choice is made.
    menu.addItem (CZQVResource::text ("Library_WhereUsed"), [this, found = items[(size_t) row]]
    {
        if (onWhereUsed != nullptr)
            onWhereUsed (found);
    });
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));
}

void LibraryResultsList::preview (int row)
{
    auto* players = context.getPlayerManager();
    if (players == nullptr || row < 0 || row >= (int) items.size())
        return;

    const auto& found = items[(size_t) row];
    const juce::File file (found.path);

    try
    {
        // Audio rows play from their file; sample rows are read out of their file, bank and slot
        // and played through a reader for that sample; other kinds play nothing.
        if (found.item.kind == LibraryItem::Kind::audio)
            players->playPreview (file);
        else if (found.item.kind == LibraryItem::Kind::sample)
            if (auto sample = LibraryItemSource::readSample (file, found.item.bank, found.item.slot))
                players->playPreview (LibraryItemSource::audioReaderFor (*sample));
    }
    catch (const Exception&)
    {
        // A file changed or damaged since the scan plays nothing; the next
        // scan lists it as it is now.
    }
}

juce::var LibraryResultsList::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // Only a single selected row drags; with several rows the description is empty and no drag
    // starts.
    return rows.size() == 1 ? dragDescriptionFor (rows[0]) : juce::var();
}

juce::var LibraryResultsList::dragDescriptionFor (int row)
{
    if (row < 0 || row >= (int) items.size())
        return {};

    const auto& found = items[(size_t) row];
    const juce::File file (found.path);

    switch (found.item.kind)
    {
        case LibraryItem::Kind::audio:
            return BrowserDrag::describeFile (*this, file);

        case LibraryItem::Kind::sample:
        {
            // A sample with a slot lives inside a bank and is extracted first; a sample file of
            // its own drags as it is; a failed extraction gives no drag.
            const auto sampleFile = isInsideABank (found) ? extractSample (found) : file;
            return sampleFile == juce::File() ? juce::var() : BrowserDrag::describeFile (*this, sampleFile);
        }

        case LibraryItem::Kind::pattern:
            // Pattern drags carry the bank and slot beside the path, under the pattern
            // description.
            return BrowserDrag::describePattern (*this, file, found.item.bank, found.item.slot);

        case LibraryItem::Kind::bank:
            // A bank of a backup is no file to open.
            return found.item.bank != LibraryItem::noBank ? juce::var() : BrowserDrag::describeFile (*this, file);
    }
    return {};
}

// The keys take sample files: the sample is written to one of its own,
// named after it, as Save Sample would write it.
juce::File LibraryResultsList::extractSample (const LibraryIndex::Found& found)
{
    try
    {
        // Returns an empty File when the sample cannot be read or the write returns any text.
        auto sample = LibraryItemSource::readSample (juce::File (found.path), found.item.bank, found.item.slot);
        if (sample == nullptr)
            return {};

        const auto folder = extractionFolder();
        folder.createDirectory();
        // The name is made legal for the file system; samples with the same name map to the same
        // file in this folder.
        const auto file = folder.getChildFile (juce::File::createLegalFileName (sample->getName()) + ".plvr_sample");
        return DataFileAccess::write (*sample, file).isEmpty() ? file : juce::File();
    }
    catch (const Exception&)
    {
        return {};
    }
}
