/*
 * Writes and reads ZIP archives through libzip, with caps on member count, member size, total size
 * and the ratio of unpacked to packed bytes. The writer turns the given names into a plan and
 * checks the caps. It then hands libzip a TArchiveFile that writes into the temporary file's
 * descriptor from TryReplaceFileAt, reopens that same descriptor to read the packed sizes back,
 * and writes once more with too-dense members stored. The reader lists members once in its
 * constructor, keeping FMembers and their archive indexes in FIndexes side by side. Each
 * extraction checks names, links, encryption and claimed sizes first, then counts the real bytes
 * as they stream; FUnpacked is shared across every extraction one reader makes.
 */
#include "ZipArchive.h"

#include "Errors.h"
#include "FileWrite.h"
#include "Paths.h"
#include "Temporaries.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

QString libzipError(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Turns the int code that zip_open reports into text, through a zip_error_t made for it and
// released at once.
QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = libzipError(&error);
    zip_error_fini(&error);
    return text;
}

// An archive without members: libzip would not write one, so its end record is written by hand.
QByteArray emptyArchive()
{
    // Four signature bytes and 18 zero bytes make the 22-byte end record: no members and no
    // comment.
    QByteArray bytes("PK\x05\x06", 4);
    bytes.append(18, '\0');
    return bytes;
}

bool unixLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // The upper 16 bits of the external attributes hold a Unix mode only when the system is Unix,
    // so attributes from any other system never make a link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// More unpacked bytes than the ratio cap lets packed bytes give.
bool outOfProportion(quint64 unpacked, quint64 packed, const TZipLimits &limits)
{
    // Dividing avoids overflowing MaxRatio * packed: with packed 5000 and MaxRatio 1032, unpacked
    // 5,160,000 gives 5,159,999 / 1032 = 4999 < 5000 and passes, while 5,160,001 gives 5000 and is
    // refused. Packed 0 refuses anything past RatioFloor, and unpacked - 1 cannot wrap because
    // unpacked exceeds RatioFloor first.
    return unpacked > quint64(limits.RatioFloor) && (unpacked - 1) / quint64(limits.MaxRatio) >= packed;
}

// "." or "./": the folder the archive is unpacked into, not a member of it.
bool namesTheFolder(const QString &name)
{
    // A rooted name is no relative "." name, so it is left for CheckMember to refuse rather than
    // skipped.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = SplitNameParts(name);
    return std::all_of(parts.begin(), parts.end(), [](const QString &p) { return p == QLatin1String("."); });
}

QString sizeText(quint64 bytes)
{
    // 1,048,575 gives "1048575 bytes", 1,048,576 gives "1 MiB", 1,572,864 gives "1.5 MiB", and 3
    // MiB plus one byte gives "3.0 MiB", since only exact MiB lose the decimal.
    if (bytes < (1 << 20))
        return QStringLiteral("%1 bytes").arg(bytes);
    const double mib = double(bytes) / double(1 << 20);
    return QStringLiteral("%1 MiB").arg(mib, 0, 'f', bytes % (1 << 20) == 0 ? 0 : 1);
}

// Formats that are packed already: deflating them costs time and gains nothing.
bool packedAlready(const QString &member)
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("mp3"),  QStringLiteral("swf"),
                                      QStringLiteral("zip"), QStringLiteral("gz"),   QStringLiteral("mp4"),
                                      QStringLiteral("ogg"), QStringLiteral("webp"), QStringLiteral("flv")};
    // QFileInfo takes the suffix after the last dot, so "a.tar.gz" is matched by "gz" and
    // "photo.JPG" by "jpg".
    return suffixes.contains(QFileInfo(member).suffix(), Qt::CaseInsensitive);
}

// What one archive is written from: the member names and the files they are read from.
struct TArchivePlan {
    QString ArchiveFile;
    // Members and Sources run side by side: Sources[i] is read for Members[i], and the read-back
    // matches archive index i to member i.
    QStringList Members;
    QStringList Sources;
    TZipLimits Limits;
};

// With what empty the reason stands alone; otherwise what is named before it, such as a source
// path.
[[noreturn]] void failWriting(const TArchivePlan &plan, const QString &what, const QString &reason)
{
    throw Exception(QStringLiteral("Cannot write the archive \"%1\": %2")
                        .arg(plan.ArchiveFile, what.isEmpty() ? reason : what + QLatin1Char(' ') + reason));
}

