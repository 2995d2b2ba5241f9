/*
 * Builds each menu of the menu bar on request from a list of command ids in which 0 stands for a
 * separator. The File and Edit menus change with the current page: the sample page adds sample
 * items and the pattern page adds pattern-set and SMF items. Names, shortcuts and enabled states
 * come from the command manager, which this class watches for as long as it lives, so that the bar
 * refreshes when commands change.
 */
#include "gui/main/MenuBarManager.h"

#include "commands/CommandIds.h"
#include "resources/CZQVResource.h"

namespace
{
// Marks a separator in an item list, so no command used in these menus may have the id 0.
constexpr int separator = 0;
}

MenuBarManager::MenuBarManager (juce::ApplicationCommandManager& commandManager, CommandContext& commandContext)
    : commands (commandManager), context (commandContext)
{
    setApplicationCommandManagerToWatch (&commands);
}

MenuBarManager::~MenuBarManager()
{
    setApplicationCommandManagerToWatch (nullptr);
}

// The position of each name in this list is the menuIndex that getMenuForIndex receives for that
// menu.
juce::StringArray MenuBarManager::getMenuBarNames()
{
    return { CZQVResource::text ("Menu_File"), CZQVResource::text ("Menu_Edit"),
             CZQVResource::text ("Menu_Communication"), CZQVResource::text ("Menu_Help") };
}

juce::PopupMenu MenuBarManager::getMenuForIndex (int menuIndex, const juce::String&)
{
    using namespace CommandIds;
    // The page is read anew each time a menu is opened; on the pattern page, for example, the File
    // menu gains openPatternSet to exportSmf between the folder items and the refresh item.
    const int page = getCurrentPage();
    std::vector<int> items;

    const auto add = [&items] (std::initializer_list<int> more) { items.insert (items.end(), more); };

    switch (menuIndex)
    {
        case fileMenu:
            add ({ newBank, openBank, saveBank, saveBankAs, compareWithFile, separator, importBankFolder, exportBankFolder, separator });
            if (page == CommandGui::samplePage)
                add ({ openSample, saveSample, exportSampleWav, exportSampleAiff });
            if (page == CommandGui::patternPage)
                add ({ openPatternSet, savePatternSet, importSmf, exportSmf });
            add ({ separator, refreshFileBrowser, separator, showBankMemory, separator, quit });
            break;

        case editMenu:
            add ({ undo, redo, separator, cut, copy, paste, clear, separator, importKit, separator });
            if (page == CommandGui::samplePage)
                add ({ selectAll, pointsToSelection, separator, selectionToPoints, separator });
            add ({ preferences });
            break;

        case communicationMenu:
            add ({ receiveCurrentBank, transmitCurrentBank, compareWithDevice, separator, receiveEditTarget, transmitEditTarget });
            break;

        case helpMenu:
            add ({ about });
            break;

        // An unknown index gives an empty menu.
        default:
            break;
    }

    return buildMenu (items);
}

juce::PopupMenu MenuBarManager::buildMenu (const std::vector<int>& items)
{
    juce::PopupMenu menu;

    // The menu drops a separator that would follow another one.
    for (int item : items)
    {
        if (item == separator)
            menu.addSeparator();
        else
            menu.addCommandItem (&commands, item);
    }

    return menu;
}

int MenuBarManager::getCurrentPage() const
{
    auto* gui = context.getCommandGui();
    // Without a CommandGui the result is noPage, so only the items that every page shares are
    // shown.
    return gui != nullptr ? gui->getCurrentPage() : CommandGui::noPage;
}
