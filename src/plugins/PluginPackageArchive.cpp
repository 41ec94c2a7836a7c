/*
 * Copies a zip package into a working folder, hashes the copy, checks its entry list, unpacks it
 * below "payload" and returns the folder that holds the manifest. extractPluginDirectory runs
 * these steps in that order, and a failing step throws, so later steps see input the earlier ones
 * accepted. libarchive is reached through the function table from lib(), and ArchiveReader wraps
 * one handle for each of the three passes: counting, listing and unpacking. The cancel flag is
 * handed down and polled in the loops. What a failure leaves in the working folder is not removed
 * here.
 */
#include "plugins/PluginPackageArchive.h"

#include "plugins/PluginFileHandle.h"
#include "plugins/PluginPackageError.h"
#include "plugins/PluginTreeWalker.h"
#include "platform/OnDemandLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The archive library (with the compression libraries under it) is opened by the first
// package read, not at the program's start.
struct LibArchive {
    // The members take their types from the libarchive headers through decltype, which does not
    // evaluate the name, so calls are type-checked without a link-time reference to the library.
    decltype(&::archive_entry_filetype) archive_entry_filetype;
    decltype(&::archive_entry_hardlink) archive_entry_hardlink;
    decltype(&::archive_entry_pathname) archive_entry_pathname;
    decltype(&::archive_entry_pathname_utf8) archive_entry_pathname_utf8;
    decltype(&::archive_entry_perm) archive_entry_perm;
    decltype(&::archive_entry_size) archive_entry_size;
    decltype(&::archive_entry_size_is_set) archive_entry_size_is_set;
    decltype(&::archive_error_string) archive_error_string;
    decltype(&::archive_read_data) archive_read_data;
    decltype(&::archive_read_free) archive_read_free;
    decltype(&::archive_read_new) archive_read_new;
    decltype(&::archive_read_next_header) archive_read_next_header;
    decltype(&::archive_read_open_filename) archive_read_open_filename;
    decltype(&::archive_read_set_options) archive_read_set_options;
    decltype(&::archive_read_support_format_zip_seekable) archive_read_support_format_zip_seekable;
};

// Throws the extraction error when the library cannot be opened.
const LibArchive& lib()
{
    // Static, because the pointers in the table lead into the loaded library and are used by later
    // calls.
    static OnDemandLibrary library(QIVLET_LIBARCHIVE_SONAME);
    // A static initialiser runs once even when several threads arrive together. A failed load is
    // therefore remembered as null, and later calls throw again without another attempt.
    static const LibArchive* const loaded = []() -> const LibArchive* {
        if (!library.open())
            return nullptr;
        static const LibArchive functions{
            ON_DEMAND_FUNCTION(library, archive_entry_filetype),
            ON_DEMAND_FUNCTION(library, archive_entry_hardlink),
            ON_DEMAND_FUNCTION(library, archive_entry_pathname),
            ON_DEMAND_FUNCTION(library, archive_entry_pathname_utf8),
            ON_DEMAND_FUNCTION(library, archive_entry_perm),
            ON_DEMAND_FUNCTION(library, archive_entry_size),
            ON_DEMAND_FUNCTION(library, archive_entry_size_is_set),
            ON_DEMAND_FUNCTION(library, archive_error_string),
            ON_DEMAND_FUNCTION(library, archive_read_data),
            ON_DEMAND_FUNCTION(library, archive_read_free),
            ON_DEMAND_FUNCTION(library, archive_read_new),
            ON_DEMAND_FUNCTION(library, archive_read_next_header),
            ON_DEMAND_FUNCTION(library, archive_read_open_filename),
            ON_DEMAND_FUNCTION(library, archive_read_set_options),
            ON_DEMAND_FUNCTION(library, archive_read_support_format_zip_seekable)};
        // Asked after the table above has been filled, since its initialiser does the lookups; a
        // table with a gap is not handed out.
        return library.complete() ? &functions : nullptr;
    }();
    if (!loaded)
        throw PluginPackageError::extractionFailed(QStringLiteral("无法读取插件包：") + library.errorString());
    return *loaded;
}