// The program's own file as libzip's archive: libzip writes into the descriptor the program made
// and holds, never by a name others could redirect, and makes no file of its own. Its many small
// writes are gathered into large ones (a share answers each write by itself), and its rewrites of
// headers land in the gathered bytes or go where they belong.
class TArchiveFile {
public:
    // The descriptor is not owned: the destructor frees only the error, and the file stays with
    // whoever made it.
    explicit TArchiveFile(int fd) : FFd(fd) { zip_error_init(&FError); }
    ~TArchiveFile() { zip_error_fini(&FError); }
    TArchiveFile(const TArchiveFile &) = delete;
    TArchiveFile &operator=(const TArchiveFile &) = delete;

    // A new source over the file; the caller hands it to zip_open_from_source, or frees it.
    zip_source_t *Source()
    {
        // Every source calls back into this object, so it must outlive the zip_t made from the
        // source.
        return zip_source_function_create(&TArchiveFile::Command, this, &FError);
    }

private:
    // At most this many bytes, 1 MiB, are gathered before a write flushes them, unless one write
    // alone is larger.
    static constexpr qsizetype Gather = qsizetype(1) << 20;

    static zip_int64_t Command(void *self, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        return static_cast<TArchiveFile *>(self)->Run(data, len, cmd);
    }

    // Failures follow libzip's rule: -1 returned, with the reason kept in FError for
    // ZIP_SOURCE_ERROR to copy out.
    zip_int64_t Failed(int code, int system = 0)
    {
        zip_error_set(&FError, code, system);
        return -1;
    }

    // Writes out what is gathered: false on failure, with the error set.
    bool Flush()
    {
        // Retries on EINTR; a write of zero bytes counts as EIO so the loop cannot spin. On
        // failure the gathered bytes and FGatheredAt stay as they were.
        for (qsizetype done = 0; done < FGathered.size();) {
            const ssize_t n = ::pwrite(FFd, FGathered.constData() + done, size_t(FGathered.size() - done), FGatheredAt + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Failed(ZIP_ER_WRITE, n < 0 ? errno : EIO);
                return false;
            }
            done += n;
        }
        FGatheredAt += FGathered.size();
        FGathered.clear();
        return true;
    }

    zip_int64_t Write(const char *data, qint64 len)
    {
        // Bytes that continue or overwrite what is gathered join it; anything else flushes first.
        const qint64 offset = FAt - FGatheredAt;
        // Example: with 100 bytes gathered from 0 and FAt 100, 50 more bytes are appended; a seek
        // back to 30 overwrites inside them. A seek before FGatheredAt, or past the gathered end,
        // flushes and starts a new run at FAt that the next flush writes with pwrite.
        if (offset < 0 || offset > FGathered.size() || offset + len > Gather) {
            if (!Flush())
                return -1;
            FGatheredAt = FAt;
        }
        const qint64 into = FAt - FGatheredAt;
        if (into + len > FGathered.size())
            FGathered.resize(into + len);
        std::copy_n(data, len, FGathered.data() + into);
        FAt += len;
        FEnd = std::max(FEnd, FAt);
        return len;
    }

