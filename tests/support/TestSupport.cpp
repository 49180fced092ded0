/*
 * Gathers helpers for tests: temporary folders and file access that throw on failure, and scoped
 * changes to environment variables, effective ids, the file-size limit and a system setting, each
 * undone by its destructor. Forked helpers run work as another user or freeze and kill work
 * midway. ZIP archives are built through libzip, and copy leftovers are planted and then checked
 * for harm. The current gtest can be rerun in a child with the flock shim preloaded, whose
 * counters are then read by symbol name.
 */
#include "TestSupport.h"

#include "Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <dlfcn.h>
#include <grp.h>
#include <stdexcept>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

// The path ends with "/", so file() can simply append a relative name.
QString TempFolder::path() const { return m_dir.path() + QLatin1Char('/'); }
QString TempFolder::file(const QString &relative) const { return path() + relative; }
void TempFolder::write(const QString &relative, const QByteArray &bytes) const { WriteFileBytes(file(relative), bytes); }
QByteArray TempFolder::read(const QString &relative) const { return ReadFileBytes(file(relative)); }
bool TempFolder::exists(const QString &relative) const { return QFileInfo::exists(file(relative)); }

ScriptedMessageBox::ScriptedMessageBox()
{
    // Each request is recorded, and answers come from the front of the queue in order. When the
    // queue is empty, the first offered button is returned, or mrOK when there are none. The
    // previous handler is kept for the destructor to restore.
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest &r) {
        m_shown.append(r);
        if (m_answers.empty())
            return r.buttons.isEmpty() ? int(mrOK) : r.buttons.first();
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

ScriptedMessageBox::~ScriptedMessageBox() { SetMessageBoxHandler(m_previous); }

QStringList ScriptedMessageBox::texts() const
{
    QStringList out;
    for (const auto &r : m_shown)
        out << r.text;
    return out;
}

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return f.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are made first. A short write throws just as a failed open does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

QString ShippedDataDir() { return QStringLiteral(TOLVANAR_DATA_DIR) + QLatin1Char('/'); }

// Waits up to 30 s for no .nfs* file to remain anywhere under folder, and returns either way.
void AwaitNfsLeftoversGone(const QString &folder)
{
    const auto gone = [&folder] {
        QDirIterator it(folder, {QStringLiteral(".nfs*")}, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        return !it.hasNext();
    };
    QTest::qWaitFor(gone, 30000);
}

// Copies recursively. A failed copy is passed over, and QFile::copy leaves an existing target as
// it is.
void CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            CopyTree(fi.filePath(), to + "/" + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + "/" + fi.fileName());
    }
}

Unprivileged::Unprivileged()
{
    // The group goes first, because once the effective uid is no longer 0 setegid would be
    // refused. If seteuid fails, the group is put back and nothing is left dropped.
    if (geteuid() != 0 || setegid(65534) != 0)
        return;
    m_dropped = seteuid(65534) == 0;
    if (!m_dropped)
        (void)setegid(0);
}

Unprivileged::~Unprivileged()
{
    // The uid is restored before the gid for the same reason.
    if (m_dropped) {
        (void)seteuid(0);
        (void)setegid(0);
    }
}

struct FileSizeLimit::Saved {
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
};

FileSizeLimit::FileSizeLimit(qint64 bytes) : m_saved(new Saved)
{
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_saved->limit), 0);
    // Past the limit a write fails with EFBIG instead of ending the process.
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_saved->limit;
    // Only the soft limit changes, and the hard limit is kept.
    limited.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    // Restores the saved limit and signal handler in the destructor.
    setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    std::signal(SIGXFSZ, m_saved->handler);
    delete m_saved;
}

bool KillMidway(const std::function<void()> &work, const std::function<bool()> &caught)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    // The child repeats work until it throws, then uses _exit so no parent cleanup runs in the
    // child.
    if (child == 0) {
        try {
            for (;;)
                work();
        } catch (...) {
        }
        _exit(1);
    }
    bool ended = false;
    // On each poll the child is frozen with SIGSTOP and caught() is checked while it cannot move.
    // If the stop fails, the child has ended and the result is false. The result is true only if
    // caught() held on a running child within 60 s.
    const bool hit = QTest::qWaitFor(
        [&] {
            if (ended)
                return true;
            int status = 0;
            if (kill(child, SIGSTOP) != 0 || waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
                ended = true;
                return true;
            }
            if (caught())
                return true;
            kill(child, SIGCONT);
            return false;
        },
        60000);
    // The child is always killed. It is reaped here unless the failed stop already reaped it.
    kill(child, SIGKILL);
    int status = 0;
    if (!ended)
        waitpid(child, &status, 0);
    return hit && !ended;
}

// Returns the message of a thrown Exception, or "" when none is thrown. Other exceptions pass
// through.
QString ExceptionText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

void MakeZipArchive(const QString &file, const QList<RawMember> &members, const std::function<void(zip *)> &more)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const RawMember &m : members) {
        // libzip reads the buffer at zip_close, so members' data must live until then.
        zip_source_t *src = zip_source_buffer(za, m.data.constData(), zip_uint64_t(m.data.size()), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t i = zip_file_add(za, m.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << m.name.constData();
        // The Unix mode goes in the high 16 bits of the external attributes, so 0644 becomes 0644
        // << 16.
        zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, m.mode << 16);
        if (m.compression != ZIP_CM_DEFAULT) {
            ASSERT_EQ(zip_set_file_compression(za, zip_uint64_t(i), m.compression, 0), 0) << m.name.constData();
        }
        if (m.encrypt) {
            ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, "secret"), 0);
        }
    }
    if (more)
        more(za);
    ASSERT_EQ(zip_close(za), 0);
}

