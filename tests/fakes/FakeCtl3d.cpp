// Stands in for a "Ctl3d32.dll" that someone placed in the library path: loading it is enough
// to run its code, which leaves a mark in the file named by VELQUOR_CTL3D_MARK.
#include <cstdio>
#include <cstdlib>

namespace {

struct Mark {
    Mark() {
        if (const char* path = std::getenv("VELQUOR_CTL3D_MARK"))
            if (std::FILE* file = std::fopen(path, "w"))
                std::fclose(file);
    }
} mark;

} // namespace

extern "C" int Ctl3dRegister(void*) {
    return 1;
}
extern "C" int Ctl3dUnregister(void*) {
    return 1;
}
extern "C" int Ctl3dAutoSubclass(void*) {
    return 1;
}
