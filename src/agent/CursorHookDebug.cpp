/*
 * Gathers the debug part of a Cursor permission record from three sources: the permission files on
 * disk, the raw event body and the process environment. build() puts the pieces together and adds
 * the project keys when the command begins with a cd. Text from the body and the environment is
 * filtered by name and shortened before it enters the record. Nothing is kept between calls, and
 * bad input yields a short marker object instead of an error.
 */
#include "agent/CursorHookDebug.h"

#include "agent/CursorCliLeverSync.h"
#include "agent/CursorPermissionsJsonLeverSync.h"
#include "agent/HookRedaction.h"
#include "agent/HookSupport.h"
#include "foundation/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace {

// Both spellings of a name are separate keys, and each one present is recorded. The order here
// does not show in the record, since QJsonObject keeps its keys sorted.
const char* const kStdinKeys[] = {
    "cursorVersion",  "cursor_version", "appVersion",       "app_version",       "version",       "workspacePath",
    "workspace_path", "workspaceFolders", "workspace_folders", "workspaceRoot", "cwd",           "root",
    "shell",          "shell_type",     "sessionId",        "conversation_id",
};

constexpr int kMaxStdinField = 220;
constexpr int kMaxEnvValue = 200;
constexpr int kMaxEnvEntries = 32;
// Limits lists of strings; other arrays are bounded by their text length alone.
constexpr int kMaxListElements = 12;

// Blanks, tabs and other space separators; line ends are not among them.
bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

// Unlike QString::trimmed(), this leaves line ends in place. For text made of blanks only, begin
// reaches end, the second loop does not run and the result is empty.
QString trimmedBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString beforeFirst(const QString& text, QLatin1String separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

}  // namespace

