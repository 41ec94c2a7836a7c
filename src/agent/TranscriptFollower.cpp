/*
 * Reads the lines newly appended to a session's transcript and reports the last one that marks an
 * interrupt or a started call. The constructor notes the file's identity and its end; read()
 * compares that identity with what is at the path now, takes one bounded chunk from the stored
 * offset and hands its complete lines to entryOf(). Offset, device, inode and the skipping flag
 * carry over from one read to the next, so reads of one follower must not overlap.
 */
#include "agent/TranscriptFollower.h"

#include "base/FileDescriptor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

constexpr QLatin1StringView kClaudeInterrupts[] = {
    QLatin1StringView("[Request interrupted by user]"),
    QLatin1StringView("[Request interrupted by user for tool use]"),
};

// The whole text must equal one of the phrases, so a prompt that merely quotes one among other
// words is no interrupt.
bool isClaudeInterruptText(const QJsonValue& text)
{
    return text.isString()
           && std::any_of(std::begin(kClaudeInterrupts), std::end(kClaudeInterrupts),
                          [&](QLatin1StringView interrupt) { return text.toString() == interrupt; });
}

// A regular file of this user at `path` (followed through links); none otherwise.
std::optional<struct stat> ownRegularFile(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
        return std::nullopt;
    return info;
}

}  // namespace

TranscriptFollower::TranscriptFollower(const QString& path, Dialect dialect) : m_path(path), m_dialect(dialect)
{
    if (const auto info = ownRegularFile(QFile::encodeName(m_path))) {
        m_readable = true;
        m_device = info->st_dev;
        m_inode = info->st_ino;
        m_offset = info->st_size;
    }
}

TranscriptFollower::Entry TranscriptFollower::entryOf(QByteArrayView line, Dialect dialect)
{
    // Most lines are passed over without being parsed.
    if (dialect == Dialect::codex) {
        if (!line.contains(QByteArrayView("turn_aborted")))
            return Entry::other;
        // The word may also stand inside quoted text, so the parsed fields decide; a line that is
        // not valid JSON yields an empty object and ends as other.
        const QJsonObject entry = QJsonDocument::fromJson(line.toByteArray()).object();
        const bool aborted = entry.value(QLatin1String("type")).toString() == QLatin1String("event_msg")
                             && entry.value(QLatin1String("payload")).toObject().value(QLatin1String("type")).toString()
                                    == QLatin1String("turn_aborted");
        return aborted ? Entry::interrupt : Entry::other;
    }
    const bool interrupt = line.contains(QByteArrayView("[Request interrupted by user"));
    if (!interrupt && !line.contains(QByteArrayView("\"call-started\"")))
        return Entry::other;
    const QJsonObject entry = QJsonDocument::fromJson(line.toByteArray()).object();
    const QString type = entry.value(QLatin1String("type")).toString();
    if (type == QLatin1String("call-started"))
        return Entry::callStarted;
    if (!interrupt || type != QLatin1String("user"))
        return Entry::other;
    // The content is either one string or an array of parts; toArray() of a string is empty, so
    // just one of the two tests below can match.
    const QJsonValue content = entry.value(QLatin1String("message")).toObject().value(QLatin1String("content"));
    const QJsonArray parts = content.toArray();
    const bool said = isClaudeInterruptText(content) || std::any_of(parts.begin(), parts.end(), [](const QJsonValue& part) {
                          const QJsonObject object = part.toObject();
                          return object.value(QLatin1String("type")).toString() == QLatin1String("text")
                                 && isClaudeInterruptText(object.value(QLatin1String("text")));
                      });
    return said ? Entry::interrupt : Entry::other;
}

TranscriptFollower::Read TranscriptFollower::read()
{
    Read result;
    const QByteArray path = QFile::encodeName(m_path);
    const auto info = ownRegularFile(path);
    if (!info) {
        // Whatever is at the path next is another file, even one given the same inode.
        m_readable = false;
        m_device = 0;
        m_inode = 0;
        return result;
    }
    if (info->st_dev != m_device || info->st_ino != m_inode || info->st_size < m_offset) {
        // Another file at the path, or this one written anew: all it holds is new.
        m_offset = 0;
        m_skipping = false;
        m_device = info->st_dev;
        m_inode = info->st_ino;
    }
    // Non-blocking: a FIFO put in its place between the check and the open never holds the daemon.
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat opened {};
    // The path may lead to another file since the stat above; this read then gives up, and the
    // next one sees the new identity and starts that file from its beginning.
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || opened.st_dev != m_device || opened.st_ino != m_inode
        || !S_ISREG(opened.st_mode)) {
        m_readable = false;
        return result;
    }
    m_readable = result.readable = true;

    // Zero when the file shrank after the first check; if it is still shorter at the next read(),
    // that one starts over.
    const qint64 available = std::max<qint64>(opened.st_size - m_offset, 0);
    QByteArray chunk(qsizetype(std::min(available, kMaxRead)), Qt::Uninitialized);
    ssize_t got = 0;
    do
        got = ::pread(file.get(), chunk.data(), size_t(chunk.size()), off_t(m_offset));
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        m_readable = result.readable = false;
        return result;
    }
    chunk.truncate(qsizetype(got));

    qsizetype start = 0;
    while (start < chunk.size()) {
        const qsizetype newline = chunk.indexOf('\n', start);
        if (newline < 0)
            break;
        // A newline reached while skipping ends the overlong line, whose tail is not judged; the
        // line after it is read normally.
        if (!m_skipping && newline - start <= kMaxLine) {
            const Entry entry = entryOf(QByteArrayView(chunk).sliced(start, newline - start), m_dialect);
            if (entry != Entry::other)
                result.last = entry;
        }
        m_skipping = false;
        start = newline + 1;
    }
    // The rest is an incomplete line: read again when complete, unless it is too long already.
    const qint64 rest = chunk.size() - start;
    // A full chunk without a newline holds 262144 bytes, above the 65536 allowed, so it is skipped
    // and the offset moves on instead of the same bytes being read again and again.
    if (m_skipping || rest > kMaxLine) {
        m_skipping = true;
        start = chunk.size();
    }
    m_offset += start;
    // An unfinished last line does not count as more: read from offset 0, a file of 1000 bytes
    // with its last newline at 899 gives start 900 and rest 100, and 900 + 100 < 1000 is false.
    result.more = m_offset + (m_skipping ? 0 : rest) < opened.st_size;
    return result;
}
