// Loaded (LD_PRELOAD) into a test's child process, so that flock answers as a file system's does:
//   TOLVANAR_FLOCK=none   no locks at all (ENOLCK), as NFS without its lock service
//   TOLVANAR_FLOCK=nfs    an exclusive lock is a write lock: refused (EBADF) on a read-only descriptor
//   TOLVANAR_FLOCK=smb    locks as here, but no file this process has open, nor folder holding one, is
//                         renamed, renamed over or removed (EACCES), as SMB refuses
//   TOLVANAR_FLOCK=local  as the system answers
// It also counts the files opened and looked at by name, for a test that bounds them.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Like(const char *fileSystem)
{
    const char *mode = std::getenv("TOLVANAR_FLOCK");
    return mode && std::strcmp(mode, fileSystem) == 0;
}

// Whether SMB would refuse to rename or remove path, or to rename another file over it: a file this
// process holds open, or a folder holding one.
bool HeldOpen(int at, const char *path)
{
    if (!Like("smb"))
        return false;
    char name[PATH_MAX];
    if (path[0] == '/') {
        std::snprintf(name, sizeof name, "%s", path);
    } else {
        char base[PATH_MAX], link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", at);
        const ssize_t n = at == AT_FDCWD ? (getcwd(base, sizeof base) ? ssize_t(std::strlen(base)) : -1)
                                         : readlink(link, base, sizeof base - 1);
        if (n < 0)
            return false;
        base[n] = 0;
        std::snprintf(name, sizeof name, "%s/%s", base, path);
    }
    struct stat st;
    if (lstat(name, &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
        return false;
    const size_t length = std::strlen(name);
    bool held = false;
    DIR *fds = opendir("/proc/self/fd");
    while (const dirent *e = fds ? readdir(fds) : nullptr) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] == '.' || fd == dirfd(fds))
            continue;
        if (S_ISREG(st.st_mode)) {
            // The file itself, by whatever name it was opened.
            struct stat opened;
            if (fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino)
                held = true;
        } else {
            char link[64], target[PATH_MAX];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            const ssize_t n = readlink(link, target, sizeof target - 1);
            if (n > ssize_t(length) && std::strncmp(target, name, length) == 0 && target[length] == '/')
                held = true;
        }
    }
    if (fds)
        closedir(fds);
    return held;
}

template <typename Function>
Function Real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

long tolvanar_shim_opens = 0;
long tolvanar_shim_looks = 0;

int flock(int fd, int operation)
{
    if (Like("none")) {
        errno = ENOLCK;
        return -1;
    }
    if (Like("nfs") && (operation & LOCK_EX)) {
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

int rename(const char *from, const char *to)
{
    if (HeldOpen(AT_FDCWD, from) || HeldOpen(AT_FDCWD, to)) {
        errno = EACCES;
        return -1;
    }
    static const auto real = Real<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

int renameat(int fromAt, const char *from, int toAt, const char *to)
{
    if (HeldOpen(fromAt, from) || HeldOpen(toAt, to)) {
        errno = EACCES;
        return -1;
    }
    static const auto real = Real<int (*)(int, const char *, int, const char *)>("renameat");
    return real(fromAt, from, toAt, to);
}

int renameat2(int fromAt, const char *from, int toAt, const char *to, unsigned flags)
{
    if (HeldOpen(fromAt, from) || HeldOpen(toAt, to)) {
        errno = EACCES;
        return -1;
    }
    static const auto real = Real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return real(fromAt, from, toAt, to, flags);
}

int unlinkat(int at, const char *name, int flags)
{
    if ((flags & AT_REMOVEDIR) && HeldOpen(at, name)) {
        errno = EACCES;
        return -1;
    }
    static const auto real = Real<int (*)(int, const char *, int)>("unlinkat");
    return real(at, name, flags);
}

int rmdir(const char *path)
{
    if (HeldOpen(AT_FDCWD, path)) {
        errno = EACCES;
        return -1;
    }
    static const auto real = Real<int (*)(const char *)>("rmdir");
    return real(path);
}
}
