// Loaded (LD_PRELOAD) into a test's child process, so that flock answers as a file system's does:
//   TOLVANAR_FLOCK=none  no locks at all (ENOLCK), as NFS without its lock service
//   TOLVANAR_FLOCK=nfs   an exclusive lock is a write lock: refused (EBADF) on a read-only descriptor
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

extern "C" int flock(int fd, int operation)
{
    const char *mode = std::getenv("TOLVANAR_FLOCK");
    if (mode && std::strcmp(mode, "none") == 0) {
        errno = ENOLCK;
        return -1;
    }
    if (mode && std::strcmp(mode, "nfs") == 0 && (operation & LOCK_EX)) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
    }
    static const auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}
