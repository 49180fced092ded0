#pragma once
// Whether a folder's drive can store the names a write is about to make there. FAT32, exFAT and SMB
// take names that differ only in case for one; they, NTFS and others refuse some characters and
// endings, or change a name on the way. Each drive is asked itself, by temporaries made under the
// names, before anything is written, so a write that cannot be whole is never begun.
#include <QList>
#include <QString>
#include <QStringList>

struct TUnstorableNames {
    // The errno why nothing can be made in the folder at all (EROFS on read-only media), or 0.
    int FolderError = 0;
    // Names the drive refuses or would store as another name.
    QStringList Refused;
    // Groups of names the drive takes for one.
    QList<QStringList> Folded;

    bool IsEmpty() const { return FolderError == 0 && Refused.isEmpty() && Folded.isEmpty(); }
};

// Asks the drive of folder (its links followed as the system follows them) about names, each
// relative to it with "/" between its parts. Leaves nothing behind.
TUnstorableNames FindUnstorableNames(const QString &folder, const QStringList &names);

// Raises Exception with one message, from the message table, that lists every name the drive of
// folder cannot store, or says that it lies on read-only media, or gives the system's reason why
// nothing can be written there. Does nothing when every name can be stored.
void CheckNamesStorable(const QString &folder, const QStringList &names);