    // Reads go to the descriptor, never to FGathered, so only bytes a flush has written can be
    // read back; the read position FReadAt is kept apart from the write position FAt.
    zip_int64_t Run(void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&FError, data, len);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            // The size comes from fstat of the descriptor, that is, what has been written out so
            // far.
            zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &FError);
            struct stat file;
            if (!st)
                return -1;
            if (::fstat(FFd, &file) != 0)
                return Failed(ZIP_ER_READ, errno);
            zip_stat_init(st);
            st->size = zip_uint64_t(file.st_size);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_OPEN:
            FReadAt = 0;
            return 0;
        case ZIP_SOURCE_READ:
            for (;;) {
                // pread at FReadAt leaves the descriptor's own offset alone; 0 at the end of the
                // file ends the read.
                const ssize_t n = ::pread(FFd, data, size_t(len), FReadAt);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return Failed(ZIP_ER_READ, errno);
                FReadAt += n;
                return n;
            }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_SEEK: {
            struct stat file;
            if (::fstat(FFd, &file) != 0)
                return Failed(ZIP_ER_SEEK, errno);
            // Seeks for reading are reckoned against the file's current size, not against FEnd.
            const zip_int64_t at = zip_source_seek_compute_offset(zip_uint64_t(FReadAt), zip_uint64_t(file.st_size),
                                                                  data, len, &FError);
            if (at < 0)
                return -1;
            FReadAt = at;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return FReadAt;
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_REMOVE:
            // Truncating and resetting every position means a second archive written into the same
            // descriptor keeps none of the first one's bytes past its end.
            FGathered.clear();
            FGatheredAt = FAt = FEnd = 0;
            return ::ftruncate(FFd, 0) == 0 ? 0 : Failed(ZIP_ER_WRITE, errno);
        case ZIP_SOURCE_WRITE:
            return Write(static_cast<const char *>(data), qint64(len));
        case ZIP_SOURCE_SEEK_WRITE: {
            // Seeks for writing are reckoned against FEnd, the end of what libzip wrote, which may
            // still sit unflushed in FGathered.
            const zip_int64_t at = zip_source_seek_compute_offset(zip_uint64_t(FAt), zip_uint64_t(FEnd), data, len, &FError);
            if (at < 0)
                return -1;
            FAt = at;
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return FAt;
        case ZIP_SOURCE_COMMIT_WRITE:
            // The gathered rest reaches the file only here; after a failed flush the commit fails
            // too.
            return Flush() ? 0 : -1;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Only the unflushed bytes are dropped; what earlier flushes wrote stays in the file.
            FGathered.clear();
            return 0;
        default:
            return Failed(ZIP_ER_OPNOTSUPP);
        }
    }

    int FFd;
    zip_error_t FError;
    QByteArray FGathered; // the bytes from FGatheredAt on, not yet written
    qint64 FGatheredAt = 0;
    qint64 FAt = 0;       // where libzip writes next
    qint64 FEnd = 0;      // the end of what it wrote
    // Set to 0 on each ZIP_SOURCE_OPEN, so every open reads from the start.
    qint64 FReadAt = 0;
};

// Opens the archive over file with flags, or raises what went wrong with the plan's name.
zip_t *openArchive(TArchiveFile &file, int flags, const TArchivePlan &plan)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = file.Source();
    // A source that could not be made is reported as ENOMEM. When the open fails, the source is
    // still the caller's, so it is freed here; failWriting never returns, so a null archive is
    // never returned.
    zip_t *archive = source ? zip_open_from_source(source, flags, &error) : nullptr;
    if (!archive) {
        const QString reason = source ? libzipError(&error) : qt_error_string(ENOMEM);
        zip_error_fini(&error);
        if (source)
            zip_source_free(source);
        failWriting(plan, QString(), reason);
    }
    zip_error_fini(&error);
    return archive;
}

// Writes the plan's archive into the open file fd, the members listed in stored without
// compression. Returns the members that packed beyond the ratio cap: the reader would refuse them.
QList<int> writeMembers(int fd, const TArchivePlan &plan, const QList<int> &stored)
{
    TArchiveFile file(fd);
    // ZIP_TRUNCATE makes libzip start with BEGIN_WRITE, which empties the descriptor, so a second
    // call writes over the first archive whole.
    zip_t *archive = openArchive(file, ZIP_CREATE | ZIP_TRUNCATE, plan);
    // Discards the unfinished archive before raising, so nothing more is written through it.
    const auto fail = [&](const QString &what) {
        const QString reason = libzipError(zip_get_error(archive));
        zip_discard(archive);
        failWriting(plan, what, reason);
    };
    for (int i = 0; i < plan.Members.size(); ++i) {
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(plan.Sources[i]).constData(), 0, 0);
        if (!source)
            fail(plan.Sources[i]);
        const zip_int64_t index = zip_file_add(archive, plan.Members[i].toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            fail(plan.Members[i]);
        }
        // Plain files whatever the source's mode was.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | 0644) << 16);
        // Members listed by the caller and already packed formats are stored as they are; all
        // others deflate at level 6.
        if (stored.contains(i) || packedAlready(plan.Members[i]))
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    // When zip_close fails the archive stays open, so fail can still read its error and discard
    // it.
    if (zip_close(archive) != 0)
        fail(QString());

    // Read back from the same descriptor.
    QList<int> dense;
    zip_t *check = openArchive(file, ZIP_RDONLY, plan);
    // A count other than the plan's means what was flushed does not hold every member.
    if (zip_get_num_entries(check, 0) != plan.Members.size()) {
        zip_discard(check);
        failWriting(plan, QString(), QStringLiteral("its members cannot be read back."));
    }
    for (int i = 0; i < plan.Members.size(); ++i) {
        zip_stat_t st;
        // A member whose stat cannot be read is not counted as dense; only the sizes actually
        // recorded decide.
        if (zip_stat_index(check, zip_uint64_t(i), 0, &st) == 0 && outOfProportion(st.size, st.comp_size, plan.Limits))
            dense << i;
    }
    zip_discard(check);
    return dense;
}

} // namespace

