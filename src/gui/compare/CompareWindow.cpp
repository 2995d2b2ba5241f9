/*
 * Builds the compare window on ToolWindow with its title key and closing message, wires the
 * content's Close button to closeButtonPressed, then shows the content.
 */
#include "gui/compare/CompareWindow.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"

CompareWindow::CompareWindow (CommandContext& context, juce::ApplicationCommandManager& commands,
                              std::unique_ptr<ComparisonModel> model)
    : ToolWindow ("Compare_WindowTitle", context, commands, MessageIds::compareWindowClosing),
      content (std::move (model), [this] { closeButtonPressed(); })
{
    setComponentID ("CompareWindow");
    show (content);
}