[[noreturn]] void cancelled() { throw PluginPackageError::cancelled(); }

// Polled once per entry or per chunk, so a cancel takes effect at the next round of a loop, not in
// the middle of a read or write.
void checkCancel(const std::atomic<bool>* cancel)
{
    if (PluginTreeWalker::isCancelled(cancel))
        cancelled();
}

// One pass over the archive's entries, read from its central directory.
class ArchiveReader {
public:
    // If the library cannot be loaded, lib() throws here before there is a handle to free.
    explicit ArchiveReader(const QString& path) : m_archive(lib().archive_read_new())
    {
        // No other format is enabled, so a file that is not a zip is not recognised.
        lib().archive_read_support_format_zip_seekable(m_archive);
        // Names without the UTF-8 flag are taken as UTF-8 too; they are checked below.
        lib().archive_read_set_options(m_archive, "hdrcharset=UTF-8");
        if (lib().archive_read_open_filename(m_archive, QFile::encodeName(path).constData(), 65536) != ARCHIVE_OK) {
            // The message is copied out first because its text belongs to the handle. The handle
            // must be freed by hand, as the destructor does not run when a constructor throws.
            const PluginPackageError error = failure();
            lib().archive_read_free(m_archive);
            throw error;
        }
    }
    ~ArchiveReader() { lib().archive_read_free(m_archive); }
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    archive* handle() const { return m_archive; }

    // Returns null at the end of the archive. The entry belongs to the handle and is reused, so it
    // must not be kept past the following call.
    archive_entry* next()
    {
        archive_entry* entry = nullptr;
        const int status = lib().archive_read_next_header(m_archive, &entry);
        if (status == ARCHIVE_EOF)
            return nullptr;
        // libarchive's failure codes are negative: ARCHIVE_WARN is -20 and ARCHIVE_FAILED is -25.
        // A warning still delivers a usable entry and passes; anything lower throws.
        if (status < ARCHIVE_WARN)
            fail();
        return entry;
    }

    [[noreturn]] void fail() const { throw failure(); }

    PluginPackageError failure() const
    {
        // libarchive may have no text for the error, in which case a general message stands in.
        const char* text = lib().archive_error_string(m_archive);
        const QString message = text ? QString::fromUtf8(text).trimmed() : QString();
        return PluginPackageError::extractionFailed(message.isEmpty() ? QStringLiteral("无法读取插件包。") : message);
    }

private:
    archive* m_archive;
};

QString entryName(archive_entry* entry)
{
    const char* raw = lib().archive_entry_pathname_utf8(entry);
    // The UTF-8 form is null when the name cannot be converted. The raw bytes are then tried, and
    // the decoder below decides whether they are acceptable.
    if (!raw)
        raw = lib().archive_entry_pathname(entry);
    if (!raw)
        throw PluginPackageError::extractionFailed(QStringLiteral("文件列表不是有效的 UTF-8。"));
    // Stateless makes a sequence cut off at the end count as an error; a stateful decoder would
    // wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder(QByteArray(raw));
    if (decoder.hasError())
        throw PluginPackageError::extractionFailed(QStringLiteral("文件列表不是有效的 UTF-8。"));
    return name;
}

enum class EntryKind { File, Folder };

// Entries without Unix attributes carry no file type: a trailing separator makes a folder.
EntryKind entryKind(archive_entry* entry, const QString& name)
{
    // Tested before the type, because a hard link is described by its link target and may not show
    // in the file type.
    if (lib().archive_entry_hardlink(entry))
        throw PluginPackageError::unsafeEntry(QStringLiteral("不支持的文件类型：") + name);
    switch (lib().archive_entry_filetype(entry)) {
    case AE_IFLNK:
        throw PluginPackageError::symbolicLinkNotAllowed(name);
    case AE_IFREG:
        return EntryKind::File;
    case AE_IFDIR:
        return EntryKind::Folder;
    case 0:
        return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) ? EntryKind::Folder : EntryKind::File;
    default:
        throw PluginPackageError::unsafeEntry(QStringLiteral("不支持的文件类型：") + name);
    }
}