namespace CursorHookDebug {

QJsonObject build(const QByteArray& stdinBytes, const std::optional<QString>& commandPreview,
                  const QProcessEnvironment& environment)
{
    QJsonObject record{
        {QStringLiteral("userCliConfig"), CursorCliLeverSync::diagnosticSnapshotForLog()},
        {QStringLiteral("userPermissionsJson"), CursorPermissionsJsonLeverSync::diagnosticSnapshotForLog()},
        {QStringLiteral("note"),
         QStringLiteral("IDE「Not in allowlist」用 ~/.cursor/permissions.json 的 terminalAllowlist，"
                        "与 userCliConfig（cli-config=CLI）分离；见 https://cursor.com/docs/cli/reference/permissions")},
        {QStringLiteral("stdinFields"), stdinDebugFields(stdinBytes)},
        {QStringLiteral("processEnvCursorVscode"), relatedEnvForLog(environment)},
    };
    // Without a leading cd the three project keys are absent, rather than empty or false.
    const std::optional<QString> path = inferredCdPath(commandPreview);
    if (!path)
        return record;
    // Joined as path components: one slash between, nothing resolved.
    QString projectCli = *path;
    while (projectCli.endsWith(QLatin1Char('/')) && projectCli.size() > 1)
        projectCli.chop(1);
    // "/srv/app//" was reduced to "/srv/app" and gives "/srv/app/.cursor/cli.json". The root "/"
    // keeps its slash and gives "/.cursor/cli.json", and an empty path gives the relative
    // ".cursor/cli.json".
    projectCli += projectCli.endsWith(QLatin1Char('/')) || projectCli.isEmpty() ? QStringLiteral(".cursor/cli.json")
                                                                                 : QStringLiteral("/.cursor/cli.json");
    record.insert(QStringLiteral("inferredCdPath"), *path);
    record.insert(QStringLiteral("projectCliJsonPath"), projectCli);
    record.insert(QStringLiteral("projectCliJsonExists"), QFileInfo::exists(projectCli));
    return record;
}

QJsonObject stdinDebugFields(const QByteArray& stdinBytes)
{
    const std::optional<QJsonValue> parsed = Json::parse(stdinBytes);
    // Empty input, broken JSON and valid JSON that is not an object all end in the same marker.
    if (!parsed || !parsed->isObject())
        return {{QStringLiteral("parse"), QStringLiteral("empty_or_invalid_json")}};
    const QJsonObject body = parsed->toObject();
    QJsonObject fields;
    for (const char* key : kStdinKeys) {
        const QString name = QString::fromLatin1(key);
        if (body.contains(name))
            fields.insert(name, stringifyDebugValue(body.value(name), kMaxStdinField));
    }
    if (fields.isEmpty())
        return {{QStringLiteral("note"), QStringLiteral("no_whitelisted_keys_in_stdin")}};
    return fields;
}

QJsonObject relatedEnvForLog(const QProcessEnvironment& environment)
{
    QStringList names = environment.keys();
    // The order of keys() is not specified; sorting makes the choice of the entries that fit under
    // the limit repeatable.
    std::sort(names.begin(), names.end());
    QJsonObject kept;
    for (const QString& name : names) {
        const QString upper = name.toUpper();
        // The first two tests use the upper-case name, so "vscode_pid" passes as well; TERM must
        // match exactly.
        if (!upper.contains(QLatin1String("CURSOR")) && !upper.startsWith(QLatin1String("VSCODE_"))
            && name != QLatin1String("TERM"))
            continue;
        // Redaction gets the whole value and the cut comes after it, so it never has to judge a
        // truncated one.
        kept.insert(name, HookSupport::leadingCharacters(HookRedaction::environmentValue(name, environment.value(name)),
                                                         kMaxEnvValue));
        if (kept.size() == kMaxEnvEntries)
            break;
    }
    return kept;
}

std::optional<QString> inferredCdPath(const std::optional<QString>& command)
{
    if (!command)
        return std::nullopt;
    const QString text = command->trimmed();
    // The space is required: a bare "cd" or a word such as "cdrom" gives no path.
    if (!text.startsWith(QLatin1String("cd ")))
        return std::nullopt;
    QString rest = trimmedBlanks(text.mid(3));
    // Each cut can only shorten the text, so together they leave what precedes the earliest
    // separator: "/srv/app && make; ls" becomes "/srv/app".
    rest = beforeFirst(rest, QLatin1String(" && "));
    rest = beforeFirst(rest, QLatin1String(";"));
    rest = beforeFirst(rest, QLatin1String("|"));
    rest = trimmedBlanks(rest);
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype closing = rest.indexOf(QLatin1Char('"'), 1);
        // The search starts behind the opening quote, so a hit is at least 1. A pair of quotes
        // with nothing between gives an empty path, not nullopt; without a closing quote the
        // unquoted rule below applies.
        if (closing > 0)
            return rest.mid(1, closing - 1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    // isSpace() adds the line ends that isBlank() leaves out, so a command continuing on a second
    // line still yields just the path. With no hit, blank is the end and the whole text is
    // returned.
    const auto blank = std::find_if(rest.cbegin(), rest.cend(), [](QChar c) { return isBlank(c) || c.isSpace(); });
    return rest.left(blank - rest.cbegin());
}

QString stringifyDebugValue(const QJsonValue& value, int maxLength)
{
    if (value.isString())
        return HookSupport::leadingCharacters(value.toString(), maxLength);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Numbers are the one kind of value returned without regard to maxLength apart from the
    // single-digit booleans.
    if (value.isDouble())
        return QString::fromUtf8(Json::compact(value));
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // all_of is true for an empty array, which therefore becomes empty text and not "[]".
        if (std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isString(); })) {
            QStringList elements;
            for (qsizetype i = 0; i < std::min<qsizetype>(array.size(), kMaxListElements); ++i)
                elements << array.at(i).toString();
            return HookSupport::leadingCharacters(elements.join(QStringLiteral(", ")), maxLength);
        }
    }
    // Reached by null, objects and arrays with at least one element that is not a string.
    return HookSupport::leadingCharacters(QString::fromUtf8(Json::compact(value)), maxLength);
}

}  // namespace CursorHookDebug
