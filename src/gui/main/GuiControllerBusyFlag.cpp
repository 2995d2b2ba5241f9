/*
 * Finds the controller through the Host singleton on every call. So this flag reports not free,
 * and setBusy does nothing, whenever no Host or controller exists.
 */
#include "gui/main/GuiControllerBusyFlag.h"

#include "gui/main/GuiController.h"
#include "gui/main/Host.h"

namespace
{
GuiController* currentGuiController()
{
    auto* host = Host::getInstancePointer();
    return host != nullptr ? host->getGuiController() : nullptr;
}
}

bool GuiControllerBusyFlag::isFree() const
{
    auto* controller = currentGuiController();
    return controller != nullptr && ! controller->isBusy();
}

void GuiControllerBusyFlag::setBusy (bool busy)
{
    if (auto* controller = currentGuiController())
        controller->setBusy (busy);
}