// The name as a path below the payload: "\" as "/", one trailing "/" dropped.
QString relativePath(const QString& name)
{
    QString path = name;
    // The replacement comes first so that a trailing "\" is dropped too: "a\b\" becomes "a/b/" and
    // then "a/b".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void addExpanded(qint64& total, qint64 size)
{
    // Tested by subtraction before adding, since signed overflow is undefined. The total is not
    // negative here, so the subtraction itself cannot overflow.
    if (size > std::numeric_limits<qint64>::max() - total)
        throw PluginPackageError::expandedPackageTooLarge(std::numeric_limits<qint64>::max(), PluginPackageArchive::maxExpandedBytes);
    total += size;
    // A total of exactly 524288000 still passes; one byte more throws.
    if (total > PluginPackageArchive::maxExpandedBytes)
        throw PluginPackageError::expandedPackageTooLarge(total, PluginPackageArchive::maxExpandedBytes);
}

// Creates every missing folder of `relative` below `payload`; an existing
// component must be a real folder.
void makeFolders(const QString& payload, const QString& relative)
{
    QString path = payload;
    for (const QString& piece : relative.split(QLatin1Char('/'))) {
        // For "a/b" this makes payload/a and then payload/a/b, parents first, because mkdir
        // creates one level at a time.
        path += QLatin1Char('/') + piece;
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0700) == 0)
            continue;
        // Saved at once, since lstat below may overwrite errno and the report should name the
        // mkdir failure.
        const int error = errno;
        struct stat info {};
        // lstat does not follow links, so a link to a folder is refused like a plain file in this
        // place, with EEXIST as the error.
        if (error != EEXIST || ::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            PluginTreeWalker::throwFileError(path, error);
    }
}

void copyCapped(const QString& from, const QString& to, const std::atomic<bool>* cancel)
{
    // The caller looked at this path earlier with lstat. O_NOFOLLOW makes the open fail if a link
    // has taken its place since.
    const PluginFileHandle source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (source.get() < 0)
        PluginTreeWalker::throwFileError(from, errno);
    const PluginFileHandle output(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (output.get() < 0)
        PluginTreeWalker::throwFileError(to, errno);
    QByteArray buffer(PluginTreeWalker::chunkBytes, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        checkCancel(cancel);
        const ssize_t n = ::read(source.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            // An interrupted read moved no data. Going round again also polls the cancel flag.
            if (errno == EINTR)
                continue;
            PluginTreeWalker::throwFileError(from, errno);
        }
        if (n == 0)
            break;
        copied += n;
        // A file that grows while it is copied stops here.
        if (copied > PluginPackageArchive::maxPackageBytes)
            throw PluginPackageError::archiveTooLarge(copied, PluginPackageArchive::maxPackageBytes);
        output.writeAll(buffer.constData(), n, to);
    }
    // Done last and through the open descriptor; the mode 0600 was needed to create and fill the
    // copy.
    if (::fchmod(output.get(), 0400) != 0)
        PluginTreeWalker::throwFileError(to, errno);
}

}  // namespace

void PluginPackageArchive::validateEntryPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One separator is dropped, so "a/" is accepted as a folder name, while "a//" keeps an empty
    // last piece and is refused.
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:$"));
    const QStringList pieces = p.split(QLatin1Char('/'));
    // The length is measured in UTF-8 bytes, not characters: 342 Chinese characters of three bytes
    // each make 1026 bytes and exceed the limit of 1024.
    const bool unsafe = p.isEmpty() || p.toUtf8().size() > maxEntryPathBytes || p.startsWith(QLatin1Char('/'))
                        || p.contains(QChar(u'\0'))
                        || std::any_of(pieces.begin(), pieces.end(),
                                       [](const QString& piece) {
                                           return piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String("..");
                                       })
                        || drive.match(pieces.first()).hasMatch();
    if (unsafe)
        throw PluginPackageError::unsafeEntry(path);
}