QString ZipMemberName(const QString &stored)
{
    // A name like "C:x" or "a:b" is refused by its second character. "a\.\b/c" becomes "a/b/c",
    // "a/../b" gives "", and "." gives "" since every part is dropped.
    if (stored.isEmpty() || stored.startsWith(QLatin1Char('/')) || stored.startsWith(QLatin1Char('\\'))
        || (stored.size() >= 2 && stored[1] == QLatin1Char(':')) || stored.contains(QChar(0)))
        return QString();
    QStringList parts;
    for (const QString &part : SplitNameParts(stored)) {
        if (part == QLatin1String(".."))
            return QString();
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

QStringList WriteZipArchive(const QString &archiveFile, const QString &baseFolder, const QStringList &names,
                            const TZipLimits &limits)
{
    // Where the archive really goes, before anything is read or cleaned there.
    int refused = 0;
    QByteArray entry;
    QString shownFolder;
    // The folder is opened once, and all cleaning and writing afterwards go through this
    // descriptor and the entry name, not the path again.
    const Fd realFolder = OpenWriteFolder(archiveFile, &refused, &entry, &shownFolder);
    if (!realFolder.valid())
        throw Exception(QStringLiteral("Cannot write the archive \"%1\": %2").arg(archiveFile, qt_error_string(refused)));
    QStringList members;
    QStringList sources;
    quint64 total = 0;
    for (const QString &name : names) {
        const QString member = ZipMemberName(name);
        // Unsafe names and repeats add nothing: the first name that gives a member keeps it.
        if (member.isEmpty() || members.contains(member))
            continue;
        const QString source = SafePathUnder(baseFolder, member);
        std::error_code ec;
        const fs::path path(QFile::encodeName(source).toStdString());
        // std::filesystem::is_regular_file follows links, so a link to a regular file is archived
        // by the file's contents.
        if (source.isEmpty() || !fs::is_regular_file(path, ec))
            continue;
        const quint64 size = fs::file_size(path, ec);
        if (ec)
            continue;
        // What the reader would refuse is never written.
        if (size > quint64(limits.MaxMemberSize))
            throw Exception(QStringLiteral("Cannot save \"%1\": the file \"%2\" holds %3, more than the %4 one file "
                                           "may hold in it.")
                                .arg(archiveFile, member, sizeText(size), sizeText(limits.MaxMemberSize)));
        members << member;
        sources << source;
        total += size;
    }
    // Count and total are checked only after the loop, over the members actually kept; a single
    // file over MaxMemberSize has already raised inside the loop.
    if (members.size() > limits.MaxEntries)
        throw Exception(QStringLiteral("Cannot save \"%1\": %2 files are more than the %3 it may hold.")
                            .arg(archiveFile)
                            .arg(members.size())
                            .arg(limits.MaxEntries));
    if (total > quint64(limits.MaxTotalSize))
        throw Exception(QStringLiteral("Cannot save \"%1\": its files hold %2 altogether, more than the %3 it may hold.")
                            .arg(archiveFile, sizeText(total), sizeText(limits.MaxTotalSize)));

    // What a killed save left beside the file: the rename-over makes its temporary file there.
    RemoveLeftoverTemporariesAt(realFolder.get());
    // A leftover from an earlier killed save is removed before the new temporary file is made
    // beside it.
    const TArchivePlan plan{archiveFile, members, sources, limits};
    QString error;
    const WriteOutcome outcome = TryReplaceFileAt(
        realFolder.get(), entry, shownFolder,
        [&plan](int fd) {
            // No members: the 22-byte end record alone, since libzip writes no archive without
            // members.
            if (plan.Members.isEmpty()) {
                const QByteArray bytes = emptyArchive();
                return WriteToFile(fd, bytes.constData(), bytes.size());
            }
            const QList<int> dense = writeMembers(fd, plan, {});
            // The first pass deflates everything but packed formats; members that came out too
            // dense are stored in the second pass. If the second pass still reports any, the save
            // fails.
            if (!dense.isEmpty() && !writeMembers(fd, plan, dense).isEmpty())
                failWriting(plan, QString(), QStringLiteral("its members cannot be read back."));
            return QString();
        },
        FileSync::Durable, &error);
    // A file that was written but not synced raises its own exception, apart from an outright
    // failure.
    if (outcome == WriteOutcome::WrittenNotSynced)
        throw EWrittenNotSynced(error);
    if (outcome == WriteOutcome::Failed)
        failWriting(plan, QString(), error);
    return members;
}

TZipReader::TZipReader(const QString &archiveFile, const TZipLimits &limits)
    : FFileName(archiveFile), FLimits(limits)
{
    int code = 0;
    // Opened by name, so unlike the writer the archive is reached through its path and any link in
    // it.
    FArchive = zip_open(QFile::encodeName(archiveFile).constData(), ZIP_RDONLY, &code);
    if (!FArchive)
        throw Exception(QStringLiteral("Cannot open the archive \"%1\": %2").arg(archiveFile, openError(code)));
    const zip_int64_t count = zip_get_num_entries(FArchive, 0);
    // The count is checked before anything is listed, so a huge directory is never walked.
    if (count < 0 || count > FLimits.MaxEntries) {
        zip_discard(FArchive);
        FArchive = nullptr;
        throw Exception(QStringLiteral("The archive \"%1\" holds too many members.").arg(archiveFile));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Every listed member needs a name; one that lacks it refuses the whole archive, and the
        // archive is discarded before raising.
        if (zip_stat_index(FArchive, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            zip_discard(FArchive);
            FArchive = nullptr;
            throw Exception(QStringLiteral("Cannot open the archive \"%1\": a member cannot be read.").arg(archiveFile));
        }
        TZipMember m;
        m.Name = QString::fromUtf8(st.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Skipping shifts the indexes: with entries "./" and "a.txt", FMembers[0] is a.txt and
        // FIndexes[0] is 1.
        if (namesTheFolder(m.Name))
            continue;
        m.IsFolder = m.Name.endsWith(QLatin1Char('/'));
        m.IsLink = unixLink(FArchive, zip_uint64_t(i));
        m.IsEncrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        // A size the archive does not record counts as 0 here; the bytes really unpacked are still
        // counted while extracting.
        m.Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        m.PackedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        FMembers << m;
        FIndexes << quint64(i);
    }
}

TZipReader::~TZipReader()
{
    if (FArchive)
        zip_discard(FArchive);
}

int TZipReader::FindMember(const QString &name, Qt::CaseSensitivity cs) const
{
    // Member names were given "/" at load, so turning "\" into "/" here lets either form find
    // them.
    const QString wanted = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (int i = 0; i < FMembers.size(); ++i)
        if (FMembers[i].Name.compare(wanted, cs) == 0)
            return i;
    return -1;
}

void TZipReader::Fail(const QString &what) const
{
    throw Exception(QStringLiteral("The archive \"%1\" cannot be extracted: %2").arg(FFileName, what));
}

void TZipReader::CheckMember(const TZipMember &member) const
{
    // Names that ZipMemberName refuses are the rooted, drive, ".." and "." ones.
    if (ZipMemberName(member.Name).isEmpty())
        Fail(QStringLiteral("the member name \"%1\" leads outside the target folder.").arg(member.Name));
    if (member.IsLink)
        Fail(QStringLiteral("the member \"%1\" is a link.").arg(member.Name));
    if (member.IsEncrypted)
        Fail(QStringLiteral("the member \"%1\" is encrypted.").arg(member.Name));
}

void TZipReader::CheckSizes(const TZipMember &member) const
{
    // Folders are exempt, since nothing of theirs is unpacked.
    if (!member.IsFolder && member.Size > quint64(FLimits.MaxMemberSize))
        Fail(QStringLiteral("the member \"%1\" is too large.").arg(member.Name));
    if (!member.IsFolder && outOfProportion(member.Size, member.PackedSize, FLimits))
        Fail(DenseError(member));
}

QString TZipReader::DenseError(const TZipMember &member) const
{
    return QStringLiteral("the member \"%1\" unpacks to more than %2 times its packed size.")
        .arg(member.Name)
        .arg(FLimits.MaxRatio);
}

QString TZipReader::ExtractMember(int index, const QString &folder)
{
    if (index < 0 || index >= FMembers.size())
        Fail(QStringLiteral("no such member."));
    const TZipMember &member = FMembers[index];
    CheckMember(member);
    CheckSizes(member);
    // Both the member's name and SafePathUnder must accept it before anything is made under
    // folder.
    const QString target = SafePathUnder(folder, ZipMemberName(member.Name));
    if (target.isEmpty())
        Fail(QStringLiteral("the member name \"%1\" leads outside the target folder.").arg(member.Name));
    if (member.IsFolder) {
        if (!QDir().mkpath(target))
            Fail(QStringLiteral("cannot create the folder \"%1\".").arg(target));
        return target;
    }
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        Fail(QStringLiteral("cannot create the folder \"%1\".").arg(parent));
    // A link standing where the file goes is replaced, never written through.
    std::error_code ec;
    const fs::path targetPath(QFile::encodeName(target).toStdString());
    // symlink_status does not follow a final link, so a link standing at the target is seen as a
    // link and removed rather than written through.
    const fs::file_status existing = fs::symlink_status(targetPath, ec);
    if (fs::is_symlink(existing))
        fs::remove(targetPath, ec);
    else if (fs::exists(existing) && !fs::is_regular_file(existing))
        Fail(QStringLiteral("\"%1\" is in the way.").arg(target));

    // FIndexes turns the listed index into the archive's own one.
    zip_file_t *in = zip_fopen_index(FArchive, FIndexes[index], 0);
    if (!in)
        Fail(QStringLiteral("the member \"%1\" cannot be read: %2").arg(member.Name, libzipError(zip_get_error(FArchive))));
    QString refusal; // what is wrong with the member itself
    // Records a refusal about the member itself, so the message tells it apart from a failure to
    // write the file.
    const auto refuse = [&refusal](const QString &text) {
        refusal = text;
        return text;
    };
    QString error;
    // Not synced: an unpacked member is a copy of what the archive keeps.
    const bool written = TryReplaceFileWhole(
        target,
        [&](int fd) {
            // Reads 256 KiB at a time. Each chunk is counted and checked before it is written, so
            // a chunk over a limit never reaches the file.
            QByteArray buffer(1 << 18, Qt::Uninitialized);
            quint64 unpacked = 0;
            for (;;) {
                const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
                if (n < 0)
                    return refuse(QStringLiteral("the member \"%1\" is damaged: %2")
                                      .arg(member.Name, libzipError(zip_file_get_error(in))));
                if (n == 0)
                    return QString();
                unpacked += quint64(n);
                // FUnpacked keeps growing over every extraction of this reader, even of members
                // later refused.
                FUnpacked += n;
                // The real bytes count, whatever the header claimed; the packed bytes cannot be more
                // than the archive gave the member.
                if (unpacked > quint64(FLimits.MaxMemberSize))
                    return refuse(QStringLiteral("the member \"%1\" is too large.").arg(member.Name));
                // With PackedSize 1000, MaxRatio * packed is only 1,032,000, so the stream stops
                // at the first chunk that takes unpacked past RatioFloor, 4,194,304 bytes.
                if (outOfProportion(unpacked, member.PackedSize, FLimits))
                    return refuse(DenseError(member));
                if (FUnpacked > FLimits.MaxTotalSize)
                    return refuse(QStringLiteral("the members are too large altogether."));
                if (const QString failed = WriteToFile(fd, buffer.constData(), n); !failed.isEmpty())
                    return failed;
            }
        },
        FileSync::Unsynced, &error)
        == WriteOutcome::Written;
    // The member is closed whether or not the write succeeded.
    zip_fclose(in);
    if (!written)
        Fail(refusal.isEmpty() ? QStringLiteral("cannot write \"%1\": %2").arg(target, error) : refusal);
    return target;
}

void TZipReader::ExtractAll(const QString &folder, const std::function<bool(const QString &)> &wanted)
{
    quint64 claimed = 0;
    QList<int> chosen;
    for (int i = 0; i < FMembers.size(); ++i) {
        const TZipMember &member = FMembers[i];
        // Every member's name, link and encryption are checked, wanted or not, so one bad member
        // the filter skips still refuses the archive.
        CheckMember(member);
        if (wanted && !wanted(member.Name))
            continue;
        // Only what is taken is unpacked, so only its sizes count.
        CheckSizes(member);
        chosen << i;
        claimed += member.IsFolder ? 0 : member.Size;
    }
    // Measured against what remains of the budget: after 300 MiB already unpacked with a 1 GiB
    // cap, claims of 800 MiB exceed the 724 MiB left and are refused.
    if (claimed > quint64(FLimits.MaxTotalSize - FUnpacked))
        Fail(QStringLiteral("the members are too large altogether."));
    // ExtractMember checks each member again and counts its real bytes, so a member that claimed
    // less than it holds still stops at the caps.
    for (int i : chosen)
        ExtractMember(i, folder);
}
