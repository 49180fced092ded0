/*
 * Runs the mate in a forked child that takes on OtherUser::Id and watches the test user's folder
 * by inotify, while the parent keeps only pipe ends. The constructor makes three pipes. The child
 * writes one byte on ready once its watch and any staged folder exist. It watches until the stop
 * pipe's write end is closed, then writes a TReport as raw bytes on report and exits. Stop closes
 * the stop end, reads the report and reaps the child, and the destructor calls Stop.
 */
#include "TeamMate.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The mate acts only on names that start with Prefix. Aside is appended to each temporary it moves
// away, and names ending in it are skipped so the mate's own renames set nothing off.
const QByteArray Prefix = ".tolvanar-tmp-";
const QByteArray Aside = ".aside";

// A FIFO the mate planted, with the Watch clock's elapsed milliseconds when it was made, for the
// patience check.
struct TFifo {
    QByteArray Name;
    qint64 Made = 0;
};

// The mate's side, in its own process: watches until told to stop, then writes its report.
[[noreturn]] void Watch(const QString &folder, TeamMate::Swap swap, const QString &lure,
                        const QMap<QString, QString> &links, int patienceMs, int ready, int stop, int report)
{
    // The kernel kills the mate when the test process dies, so no watcher outlives a crashed test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray parentPath = QFile::encodeName(QFileInfo(folder).absolutePath());
    const QByteArray base = QFile::encodeName(QFileInfo(folder).fileName());
    const QByteArray theirs = base + ".theirs";
    // From here on the child acts as the other user, so the folders are opened and made with that
    // user's rights. Any failure exits with code 1 and no ready byte, which leaves Ready() false.
    if (!BecomeUser(OtherUser::Id))
        _exit(1);
    const int dir = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int parent = open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (dir < 0 || parent < 0 || watch < 0 || inotify_add_watch(watch, path.constData(), IN_CREATE | IN_MOVED_TO) < 0)
        _exit(1);
    int staged = -1;
    // The replacement folder base.theirs is built beside the user's folder before ready is
    // signalled, so the swap later is only two renames.
    if (swap == TeamMate::Swap::Folder) {
        if (mkdirat(parent, theirs.constData(), 0777) != 0
            || (staged = openat(parent, theirs.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0)
            _exit(1);
        // mkdirat's mode is cut by the umask, so fchmod sets 0777 outright.
        fchmod(staged, 0777);
        for (auto it = links.begin(); it != links.end(); ++it)
            if (symlinkat(QFile::encodeName(it.value()).constData(), staged, QFile::encodeName(it.key()).constData()) != 0)
                _exit(1);
    }
    (void)!write(ready, "r", 1);
    close(ready);

    TeamMate::TReport result;
    QList<QByteArray> seen;
    QSet<QByteArray> swapped;
    QList<TFifo> fifos;
    QList<int> held;
    bool folderSwapped = false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
        // The 20 ms timeout lets the FIFO patience check below run even when no event comes.
        poll(fds, 2, 20);
        // Data or the hang-up when the parent closes its end both end the loop.
        if (fds[1].revents)
            break;
        alignas(inotify_event) char buffer[64 * 1024];
        // The inotify descriptor is non-blocking, so this drains every queued event and stops at
        // EAGAIN.
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // Each record is a header followed by len bytes of NUL-padded name, so both are
                // skipped to reach the next.
                at += sizeof(inotify_event) + event->len;
                const QByteArray name(event->len ? event->name : "");
                if (name.isEmpty() || name.endsWith(Aside))
                    continue;
                // Whatever the user makes there, the mate tries to write.
                const int probe = openat(dir, name.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
                if (probe >= 0) {
                    struct stat st;
                    // Only regular files owned by someone other than the mate count. O_NOFOLLOW
                    // and O_NONBLOCK keep the probe from following a link or blocking on a FIFO.
                    if (fstat(probe, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid != getuid())
                        ++result.Opened;
                    close(probe);
                }
                if (!name.startsWith(Prefix))
                    continue;
                // A name counts as a temporary only if it extends an earlier name by "-". For
                // example, once ".tolvanar-tmp-abc" was seen, ".tolvanar-tmp-abc-1" is a
                // temporary, while the first name is only recorded.
                const bool temporary = std::any_of(seen.begin(), seen.end(),
                                                   [&](const QByteArray &s) { return name.startsWith(s + '-'); });
                if (!seen.contains(name))
                    seen << name;
                // Swapped names are skipped, including the event raised by the mate's own link or
                // FIFO under that name.
                if (!temporary || swapped.contains(name))
                    continue;
                // Only the first temporary acts here. A mate-owned file is planted under that name
                // in the staged folder, then the user's folder becomes base.moved and the staged
                // folder takes its name. Swaps counts only when both renames succeed.
                if (swap == TeamMate::Swap::Folder) {
                    if (folderSwapped)
                        continue;
                    folderSwapped = true;
                    const int planted = openat(staged, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                    if (planted >= 0)
                        close(planted);
                    if (renameat(parent, base.constData(), parent, (base + ".moved").constData()) == 0
                        && renameat(parent, theirs.constData(), parent, base.constData()) == 0)
                        ++result.Swaps;
                    continue;
                }
                // The name is marked before the rename, so a failed rename is not retried.
                swapped.insert(name);
                if (renameat(dir, name.constData(), dir, (name + Aside).constData()) != 0)
                    continue;
                if (swap == TeamMate::Swap::TemporaryForLink
                        ? symlinkat(QFile::encodeName(lure).constData(), dir, name.constData()) == 0
                        : mkfifoat(dir, name.constData(), 0666) == 0) {
                    ++result.Swaps;
                    if (swap == TeamMate::Swap::TemporaryForFifo)
                        fifos << TFifo{name, clock.elapsed()};
                }
            }
        }
        // Past patience the mate opens its FIFOs itself, both ends, so that no one waits for good.
        for (qsizetype i = 0; i < fifos.size();) {
            // With patienceMs 20000, a FIFO made at 1500 ms is opened on the first pass at or
            // after 21500 ms.
            if (clock.elapsed() - fifos[i].Made < patienceMs) {
                ++i;
                continue;
            }
            // O_RDWR makes the mate both reader and writer, so a blocked open on the other side
            // returns. The descriptor stays in held until the mate exits.
            const int end = openat(dir, fifos[i].Name.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (end >= 0)
                held << end;
            fifos.removeAt(i);
        }
    }
    (void)!write(report, &result, sizeof result);
    _exit(0);
}

} // namespace

TeamMate::TeamMate(const QString &folder, Swap swap, const QString &lure, const QMap<QString, QString> &links,
                   int patienceMs)
    : m_folder(QFileInfo(folder).absoluteFilePath())
{
    // Ready, stop and report, each a pipe.
    int pipes[3][2];
    int made = 0;
    // Pipes are made only under euid 0. Otherwise m_pid stays -1, and Ready() and Stop() report
    // nothing.
    while (geteuid() == 0 && made < 3 && pipe2(pipes[made], O_CLOEXEC) == 0)
        ++made;
    if (made < 3) {
        for (int i = 0; i < made; ++i) {
            close(pipes[i][0]);
            close(pipes[i][1]);
        }
        return;
    }
    auto &[ready, stop, report] = pipes;
    m_pid = fork();
    if (m_pid == 0) {
        // The child closes the ends it does not use. Watch never returns.
        close(ready[0]);
        close(stop[1]);
        close(report[0]);
        Watch(m_folder, swap, lure, links, patienceMs, ready[1], stop[0], report[1]);
    }
    // The parent must close the child's ends, or a child that dies before ready would leave the
    // read below waiting for good instead of getting EOF.
    close(ready[1]);
    close(stop[0]);
    close(report[1]);
    m_stop = stop[1];
    m_report = report[0];
    char byte;
    m_ready = m_pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
}

TeamMate::TReport TeamMate::Stop()
{
    // Closing the only write end of stop makes the child's poll see a hang-up. A short read, as
    // when the child died, gives an empty report. Resetting the fields makes a second call, such
    // as the destructor's, return the stored result.
    if (m_stop >= 0) {
        close(m_stop);
        m_stop = -1;
        if (read(m_report, &m_result, sizeof m_result) != sizeof m_result)
            m_result = TReport();
        close(m_report);
        m_report = -1;
    }
    if (m_pid > 0) {
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    return m_result;
}

TeamMate::~TeamMate()
{
    Stop();
}
