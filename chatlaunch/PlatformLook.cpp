#include "PlatformLook.h"

#include <dlfcn.h>

namespace velquor {

bool UsesNewLook(int majorVersion, int minorVersion) {
    return majorVersion == 4 || minorVersion >= 95;
}

bool PlatformUsesNewLook() {
    // The version rule is about releases of the old desktop platform, not a kernel's numbers:
    // every Linux desktop draws its controls in its own style, so the new look always applies
    // and no library is ever looked up by name.
    return true;
}

void Ctl3dLibrary::Load() {
    if (handle)
        return;
    void* library = dlopen("Ctl3d32.dll", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    const auto find = [library](const char* name) {
        return reinterpret_cast<Operation>(dlsym(library, name));
    };
    const Operation registerOp = find("Ctl3dRegister");
    const Operation unregisterOp = find("Ctl3dUnregister");
    const Operation autoSubclass = find("Ctl3dAutoSubclass");
    if (!registerOp || !unregisterOp || !autoSubclass) {
        dlclose(library);
        return;
    }
    handle = library;
    unregister = unregisterOp;
    registerOp(nullptr);
    autoSubclass(nullptr);
}

void Ctl3dLibrary::Release() {
    if (!handle)
        return;
    unregister(nullptr);
    dlclose(handle);
    handle = nullptr;
    unregister = nullptr;
}

} // namespace velquor
