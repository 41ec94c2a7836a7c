/*
 * Carries a hook's traffic with the outside: requests to the daemon over a Unix socket, the event
 * body on standard input, messages on the standard streams and records in the log files. A
 * permission request becomes a lever reading, from which both the explanation for the user and the
 * log record are built. The event body is reduced to a short digest, with the command redacted,
 * before it goes into a record. Failures come back as empty or missing values, so callers have to
 * handle those instead of errors.
 */
#include "agent/HookSupport.h"

#include "agent/HookRedaction.h"
#include "foundation/Json.h"
#include "foundation/Paths.h"
#include "foundation/UnixSocketClient.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

void writeAll(int fd, const QByteArray& bytes)
{
    // The descriptor belongs to the process, so it must stay open when the QFile goes. Unbuffered
    // means that the bytes go out with the write and not at some later flush.
    QFile file;
    if (file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        file.write(bytes);
}

std::optional<QString> stringField(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

}  // namespace

namespace HookSupport {

QString socketPath()
{
    // A variable that is set but empty counts as not set.
    const QString overridden = qEnvironmentVariable("QIVLET_AGENT_SOCKET");
    return overridden.isEmpty() ? Paths::daemonSocket() : overridden;
}

std::optional<QJsonObject> sendJsonRequest(const QJsonObject& request, std::chrono::milliseconds timeout)
{
    UnixSocketClient::Options options;
    options.sendTimeout = timeout;
    options.receiveTimeout = timeout;
    options.maxReplyBytes = kMaxReplyBytes;
    QByteArray payload = QJsonDocument(request).toJson(QJsonDocument::Compact);
    payload += '\n';
    const UnixSocketClient::Reply reply = UnixSocketClient::request(socketPath(), payload, options);
    // Transport failure, an oversized reply, broken JSON and JSON that is not an object all give
    // the same empty result; the caller cannot tell them apart.
    if (!reply.ok() || reply.line.size() > kMaxReplyBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> sendState(int stateValue)
{
    return sendJsonRequest(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("state")},
                                       {QStringLiteral("value"), stateValue}},
                           kStateTimeout);
}

HookLeverReading requestPermission()
{
    return HookLeverReading::fromReply(sendJsonRequest(
        QJsonObject{{QStringLiteral("cmd"), QStringLiteral("permission")}, {QStringLiteral("value"), 1}},
        kPermissionTimeout));
}

QByteArray readStandardInput(std::chrono::milliseconds idle)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        // The wait starts anew for each chunk, so `idle` limits the silence between bytes and not
        // the whole reading time. A slow writer that sends something every second is read to its
        // end with the default of 2000 ms.
        const int ready = ::poll(&pfd, 1, static_cast<int>(idle.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return bytes;  // idle, or an error: keep what came
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0) {
            // An interrupted or not yet possible read goes back to the poll; other errors discard
            // what was read so far, unlike an idle time-out, which keeps it.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {};
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

QJsonObject parseStdinContext(const QByteArray& stdinBytes, const QString& label)
{
    // The byte count and the label are set before parsing, so a record exists even for an empty or
    // unreadable body, and the count tells these two apart.
    QJsonObject record{{QStringLiteral("stdinBytes"), static_cast<qint64>(stdinBytes.size())},
                       {QStringLiteral("parser"), label}};
    if (stdinBytes.isEmpty())
        return record;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stdinBytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return record;
    const QJsonObject body = document.object();

    if (const auto toolName = stringField(body, QLatin1String("tool_name")))
        record.insert(QStringLiteral("tool_name"), *toolName);
    // Redaction comes before the cut. The other way round, a cut between a URL's password and its
    // "@" would leave the password in a form that the pattern no longer matches.
    if (const auto command = stringField(body, QLatin1String("command")))
        record.insert(QStringLiteral("commandPreview"), leadingCharacters(HookRedaction::command(*command), 120));
    // The plain name only stands in where there is no tool_name; the two do not appear together.
    if (const auto name = stringField(body, QLatin1String("name")); name && !record.contains(QLatin1String("tool_name")))
        record.insert(QStringLiteral("name"), *name);
    if (const auto event = stringField(body, QLatin1String("hook_event_name")))
        record.insert(QStringLiteral("hook_event_name"), *event);
    if (const auto session = stringField(body, QLatin1String("session_id")))
        record.insert(QStringLiteral("session_id_short"), leadingCharacters(*session, 16));
    if (const auto cwd = stringField(body, QLatin1String("cwd")))
        record.insert(QStringLiteral("cwdPreview"), leadingCharacters(*cwd, 120));
    return record;
}

std::optional<qint64> intValue(const QJsonValue& value)
{
    return Json::lenientInt(value);
}

QString leadingCharacters(const QString& text, int count)
{
    if (text.size() <= count)
        return text;  // never more characters than code units
    // Counting goes by grapheme, so the cut does not split a character made of several code units.
    // With a count of 1, "e" plus a combining accent plus "x" has its first boundary at 2, and
    // both units of the accented letter are kept.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < count; ++i) {
        // The text ran out before `count` characters were reached, so it is returned whole.
        if (finder.toNextBoundary() < 0)
            return text;
    }
    return text.left(finder.position());
}

QByteArray permissionExplanation(const QString& ide, const QString& hookName, const HookLeverReading& lever)
{
    if (lever.isAuto())
        return {};
    QString line = QStringLiteral("[qivlet-hook] ") + ide + QLatin1Char(' ') + hookName;
    // The cases go from most to least known: a value was read, a reply came without a usable
    // value, no reply came at all. A new case has to keep this order, since a reading with a value
    // has a reply too.
    if (lever.switchState) {
        line += QStringLiteral(": 拨杆 switchState=") + QString::number(*lever.switchState) + QStringLiteral("（非 0），不自动批准。");
    } else if (lever.agentReply()) {
        line += QStringLiteral(": 回包无有效 switchState（需 BLE 已连且能读到拨杆 0=自动批准），将按交回用户/终端处理。");
    } else {
        line += QStringLiteral(": agent 无回包或 Unix socket 失败（/tmp/qivlet.sock 连不上/超时，超时 5s）。"
                               "请确认 LaunchAgent 里 qivletconfig-agent 在跑、且蓝牙已选「由 Agent 占用」并连上键盘。");
    }
    return line.toUtf8() + '\n';
}

void emitPermissionStderr(const QString& ide, const QString& hookName, const HookLeverReading& lever)
{
    // For an automatic lever the explanation is empty, so nothing is written.
    writeStandardError(permissionExplanation(ide, hookName, lever));
}

void writeStandardOutput(const QByteArray& bytes) { writeAll(STDOUT_FILENO, bytes); }

void writeStandardError(const QByteArray& bytes) { writeAll(STDERR_FILENO, bytes); }

QString diagnosticTimestamp(const QDateTime& time)
{
    // The C locale keeps the digits and the format the same whatever the user's language settings
    // are.
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject permissionRecord(const QString& ide, const QString& hookEvent, const HookLeverReading& lever,
                             const QJsonObject& tool)
{
    return QJsonObject{
        {QStringLiteral("ts"), diagnosticTimestamp()},
        {QStringLiteral("ide"), ide},
        {QStringLiteral("hookEvent"), hookEvent},
        {QStringLiteral("switchState"), lever.switchState ? QJsonValue(*lever.switchState) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("isAuto"), lever.isAuto()},
        {QStringLiteral("agentReply"), lever.agentReply()},
        {QStringLiteral("diagnostic"), lever.diagnostic()},
        {QStringLiteral("tool"), tool},
    };
}

QByteArray logLine(const QJsonObject& record)
{
    // A forward slash only ever stands inside a JSON string, so this is safe.
    return TextLog::jsonLine(record).replace("/", "\\/");
}

void appendLine(const QString& path, const QByteArray& line, TextLog::Options options)
{
    // A log that cannot be opened drops the line silently, so logging cannot stop the hook's real
    // work.
    const auto log = TextLog::open(path, options);
    if (log->isOpen())
        log->append(line);
}

void appendRecord(const QString& path, const QJsonObject& record) { appendLine(path, logLine(record)); }

}  // namespace HookSupport
