/*
 * Creates folders and writes files under one output folder, keeping every folder it reaches open
 * by descriptor, so later steps work relative to an open folder and never resolve a path again.
 * The constructor makes and opens the top folder. Folder walks a relative name's parts, reusing
 * descriptors cached under the joined prefix; any part not yet cached is opened, or created,
 * without following links, and leftover temporaries are cleared from it. WriteFile and CopyFile
 * split off the last part and hand the open parent to TryReplaceFileAt or TryCopyFileAt. A mutex
 * guards the cache.
 */
#include "OutputFolder.h"

#include "Errors.h"
#include "Paths.h"
#include "Temporaries.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// error: the errno, or 0 for a link standing where the folder goes.
[[noreturn]] void CannotMake(const QString &folder, int error)
{
    const QString reason = error ? qt_error_string(error) : QStringLiteral("A link stands there, and no link is followed there.");
    throw Exception(QStringLiteral("Cannot create folder \"%1\". %2").arg(folder, reason));
}

// The name's parts, without "." parts; "" when a part would climb out.
QStringList PartsOf(const QString &relative)
{
    // Any ".." makes the result a single empty part, e.g. "a/../b" gives [""], which the callers
    // then find has no usable name.
    QStringList parts;
    for (const QString &part : SplitNameParts(relative)) {
        if (part == QLatin1String(".."))
            return {QString()};
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts;
}

} // namespace

// FPath ends in a slash, so FPath + key spells a subfolder's path for messages. The result of
// mkpath is not checked, because the open that follows reports any failure.
TOutputFolder::TOutputFolder(const QString &path) : FPath(WithSlash(path))
{
    QDir().mkpath(path);
    Fd top(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        CannotMake(path, errno);
    RemoveLeftoverTemporariesAt(top.get());
    FFolders.emplace(QString(), std::move(top));
}

int TOutputFolder::Folder(const QStringList &parts)
{
    const QMutexLocker lock(&FMutex);
    // An empty list of parts returns the top folder itself.
    int at = FFolders.at(QString()).get();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The key is the joined prefix: for ["a", "b"], step 1 looks up "a/b".
        const QString key = parts.first(i + 1).join(QLatin1Char('/'));
        if (const auto known = FFolders.find(key); known != FFolders.end()) {
            at = known->second.get();
            continue;
        }
        const QByteArray name = QFile::encodeName(parts[i]);
        // O_NOFOLLOW makes a link standing in place of a folder fail instead of leading elsewhere.
        const auto open = [&] { return Fd(::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); };
        Fd folder = open();
        // EEXIST covers a folder made by someone else between the failed open and mkdirat; the
        // open is then tried once more.
        if (!folder.valid() && errno == ENOENT && (::mkdirat(at, name.constData(), 0777) == 0 || errno == EEXIST))
            folder = open();
        if (!folder.valid()) {
            const int error = errno;
            struct stat st;
            // Checking for a link here chooses the link message over the bare errno.
            const bool link = ::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            CannotMake(FPath + key, link ? 0 : error);
        }
        // Temporaries are cleared only when this object first opens a folder; cached folders skip
        // this step.
        RemoveLeftoverTemporariesAt(folder.get());
        at = folder.get();
        FFolders.emplace(key, std::move(folder));
    }
    // The descriptor stays owned by the cache, so it stays valid as long as this object does.
    return at;
}

void TOutputFolder::MakeFolder(const QString &relative)
{
    Folder(PartsOf(relative));
}

void TOutputFolder::WriteFile(const QString &relative, const QByteArray &bytes, FileSync sync)
{
    QStringList parts = PartsOf(relative);
    const QString name = parts.isEmpty() ? QString() : parts.takeLast();
    const QString shown = FPath + parts.join(QLatin1Char('/'));
    // This default reason is used when the name is empty.
    QString error = QStringLiteral("No file name.");
    // Only Written counts as success; WrittenNotSynced also throws, with error saying what stands.
    if (!name.isEmpty()
        && TryReplaceFileAt(Folder(parts), QFile::encodeName(name), shown,
                            [&bytes](int fd) { return WriteToFile(fd, bytes.constData(), bytes.size()); }, sync, &error)
               == WriteOutcome::Written)
        return;
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FPath + relative, error));
}

bool TOutputFolder::CopyFile(const QString &source, const QString &relative, FileSync sync, QString *error)
{
    QStringList parts = PartsOf(relative);
    // Catches a relative name that is empty and the [""] that PartsOf gives for "..", before any
    // folder is opened.
    if (parts.isEmpty() || parts.last().isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name.");
        return false;
    }
    const QString name = parts.takeLast();
    return TryCopyFileAt(source, Folder(parts), QFile::encodeName(name), FPath + parts.join(QLatin1Char('/')), sync,
                         error);
}
