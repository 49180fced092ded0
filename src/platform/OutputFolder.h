#pragma once
// A folder that a run of writes fills, as a publish fills its folder. The folder is opened once and
// each sub-folder once from it, so no name is looked up again by a path that another user could
// redirect while the run writes. Below the folder no link is followed, whoever made it: a link
// where a sub-folder goes is refused, a link at a file's name is replaced by the file (as
// TryReplaceFileAt replaces it). Several threads may write at once.
#include "Descriptor.h"
#include "FileWrite.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <map>

class TOutputFolder {
public:
    // Makes the folder where missing, the folders above it too, and opens it, its path followed as
    // the system follows it for this user. Raises Exception "Cannot create folder "<path>". <reason>".
    explicit TOutputFolder(const QString &path);
    TOutputFolder(const TOutputFolder &) = delete;
    TOutputFolder &operator=(const TOutputFolder &) = delete;

    // The folder's path with one trailing "/".
    const QString &Path() const { return FPath; }
    // Makes the sub-folder (parts split on "/" and "\") where missing and opens it, once. Each folder,
    // this one included, is cleared of what this user's ended writers left at its top when it is
    // first opened. Raises Exception "Cannot create folder "<path>". <reason>" when it cannot be
    // made or reached, a link standing there included.
    void MakeFolder(const QString &relative);
    // Writes bytes as the file relative, in its sub-folder made as above. Raises Exception
    // "Cannot create file "<path>". <reason>".
    void WriteFile(const QString &relative, const QByteArray &bytes, FileSync sync);
    // Copies the regular file source over relative (TryCopyFileAt): false with why in error.
    bool CopyFile(const QString &source, const QString &relative, FileSync sync, QString *error);

private:
    // The open sub-folder of those parts; raises as MakeFolder.
    int Folder(const QStringList &parts);

    QString FPath;
    QMutex FMutex;
    std::map<QString, Fd> FFolders; // by their parts joined with "/"; "" is this folder
};
