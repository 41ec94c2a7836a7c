/*
 * Turns the bytes of one connection into a request: a JSON command, a bare light state, or a
 * notice that several requests came at once. parse() does the full reading. plainCommand() is a
 * quick scan that only finds the command name in simple, flat JSON and gives up on anything else,
 * leaving it to parse(). Both cut the input at the same size, so they judge the same bytes.
 */
#include "agent/DaemonRequest.h"

#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// Digits with an optional "+"; a "-" only before zeros.
std::optional<quint8> bareLightState(QByteArrayView digits)
{
    bool negative = false;
    if (digits.startsWith('+')) {
        digits = digits.sliced(1);
    } else if (digits.startsWith('-')) {
        digits = digits.sliced(1);
        negative = true;
    }
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so the value stays below 2560 and a long run of digits cannot
        // overflow. "+7" gives 7 and "-0" gives 0, while "-3" and "256" give nothing.
        if (value > 255)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<quint8>(value);
}

// Reads the plain form of a request (see plainCommand); every read fails on
// anything beyond it.
class PlainScanner {
public:
    explicit PlainScanner(QByteArrayView bytes) : m_at(bytes.begin()), m_end(bytes.end()) {}

    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }
    bool eat(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    // Printable ASCII between quotes, no backslash.
    std::optional<QByteArrayView> string()
    {
        if (!eat('"'))
            return std::nullopt;
        const char* start = m_at;
        for (; m_at != m_end && *m_at != '"'; ++m_at) {
            // Bytes from 0x80 up fail either way: as a signed char they are negative, as an
            // unsigned one above 0x7e.
            if (*m_at < 0x20 || *m_at > 0x7e || *m_at == '\\')
                return std::nullopt;
        }
        if (m_at == m_end)
            return std::nullopt;
        // The view ends before the closing quote, and the increment then steps past it. It points
        // into the caller's bytes and lives no longer than they do.
        return QByteArrayView(start, m_at++);
    }
    bool value()
    {
        skipSpace();
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '"':
            return string().has_value();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            // Also where "[" and "{" end up: they hold no digit, so nested values make the scan
            // fail.
            return integer();
        }
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
    bool word(QByteArrayView text)
    {
        if (m_end - m_at < text.size() || QByteArrayView(m_at, text.size()) != text)
            return false;
        m_at += text.size();
        return true;
    }
    // What the next read sees decides that the number has ended where it should.
    bool integer()
    {
        if (*m_at == '-')
            ++m_at;
        const char* digits = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        const auto count = m_at - digits;
        // At most 15 digits, which a double holds exactly, and no leading zero, which JSON
        // forbids. For 1.5 the scan stops at the point, and the caller then fails to find a comma
        // or brace.
        return count >= 1 && count <= 15 && (count == 1 || *digits != '0');
    }

    const char* m_at;
    const char* m_end;
};

bool trimmedAway(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<QByteArrayView> DaemonRequest::plainCommand(QByteArrayView bytes)
{
    bytes = bytes.first(std::min(bytes.size(), kMaxBytes));
    while (!bytes.isEmpty() && trimmedAway(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && trimmedAway(bytes.back()))
        bytes.chop(1);

    PlainScanner scanner(bytes);
    std::optional<QByteArrayView> command;
    if (!scanner.eat('{'))
        return std::nullopt;
    do {
        const auto key = scanner.string();
        if (!key || !scanner.eat(':'))
            return std::nullopt;
        if (*key == "cmd") {
            if (command)
                return std::nullopt;  // which one counts is parse()'s to say
            command = scanner.string();
            if (!command)
                return std::nullopt;
        } else if (!scanner.value()) {
            return std::nullopt;
        }
    } while (scanner.eat(','));
    // Only white space may follow the brace, so two requests in a row are refused here and left to
    // parse().
    if (!scanner.eat('}') || !scanner.atEnd())
        return std::nullopt;
    return command;
}

DaemonRequest DaemonRequest::parse(const QByteArray& bytes)
{
    DaemonRequest request;
    const QByteArray read = bytes.left(kMaxBytes);
    QByteArray text;  // decoded and trimmed, as UTF-8
    if (std::all_of(read.begin(), read.end(), [](char c) { return static_cast<uchar>(c) < 0x80; })) {
        // What hooks send: ASCII needs no decoding, and the same white space goes.
        text = read.trimmed();
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(read);
        if (decoder.hasError())
            return request;
        text = decoded.trimmed().toUtf8();
    }
    if (text.isEmpty())
        return request;
    if (text.contains('\n')) {
        // Requests one after another on one connection: none is run, the client is told.
        int lines = 0;
        for (const QByteArray& line : text.split('\n'))
            lines += !line.trimmed().isEmpty();
        // A single request spread over lines also has line feeds, but its first line, such as a
        // lone "{", is no request by itself, so it goes on to be read whole. Two lines that each
        // hold a command give Several with a count of 2. The inner call gets text without a line
        // feed, so it goes no deeper.
        if (lines > 1 && (parse(text.left(text.indexOf('\n'))).kind != Kind::Ignored)) {
            request.kind = Kind::Several;
            request.count = lines;
            return request;
        }
    }

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        const QJsonValue cmd = object.value(QLatin1String("cmd"));
        // An object without a string "cmd" falls through, and the light state reading below
        // refuses it at its brace.
        if (cmd.isString()) {
            request.kind = Kind::Command;
            request.command = cmd.toString();
            request.object = object;
            return request;
        }
    }
    // UTF-8 beyond ASCII never holds an ASCII digit or sign.
    if (const auto state = bareLightState(text)) {
        request.kind = Kind::LightState;
        request.lightState = *state;
    }
    return request;
}
