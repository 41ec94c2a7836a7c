/*
 * Turns the store's state into JSON bytes and back, and guards the file on disk. Loading passes
 * the bytes through decode(), where each member is checked by the small parse helpers and one
 * refusal rejects the document. Two fields set by load() steer what follows: while m_damaged is
 * true, save() has to get the old file out of the way before it writes, and problem() reports from
 * the same fields. So load() should run before the first save(), or a file that cannot be used is
 * replaced without being kept.
 */
#include "voice/VoiceInputStoreFile.h"

#include "base/FileContents.h"
#include "foundation/AtomicFile.h"
#include "foundation/StoredFileProblems.h"
#include "voice/VoiceRecordingFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The quoted 'Z' is literal text, not a conversion, so a time must be in UTC before it is
// formatted. Fractions of a second are dropped: an entry reads back with its time cut to the whole
// second.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Exactly five groups of 8-4-4-4-12 hexadecimal digits, either letter case.
std::optional<QUuid> parseId(const QJsonValue& value)
{
    // Checked before QUuid::fromString, which also takes braces and answers unparsable text with a
    // null id instead of an error.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!value.isString() || !pattern.match(value.toString()).hasMatch())
        return std::nullopt;
    return QUuid::fromString(value.toString());
}

// An internet date-time with whole seconds and a zone: "Z" or "±HH:MM".
std::optional<QDateTime> parseDate(const QJsonValue& value)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"));
    if (!value.isString())
        return std::nullopt;
    const QRegularExpressionMatch m = pattern.match(value.toString());
    if (!m.hasMatch())
        return std::nullopt;
    // The groups hold only digits by the time this runs, so toInt cannot fail.
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern checks only the shape; this refuses dates such as 2024-02-30 and times such as
    // 24:00:00.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    // Group 7 is the "Z". Without it the sign, hours and minutes are in groups 8 to 10; with it
    // the offset stays 0.
    if (!m.hasCaptured(7)) {
        const int hours = number(9);
        const int minutes = number(10);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // In seconds east of UTC: "-05:30" gives (5 * 60 + 30) * 60 * -1 = -19800, so
        // 12:00:00-05:30 is returned as 17:30:00 UTC.
        offset = (hours * 60 + minutes) * 60 * (m.capturedView(8) == u"-" ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

std::optional<QString> stringMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Members with other names are ignored, but a missing or mistyped one among these makes the entry,
// and through decode() the whole file, unusable.
std::optional<VoiceHistoryEntry> decodeHistoryEntry(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto createdAt = parseDate(object.value(QStringLiteral("createdAt")));
    const auto id = parseId(object.value(QStringLiteral("id")));
    const auto kind = stringMember(object, QStringLiteral("kind"));
    const auto status = stringMember(object, QStringLiteral("status"));
    const auto text = stringMember(object, QStringLiteral("text"));
    if (!createdAt || !id || !kind || !status || !text)
        return std::nullopt;
    // A kind or status with no matching case is refused rather than replaced by a default.
    const auto kindCase = VoiceHistoryKinds::fromRawValue(*kind);
    const auto statusCase = VoiceHistoryStatuses::fromRawValue(*status);
    if (!kindCase || !statusCase)
        return std::nullopt;
    // Written only for a dictation that gave no text; absent in older files.
    const QJsonValue cause = object.value(QStringLiteral("cause"));
    const QJsonValue recording = object.value(QStringLiteral("recording"));
    // Absent is allowed, but a JSON null is neither undefined nor a string and so rejects the
    // entry.
    if ((!cause.isUndefined() && !cause.isString()) || (!recording.isUndefined() && !recording.isString()))
        return std::nullopt;
    VoiceHistoryEntry entry{*id, *createdAt, *text, *kindCase, *statusCase};
    // An absent cause becomes an empty string, which encode() leaves out again.
    entry.cause = cause.toString();
    // A name that is not one of ours names no recording: nothing else is ever opened.
    if (VoiceRecordingFolder::isRecordingName(recording.toString()))
        entry.recording = recording.toString();
    return entry;
}

std::optional<VoiceDictionaryEntry> decodeDictionaryEntry(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue enabled = object.value(QStringLiteral("enabled"));
    const auto id = parseId(object.value(QStringLiteral("id")));
    const auto phrase = stringMember(object, QStringLiteral("phrase"));
    const auto replacement = stringMember(object, QStringLiteral("replacement"));
    // Needs a real JSON boolean: 1 or "true" rejects the entry.
    if (!enabled.isBool() || !id || !phrase || !replacement)
        return std::nullopt;
    return VoiceDictionaryEntry{*id, *phrase, *replacement, enabled.toBool()};
}

}  // namespace

VoiceInputStoreFile::VoiceInputStoreFile(QString path) : m_path(std::move(path)) {}

void VoiceInputStoreFile::createFolder() const
{
    FileContents::makeFolders(nativePath(QFileInfo(m_path).absolutePath()), 0700);
}

std::optional<VoiceInputStoreSnapshot> VoiceInputStoreFile::load()
{
    // Both results of an earlier load or save are cleared, so problem() speaks only of the file as
    // this load finds it.
    m_damaged = false;
    m_movedAsideTo.clear();
    const std::optional<QByteArray> bytes = AtomicFile::read(m_path);
    std::optional<VoiceInputStoreSnapshot> snapshot = bytes ? decode(*bytes) : std::nullopt;
    // A missing file is not damage, just a first run; one that is present but could not be read or
    // decoded is.
    m_damaged = !snapshot && FileContents::present(nativePath(m_path));
    return snapshot;
}

bool VoiceInputStoreFile::save(const VoiceInputStoreSnapshot& snapshot, const QDateTime& now)
{
    // Must come before the write, which would otherwise replace the only copy of the old contents.
    if (m_damaged && !moveDamagedAside(now))
        return false;
    AtomicFile::Options options;
    options.newFileMode = AtomicFile::NewFileMode::Private;
    options.createParentDirs = false;  // the folder is made once, by createFolder()
    if (!AtomicFile::write(m_path, encode(snapshot), options))
        return false;
    StoredFileProblems::shared().solved(m_path);
    return true;
}

bool VoiceInputStoreFile::moveDamagedAside(const QDateTime& now)
{
    // For a time of 14:07:09 UTC on 5 March 2024 the name ends in ".damaged-20240305T140709".
    const QString aside =
        m_path + QStringLiteral(".damaged-") + now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    const std::string from = nativePath(m_path);
    // An earlier file already under that name is never overwritten: the move fails, m_damaged
    // stays set, and a save in a later second tries a new name.
    if (!FileContents::present(nativePath(aside)) && QFile::rename(m_path, aside)) {
        m_damaged = false;
        m_movedAsideTo = aside;
    }
    else if (!FileContents::present(from))
        m_damaged = false;  // gone meanwhile: nothing left to keep
    return !m_damaged;
}

std::optional<StoredFileProblem> VoiceInputStoreFile::problem() const
{
    using Kind = StoredFileProblem::Kind;
    // The two states exclude each other: m_movedAsideTo is set only where m_damaged is cleared,
    // and load() empties it.
    if (m_damaged)
        return StoredFileProblem{StoredFileProblem::File::voiceInput, Kind::keptUntilNextSave, m_path, {}, {}, {}};
    if (!m_movedAsideTo.isEmpty())
        return StoredFileProblem{StoredFileProblem::File::voiceInput, Kind::movedAside, m_path, m_movedAsideTo, {}, {}};
    return std::nullopt;
}

QString VoiceInputStoreFile::idText(const QUuid& id)
{
    // parseId() takes either letter case, so ids written here read back equal.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray VoiceInputStoreFile::encode(const VoiceInputStoreSnapshot& snapshot)
{
    QJsonArray dictionary;
    // List order is kept in the array, and decode() appends in the same order. Within an object
    // QJsonObject sorts the keys, so the order of insertion does not matter.
    for (const VoiceDictionaryEntry& entry : snapshot.dictionary) {
        dictionary.append(QJsonObject{
            {QStringLiteral("enabled"), entry.enabled},
            {QStringLiteral("id"), idText(entry.id)},
            {QStringLiteral("phrase"), entry.phrase},
            {QStringLiteral("replacement"), entry.replacement},
        });
    }
    QJsonArray history;
    for (const VoiceHistoryEntry& entry : snapshot.history) {
        QJsonObject object{
            {QStringLiteral("createdAt"), entry.createdAt.toUTC().toString(kDateFormat)},
            {QStringLiteral("id"), idText(entry.id)},
            {QStringLiteral("kind"), VoiceHistoryKinds::rawValue(entry.kind)},
            {QStringLiteral("status"), VoiceHistoryStatuses::rawValue(entry.status)},
            {QStringLiteral("text"), entry.text},
        };
        // Empty means none, so the member is omitted; decodeHistoryEntry() turns its absence back
        // into an empty string.
        if (!entry.cause.isEmpty())
            object.insert(QStringLiteral("cause"), entry.cause);
        if (!entry.recording.isEmpty())
            object.insert(QStringLiteral("recording"), entry.recording);
        history.append(object);
    }
    const QJsonObject root{
        {QStringLiteral("dictionary"), dictionary},
        {QStringLiteral("history"), history},
        {QStringLiteral("retention"), VoiceHistoryRetentions::rawValue(snapshot.retention)},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<VoiceInputStoreSnapshot> VoiceInputStoreFile::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const auto retentionText = stringMember(root, QStringLiteral("retention"));
    const auto retention = retentionText ? VoiceHistoryRetentions::fromRawValue(*retentionText) : std::nullopt;
    const QJsonValue history = root.value(QStringLiteral("history"));
    const QJsonValue dictionary = root.value(QStringLiteral("dictionary"));
    // A missing member comes back undefined, which is not an array, so all three must be present;
    // empty arrays are fine.
    if (!retention || !history.isArray() || !dictionary.isArray())
        return std::nullopt;

    VoiceInputStoreSnapshot snapshot;
    snapshot.retention = *retention;
    for (const QJsonValue& value : history.toArray()) {
        const auto entry = decodeHistoryEntry(value);
        // Returning here drops the entries already gathered, so a caller never gets part of a
        // history that the next save would then make permanent.
        if (!entry)
            return std::nullopt;
        snapshot.history.append(*entry);
    }
    for (const QJsonValue& value : dictionary.toArray()) {
        const auto entry = decodeDictionaryEntry(value);
        if (!entry)
            return std::nullopt;
        snapshot.dictionary.append(*entry);
    }
    return snapshot;
}
