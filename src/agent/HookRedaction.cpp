/*
 * Replaces secret values in text bound for the logs with a marker and leaves the text around them
 * as it was. A variable is judged by its name first, and its value is otherwise treated like a
 * command. A command passes through a chain of patterns, each working on the result of the one
 * before. Some patterns redact whatever they match, others only where the captured name holds a
 * secret word.
 */
#include "agent/HookRedaction.h"

#include <QRegularExpression>

#include <array>

namespace {

constexpr std::array<QStringView, 8> kSecretWords{u"KEY", u"TOKEN", u"SECRET", u"PASS", u"AUTH", u"COOKIE", u"CRED", u"SESSION"};

const QString& marker()
{
    static const QString text = QString::fromLatin1(HookRedaction::kMarker);
    return text;
}

// Replaces capture group `group` of every match for which `wanted` holds.
template <typename Wanted>
QString replaceGroup(const QString& text, const QRegularExpression& pattern, int group, Wanted wanted)
{
    // Copies the text between replaced groups piece by piece; `copied` is the end of the last
    // replaced group. Since empty groups are skipped, 0 at the end means that nothing was
    // replaced.
    QString out;
    qsizetype copied = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength(group) == 0 || !wanted(match))
            continue;
        out += QStringView(text).mid(copied, match.capturedStart(group) - copied);
        out += marker();
        copied = match.capturedEnd(group);
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

bool secretAt(const QRegularExpressionMatch& match, int nameGroup)
{
    return HookRedaction::isSecretName(match.capturedView(nameGroup));
}

}  // namespace

namespace HookRedaction {

bool isSecretName(QStringView name)
{
    // A word counts anywhere in the name, so "author" is secret too because it holds AUTH.
    for (QStringView word : kSecretWords) {
        if (name.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString environmentValue(QStringView name, const QString& value)
{
    // An empty value stays empty, so the log still shows that the variable held nothing.
    if (isSecretName(name))
        return value.isEmpty() ? value : marker();
    return command(value);
}

QString command(const QString& text)
{
    using RE = QRegularExpression;
    // Value forms: a double-quoted or single-quoted text, or a run without blanks.
    static const RE assignment(QStringLiteral(R"((?<![\w.-])([A-Za-z_][\w.-]*)=("[^"]*"?|'[^']*'?|[^\s"';&|]+))"));
    // A following word that starts with a dash is not taken as the value, so in "--auth --verbose"
    // nothing is replaced.
    static const RE option(QStringLiteral(R"((?<!\S)(--?[A-Za-z][\w-]*)(?:=|[ \t]+(?!-))("[^"]*"?|'[^']*'?|[^\s"';&|]+))"));
    static const RE jsonPair(QStringLiteral(R"(["']([\w.-]+)["']\s*:\s*["']([^"']*))"));
    static const RE header(QStringLiteral(R"(\b(?:proxy-)?authorization\s*[:=]\s*([^"'\r\n]*))"), RE::CaseInsensitiveOption);
    static const RE bearer(QStringLiteral(R"(\bbearer\s+([\w.~+/=-]+))"), RE::CaseInsensitiveOption);
    static const RE urlPassword(QStringLiteral(R"(://[^\s/:@]*:([^\s/@]+)@)"));

    QString out = text;
    // The header pass runs first and takes the rest of the line up to a quote: "Authorization:
    // Bearer abc" becomes "Authorization: [REDACTED]", scheme included. The bearer pass then
    // catches tokens that stand outside such a header.
    out = replaceGroup(out, header, 1, [](const auto& m) { return m.capturedView(1) != marker(); });
    out = replaceGroup(out, bearer, 1, [](const auto& m) { return m.capturedView(1) != marker(); });
    out = replaceGroup(out, assignment, 2, [](const auto& m) { return secretAt(m, 1); });
    out = replaceGroup(out, option, 2, [](const auto& m) { return secretAt(m, 1); });
    // The quotes lie outside the replaced group, so "token": "abc" becomes "token": "[REDACTED]"
    // and keeps its shape.
    out = replaceGroup(out, jsonPair, 2, [](const auto& m) { return secretAt(m, 1); });
    // There is no name to judge here, so each match is replaced: ://user:pw@ becomes
    // ://user:[REDACTED]@.
    out = replaceGroup(out, urlPassword, 1, [](const auto&) { return true; });
    return out;
}

}  // namespace HookRedaction
