#pragma once

#include "gui/compare/CompareComponent.h"
#include "gui/widgets/ToolWindow.h"

// The window that shows a comparison beside the main window. Its close
// button, like its Close button, sends message 31, on which the
// GuiController deletes it.
class CompareWindow : public ToolWindow
{
public:
    // Both must outlive the window. It is shown and brought to the front.
    CompareWindow (CommandContext& context, juce::ApplicationCommandManager& commands, std::unique_ptr<ComparisonModel> model);

    CompareComponent& getContent() { return content; }

private:
    CompareComponent content;
};
