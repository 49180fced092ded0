// Loaded (LD_PRELOAD) into a test's child process, so that flock answers as a file system's does:
//   TOLVANAR_FLOCK=none   no locks at all (ENOLCK), as NFS without its lock service
//   TOLVANAR_FLOCK=nfs    an exclusive lock is a write lock: refused (EBADF) on a read-only descriptor
//   TOLVANAR_FLOCK=local  as the system answers
// It also counts the files opened and looked at by name, for a test that bounds them.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

extern "C" {

long tolvanar_shim_opens = 0;
long tolvanar_shim_looks = 0;

int flock(int fd, int operation)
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

int openat(int folder, const char *name, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    __atomic_add_fetch(&tolvanar_shim_opens, 1, __ATOMIC_RELAXED);
    static const auto real = reinterpret_cast<int (*)(int, const char *, int, ...)>(dlsym(RTLD_NEXT, "openat"));
    return real(folder, name, flags, mode);
}

int fstatat(int folder, const char *name, struct stat *st, int flags)
{
    __atomic_add_fetch(&tolvanar_shim_looks, 1, __ATOMIC_RELAXED);
    static const auto real = reinterpret_cast<int (*)(int, const char *, struct stat *, int)>(dlsym(RTLD_NEXT, "fstatat"));
    return real(folder, name, st, flags);
}

int fstatat64(int folder, const char *name, struct stat64 *st, int flags)
{
    __atomic_add_fetch(&tolvanar_shim_looks, 1, __ATOMIC_RELAXED);
    static const auto real = reinterpret_cast<int (*)(int, const char *, struct stat64 *, int)>(dlsym(RTLD_NEXT, "fstatat64"));
    return real(folder, name, st, flags);
}
}
