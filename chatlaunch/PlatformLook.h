#pragma once

namespace velquor {

// The new look belongs to platform major version 4 or minor version 95 and later; elsewhere the
// painted icons sit further right.
bool UsesNewLook(int majorVersion, int minorVersion);

// The running platform: on Linux always the new look.
bool PlatformUsesNewLook();

} // namespace velquor
