#pragma once

// The program's version, as the VERSION file at the top of the source tree
// gives it; the build passes it in.
namespace Version
{
inline constexpr const char* text = PLOVARA_VERSION;
}
