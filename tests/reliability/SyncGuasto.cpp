// Loaded with LD_PRELOAD, stands in for a disk that takes every write and fails to sync:
// fsync and fdatasync of a regular file in the folder named by ASSEGNI_SYNC_GUASTO fail with
// EIO. A folder's own sync, and every file elsewhere, go to the C library as usual.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Guasto(int fd) {
    const char* cartella = std::getenv("ASSEGNI_SYNC_GUASTO");
    if (!cartella || !*cartella)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char percorso[PATH_MAX];
    const ssize_t n = ::readlink(link, percorso, sizeof percorso - 1);
    if (n <= 0)
        return false;
    percorso[n] = '\0';
    const size_t lunghezza = std::strlen(cartella);
    return std::strncmp(percorso, cartella, lunghezza) == 0 && percorso[lunghezza] == '/';
}

// The C library's own call of that name, unless the file is in the failing folder.
int Sincronizza(const char* nome, int fd) {
    if (Guasto(fd)) {
        errno = EIO;
        return -1;
    }
    const auto vera = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, nome));
    return vera(fd);
}

} // namespace

extern "C" int fsync(int fd) {
    return Sincronizza("fsync", fd);
}

extern "C" int fdatasync(int fd) {
    return Sincronizza("fdatasync", fd);
}
