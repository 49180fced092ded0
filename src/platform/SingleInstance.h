#pragma once
// One running instance per program folder: an exclusive lock (flock) on a lock file there, which also
// records the holder (machine, boot, process), so that an instance on another machine using the same
// folder through a share, where flock is local to each machine, is seen too. The lock lives as long
// as the object; the system drops the flock when the process ends, however it ends, and a record of
// this machine whose process is gone counts for nothing.
#include <QString>

enum class InstanceLock {
    Acquired,
    AlreadyRunning, // by another instance on this machine
    HeldElsewhere,  // by an instance on another machine (Holder() names it)
    Failed
};

class SingleInstanceLock {
public:
    static constexpr const char *LockFileName = "tolvanar.lock";

    // folder is the program folder, with or without its trailing "/".
    explicit SingleInstanceLock(const QString &folder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Takes the lock without waiting. Calling it again after success changes nothing.
    InstanceLock Acquire();
    // Why the last Acquire failed ("" unless it returned Failed).
    const QString &ErrorText() const { return m_error; }
    // The machine whose instance holds it, after HeldElsewhere.
    const QString &Holder() const { return m_holder; }
    const QString &FileName() const { return m_fileName; }

private:
    bool ReplaceLockFile();

    QString m_folder;
    QString m_fileName;
    QString m_error;
    QString m_holder;
    int m_fd = -1;
    bool m_held = false;
};