QString PluginPackageArchive::fileSHA256(const QString& path, const std::atomic<bool>* cancel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((path + QStringLiteral(": ") + file.errorString()).toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (;;) {
        checkCancel(cancel);
        const QByteArray chunk = file.read(PluginTreeWalker::chunkBytes);
        // An empty chunk means either the end of the file or a read error, and error() tells them
        // apart. Without the test, a partial hash would be returned as if complete.
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                throw std::runtime_error((path + QStringLiteral(": ") + file.errorString()).toStdString());
            break;
        }
        hash.addData(chunk);
    }
    return QString::fromLatin1(hash.result().toHex());
}

PluginPackageArchive::ExtractedPackage PluginPackageArchive::extractPluginDirectory(const QString& from, const QString& to,
                                                                                   const std::optional<QString>& expectedSHA256,
                                                                                   const std::atomic<bool>* cancel)
{
    // cleanPath also drops a trailing "/", with which lstat would follow a link instead of
    // reporting it.
    const QString source = QDir::cleanPath(QFileInfo(from).absoluteFilePath());
    struct stat info {};
    if (::lstat(QFile::encodeName(source).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw PluginPackageError::fileNotFound(source);
        PluginTreeWalker::throwFileError(source, errno);
    }
    // Folders, symbolic links and devices end here; the file's extension is not looked at.
    if (!S_ISREG(info.st_mode))
        throw PluginPackageError::unsupportedFile(QFileInfo(source).fileName());
    // An early refusal that spares the copying. copyCapped applies the same limit to the bytes it
    // really reads.
    if (info.st_size > maxPackageBytes)
        throw PluginPackageError::archiveTooLarge(info.st_size, maxPackageBytes);

    if (!QDir().mkpath(to))
        PluginTreeWalker::throwFileError(to, errno);
    // The folder may have existed already with wider permissions, so they are narrowed before
    // anything is written into it.
    if (::chmod(QFile::encodeName(to).constData(), 0700) != 0)
        PluginTreeWalker::throwFileError(to, errno);
    const QString copy = to + QStringLiteral("/package.zip");
    copyCapped(source, copy, cancel);

    const QString hash = fileSHA256(copy, cancel);
    // Compares the hash of the copy, so what is unpacked below is what was hashed. Without an
    // expected value the hash is just returned.
    if (expectedSHA256 && expectedSHA256->compare(hash, Qt::CaseInsensitive) != 0)
        throw PluginPackageError::packageChanged();

    preflightArchive(copy, cancel);
    const QString payload = to + QStringLiteral("/payload");
    // An existing "payload" fails with EEXIST, so unpacking starts in an empty folder and each
    // working folder serves one extraction.
    if (::mkdir(QFile::encodeName(payload).constData(), 0700) != 0)
        PluginTreeWalker::throwFileError(payload, errno);
    unpackArchive(copy, payload, cancel);
    return {inspectExtractedPackage(payload, cancel), hash};
}

void PluginPackageArchive::preflightArchive(const QString& copy, const std::atomic<bool>* cancel)
{
    // The first pass counts to the end, so the error can give the full number and no names are
    // collected for an oversized list. Its reader is closed before the second pass opens the copy
    // again.
    qint64 count = 0;
    {
        ArchiveReader reader(copy);
        while (reader.next()) {
            checkCancel(cancel);
            ++count;
        }
    }
    if (count > maxEntries)
        throw PluginPackageError::tooManyEntries(count, maxEntries);

    ArchiveReader reader(copy);
    QSet<QString> keys;
    qint64 total = 0;
    while (archive_entry* entry = reader.next()) {
        checkCancel(cancel);
        const QString name = entryName(entry);
        validateEntryPath(name);
        // On a file system that ignores case or Unicode composition, two such names would meet in
        // one file. "Docs/A.txt" and "docs\a.TXT" both give the key "docs/a.txt", so the second is
        // refused.
        const QString key = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).normalized(QString::NormalizationForm_C).toLower();
        if (keys.contains(key))
            throw PluginPackageError::unsafeEntry(QStringLiteral("重复或大小写冲突：") + name);
        keys.insert(key);
        // An undeclared size counts as 0 here; unpacking counts the real bytes.
        const qint64 size = lib().archive_entry_size_is_set(entry) ? lib().archive_entry_size(entry) : 0;
        if (size < 0)
            throw PluginPackageError::extractionFailed(QStringLiteral("无法解析条目元数据：") + name);
        (void)entryKind(entry, name);
        // Adds up declared sizes, so a package that admits to being too large is refused before
        // anything is written.
        addExpanded(total, size);
    }
}

