#pragma once

namespace velquor {

// The new look belongs to platform major version 4 or minor version 95 and later; elsewhere the
// 3-D controls library is tried and the painted icons sit further right.
bool UsesNewLook(int majorVersion, int minorVersion);

// The running platform: on Linux always the new look, so the library below is never loaded.
bool PlatformUsesNewLook();

// "Ctl3d32.dll", loaded by name when the old look applies and used only when it offers all of
// Ctl3dRegister, Ctl3dUnregister and Ctl3dAutoSubclass.
class Ctl3dLibrary {
public:
    Ctl3dLibrary() = default;
    Ctl3dLibrary(const Ctl3dLibrary&) = delete;
    Ctl3dLibrary& operator=(const Ctl3dLibrary&) = delete;
    ~Ctl3dLibrary() { Release(); }

    void Load();
    void Release();
    bool InUse() const { return handle != nullptr; }

private:
    using Operation = int (*)(void*);
    void* handle = nullptr;
    Operation unregister = nullptr;
};

} // namespace velquor
