#include "gui/main/WindowManagerAtoms.h"

namespace WindowManagerAtoms
{
// Windows has no X server and no atoms to make.
void ensureExist() {}
}