void PluginPackageArchive::unpackArchive(const QString& copy, const QString& payload, const std::atomic<bool>* cancel)
{
    ArchiveReader reader(copy);
    QByteArray buffer(65536, Qt::Uninitialized);
    qint64 count = 0;
    // Starts again from zero and counts bytes actually unpacked, independently of the declared
    // sizes summed in the preflight.
    qint64 total = 0;
    while (archive_entry* entry = reader.next()) {
        checkCancel(cancel);
        // With a limit of 10000, entry 10001 throws before anything is created for it.
        if (++count > maxEntries)
            throw PluginPackageError::tooManyEntries(count, maxEntries);
        // The very record the file is made from is checked again here.
        const QString name = entryName(entry);
        validateEntryPath(name);
        const EntryKind kind = entryKind(entry, name);
        const QString relative = relativePath(name);
        const QString target = payload + QLatin1Char('/') + relative;
        const unsigned mode = unsigned(lib().archive_entry_perm(entry));
        if (kind == EntryKind::Folder) {
            makeFolders(payload, relative);
            if (::chmod(QFile::encodeName(target).constData(), PluginTreeWalker::maskedFolderMode(mode)) != 0)
                PluginTreeWalker::throwFileError(target, errno);
            continue;
        }
        // Archives need not list parent folders. For "a/b/c.txt" the section is "a/b"; a top-level
        // name has no folder to make.
        if (relative.contains(QLatin1Char('/')))
            makeFolders(payload, relative.section(QLatin1Char('/'), 0, -2));
        // O_EXCL refuses a target that already exists, so one entry cannot overwrite the file of
        // another.
        const PluginFileHandle output(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (output.get() < 0)
            PluginTreeWalker::throwFileError(target, errno);
        // -1: the entry declares no size.
        const qint64 declared = lib().archive_entry_size_is_set(entry) ? std::max<qint64>(lib().archive_entry_size(entry), 0) : -1;
        qint64 written = 0;
        for (;;) {
            checkCancel(cancel);
            const la_ssize_t n = lib().archive_read_data(reader.handle(), buffer.data(), size_t(buffer.size()));
            if (n < 0)
                reader.fail();
            if (n == 0)
                break;
            written += n;
            // Both limits are tested before the chunk is written, so the excess does not reach the
            // disk.
            if (declared >= 0 && written > declared)
                throw PluginPackageError::extractionFailed(QStringLiteral("条目内容超出声明的大小：") + name);
            addExpanded(total, n);
            output.writeAll(buffer.constData(), n, target);
        }
        // Set after the last write and through the descriptor, so the umask has no effect and a
        // read-only mode cannot hinder the writing.
        if (::fchmod(output.get(), PluginTreeWalker::maskedFileMode(mode)) != 0)
            PluginTreeWalker::throwFileError(target, errno);
    }
}

QString PluginPackageArchive::inspectExtractedPackage(const QString& payload, const std::atomic<bool>* cancel)
{
    QStringList manifests;
    PluginTreeWalker::walk(payload, cancel, [&](const PluginTreeWalker::Item& item) {
        // The name must match exactly, including case, and be that of a regular file.
        if (item.kind == PluginTreeWalker::Kind::File && QFileInfo(item.path).fileName() == QLatin1String("plugin.json"))
            manifests.append(item.path);
    });
    if (manifests.isEmpty())
        throw PluginPackageError::manifestNotFound();
    if (manifests.size() > 1)
        throw PluginPackageError::multipleManifests(manifests.size());
    // For payload/demo/plugin.json this is payload/demo, so a package may wrap its plug-in in a
    // folder.
    return QFileInfo(manifests.first()).path();
}