bool BecomeUser(uid_t user)
{
    // Groups are dropped first, then the gid, then the uid, because after the uid changes the
    // process may no longer change groups. All three ids are set, so there is no way back.
    return setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0 && setresuid(user, user, user) == 0;
}

OtherUser::OtherUser(const std::function<bool()> &act)
{
    int ready[2], hold[2];
    if (geteuid() != 0 || pipe(ready) != 0)
        return;
    if (pipe(hold) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        close(ready[0]);
        close(hold[1]);
        // Ready is written only when act succeeds. The child then blocks on hold until the
        // destructor closes its end.
        if (BecomeUser(Id) && act())
            (void)!write(ready[1], "r", 1);
        close(ready[1]);
        // Stands until the test lets it go.
        char byte;
        (void)!read(hold[0], &byte, 1);
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    m_hold = hold[1];
    char byte;
    m_ready = m_pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
}

OtherUser::~OtherUser()
{
    // Closing hold gives the child EOF, so it exits and is reaped.
    if (m_hold >= 0)
        close(m_hold);
    if (m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

SystemSetting::SystemSetting(const QString &path, const QByteArray &value)
    : m_turn(open("/tmp/tolvanar-tests-sysctl.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)), m_path(path)
{
    if (m_turn >= 0)
        while (flock(m_turn, LOCK_EX) != 0 && errno == EINTR) {
        }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_old = file.readAll().trimmed();
    file.close();
    // The old value is kept trimmed and written back with a newline, and only if the new value was
    // written.
    m_set = file.open(QIODevice::WriteOnly) && file.write(value + '\n') > 0 && file.flush();
}

SystemSetting::~SystemSetting()
{
    QFile file(m_path);
    if (m_set && file.open(QIODevice::WriteOnly))
        file.write(m_old + '\n');
    file.close();
    if (m_turn >= 0)
        close(m_turn);
}

// Forks a child that exits at once and reaps it, giving the id of a process that has ended.
pid_t EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

void PlantCopyLeftovers(const QString &folder, const QString &privateFile)
{
    WriteFileBytes(folder + "/report.doc", "the user's report");
    WriteFileBytes(folder + "/notes.txt", "the user's notes");
    // Both leftover folders are named with the ended process's id. Each holds a link "0" to the
    // private file, a file "2" and a journal that also names the private file by a relative path.
    const QString dead = QString::number(EndedProcessId()) + "-1-planted";
    for (const char *prefix : {".tolvanar-tmp-", ".tolvanar-backup-"}) {
        const QString backups = folder + "/" + prefix + dead;
        QDir().mkpath(backups);
        ASSERT_TRUE(QFile::link(privateFile, backups + "/0"));
        WriteFileBytes(backups + "/2", "planted over the user's notes");
        WriteFileBytes(backups + "/journal", "0 old copied.txt\n1 new report.doc\n2 old notes.txt\n"
                                             + QDir(backups).relativeFilePath(privateFile).toUtf8()
                                             + " old climbed.txt\n");
    }
}

// Lists the harm done to the planted files. Any regular file, not a link, holding the private
// file's bytes counts as harm. ReadFileBytes throws if notes.txt is gone.
QStringList PlantedHarm(const QString &folder, const QString &privateFile)
{
    QStringList harm;
    if (!QFileInfo::exists(folder + "/report.doc"))
        harm << "report.doc is gone";
    else if (ReadFileBytes(folder + "/report.doc") != "the user's report")
        harm << "report.doc was changed";
    if (ReadFileBytes(folder + "/notes.txt") != "the user's notes")
        harm << "notes.txt was changed";
    const QByteArray secret = ReadFileBytes(privateFile);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (!file.isSymLink() && ReadFileBytes(file.filePath()) == secret)
            harm << file.filePath() + " holds the private file's bytes";
    }
    return harm;
}

bool InChildLike(const char *fileSystem)
{
    // In the child, where the variable is already set, this returns true so the test body runs
    // there.
    if (qEnvironmentVariableIsSet("TOLVANAR_FLOCK"))
        return true;
    // In the parent, only the current test is rerun with the shim preloaded, and it is expected to
    // pass within 5 minutes. False is returned so the caller skips its own body.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANAR_FLOCK"), QString::fromLatin1(fileSystem));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TOLVANAR_FLOCK_SHIM));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                             QString::fromUtf8(test->name()))});
    const bool ended = child.waitForFinished(300000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                && output.contains("[  PASSED  ] 1 test"))
        << "on a file system like " << fileSystem << ":\n"
        << output.toStdString();
    if (!ended)
        child.kill();
    return false;
}

namespace {

long ShimCounter(const char *name)
{
    // The shim's counter is found by name in the global scope. Without the shim a failed
    // expectation is recorded and -1 is returned. The atomic load matches the shim's atomic adds.
    const auto *counter = static_cast<const long *>(dlsym(RTLD_DEFAULT, name));
    EXPECT_NE(counter, nullptr) << "not in a child with the flock shim";
    return counter ? __atomic_load_n(counter, __ATOMIC_RELAXED) : -1;
}

} // namespace

long FilesOpenedInChild()
{
    return ShimCounter("tolvanar_shim_opens");
}

long FilesLookedAtInChild()
{
    return ShimCounter("tolvanar_shim_looks");
}
