#include "StorableNames.h"

#include "Descriptor.h"
#include "Errors.h"
#include "Messages.h"
#include "Paths.h"
#include "Temporaries.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Errors that say nothing about a name: nothing could be made there under any name.
bool IsFolderError(int e)
{
    switch (e) {
    case EROFS: case EACCES: case EPERM: case ENOSPC: case EDQUOT: case EMFILE: case ENFILE: case ENOMEM:
    case EIO: case ENOTCONN: case ESTALE:
        return true;
    default:
        return false;
    }
}

// Most names listed in a message; the rest are counted.
constexpr int MostListed = 12;

} // namespace

TUnstorableNames FindUnstorableNames(const QString &folder, const QStringList &names)
{
    TUnstorableNames result;
    const Fd dir(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        result.FolderError = errno;
        return result;
    }
    // The probes are temporaries of this writer: what a killed check leaves, the next clean-up takes.
    const TFolderInUse inUse(dir.get(), folder);
    if (inUse.Error()) {
        result.FolderError = inUse.Error();
        return result;
    }
    const QByteArray base = inUse.NewName() + '-';

    QStringList parts;
    for (const QString &name : names)
        for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            if (!parts.contains(part))
                parts << part;

    // Each part is stored as the first part the drive takes it for; a refused part is stored as none.
    QHash<QString, int> storedAs;
    QList<QByteArray> made;
    QHash<QByteArray, QString> madeFor;
    for (int i = 0; i < parts.size() && !result.FolderError; ++i) {
        const QByteArray probe = base + QFile::encodeName(parts[i]);
        const int fd = ::openat(dir.get(), probe.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            made << probe;
            madeFor.insert(probe, parts[i]);
            storedAs.insert(parts[i], i);
            continue;
        }
        const int e = errno;
        if (e == EEXIST) {
            // Only a name made just before can stand there: the drive takes the two for one.
            for (int j = 0; j < i; ++j)
                if (storedAs.value(parts[j], -1) == j && parts[j].toCaseFolded() == parts[i].toCaseFolded()) {
                    storedAs.insert(parts[i], j);
                    break;
                }
        } else if (e == ENAMETOOLONG && QFile::encodeName(parts[i]).size() <= NAME_MAX) {
            // Too long only with the probe's own name before it: it cannot be told, and is let be.
            storedAs.insert(parts[i], i);
        } else if (IsFolderError(e)) {
            result.FolderError = e;
        }
    }
    // A drive may also keep a name other than the one given (a trailing dot dropped, say).
    const QList<QByteArray> listed = FolderEntries(dir.get());
    for (const QByteArray &probe : made)
        if (!listed.contains(probe))
            storedAs.remove(madeFor.value(probe));
    for (const QByteArray &entry : listed)
        if (entry.startsWith(base))
            ::unlinkat(dir.get(), entry.constData(), 0);
    for (const QByteArray &probe : made)
        ::unlinkat(dir.get(), probe.constData(), 0);
    if (result.FolderError)
        return result;

    // In the order of the names given.
    QList<QList<int>> storedNames;
    QMap<QList<int>, QStringList> byStoredName;
    for (const QString &name : names) {
        if (name.split(QLatin1Char('/'), Qt::SkipEmptyParts).isEmpty())
            continue;
        QList<int> key;
        for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const int at = storedAs.value(part, -1);
            if (at < 0) {
                key.clear();
                break;
            }
            key << at;
        }
        if (key.isEmpty()) {
            if (!result.Refused.contains(name))
                result.Refused << name;
        } else {
            if (!byStoredName.contains(key))
                storedNames << key;
            QStringList &group = byStoredName[key];
            if (!group.contains(name))
                group << name;
        }
    }
    for (const QList<int> &key : storedNames)
        if (byStoredName[key].size() > 1)
            result.Folded << byStoredName[key];
    return result;
}

void CheckNamesStorable(const QString &folder, const QStringList &names)
{
    const TUnstorableNames found = FindUnstorableNames(folder, names);
    if (found.IsEmpty())
        return;
    const QString newLine = QStringLiteral("\r\n");
    if (found.FolderError == EROFS)
        throw Exception(LangMsg(137) + newLine + folder);
    if (found.FolderError)
        throw Exception(QStringLiteral("Cannot write in the folder \"%1\". %2").arg(folder, qt_error_string(found.FolderError)));
    QStringList lines;
    for (const QStringList &group : found.Folded)
        lines << LangMsg(135) + QLatin1Char(' ') + group.join(QStringLiteral(", "));
    if (!found.Refused.isEmpty())
        lines << LangMsg(136) + QLatin1Char(' ') + JoinAtMost(found.Refused, MostListed, QStringLiteral(", "));
    throw Exception(LangMsg(134) + newLine + folder + newLine + JoinAtMost(lines, MostListed, newLine));
}
