#include "PlatformLook.h"

namespace velquor {

bool UsesNewLook(int majorVersion, int minorVersion) {
    return majorVersion == 4 || minorVersion >= 95;
}

bool PlatformUsesNewLook() {
    // The version rule is about releases of the old desktop platform, not a kernel's numbers:
    // every Linux desktop draws its controls in its own style, so the new look always applies.
    return true;
}

} // namespace velquor
