/*
 * Builds the shell line an AI tool runs for an event, and reads such a line back. Building adds
 * layers: forEvent() quotes the program path, throughLoginShell() quotes that whole line again,
 * and tomlEscaped() fits text into a TOML string. Reading peels the shell layers off:
 * agentProgram() unwraps the login shell and takes the first word, and otherInstallation()
 * compares it with this build's own path. TOML escapes must be undone before a line is passed to
 * the reading side.
 */
#include "agentmanager/HookCommandLine.h"

#include <QFileInfo>

namespace HookCommandLine {

QString shellQuoted(const QString& text)
{
    QString quoted = text;
    // Closes the quotes, adds an escaped quote and opens them again: a'b comes out as 'a'\''b',
    // which a shell reads as one word.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString forEvent(const QString& agentBinaryPath, const QString& event)
{
    return shellQuoted(agentBinaryPath) + QLatin1String(" hook ") + event;
}

QString throughLoginShell(const QString& agentBinaryPath, const QString& event)
{
    return QLatin1String("/bin/zsh -lc ") + shellQuoted(forEvent(agentBinaryPath, event));
}

QString tomlEscaped(const QString& text)
{
    QString escaped = text;
    // Backslashes go first; otherwise the one put before each quote would itself be doubled and
    // the quote would end the TOML string.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return escaped;
}

bool isQivletHookCommand(const QString& command)
{
    return command.contains(QLatin1String("qivletconfig-agent")) || command.contains(QLatin1String("qivlet-state"));
}

namespace {

// The first word of a POSIX shell command made of single-quoted pieces and bare
// characters, a backslash taking the next one as it is; what follows the blank that
// ends it goes to `rest`. Nothing for a word in another form (double quotes, an
// unclosed quote).
std::optional<QString> firstWord(const QString& command, QString* rest)
{
    QString word;
    qsizetype i = 0;
    while (i < command.size() && command[i] == QLatin1Char(' '))
        ++i;
    for (; i < command.size() && command[i] != QLatin1Char(' '); ++i) {
        if (command[i] == QLatin1Char('"'))
            return std::nullopt;
        if (command[i] == QLatin1Char('\\')) {
            if (++i == command.size())
                return std::nullopt;
            word += command[i];
            continue;
        }
        if (command[i] != QLatin1Char('\'')) {
            word += command[i];
            continue;
        }
        const qsizetype close = command.indexOf(QLatin1Char('\''), i + 1);
        if (close < 0)
            return std::nullopt;
        word += command.mid(i + 1, close - i - 1);
        // The loop's own step then passes the closing quote, so touching pieces join: 'a'\''b'
        // gives a'b.
        i = close;
    }
    *rest = command.mid(i).trimmed();
    return word;
}

}  // namespace

std::optional<QString> agentProgram(const QString& command)
{
    QString rest;
    const QString shell = QStringLiteral("/bin/zsh -lc ");
    if (command.startsWith(shell)) {
        const std::optional<QString> inner = firstWord(command.mid(shell.size()), &rest);
        // The login shell's command must be a single quoted word with nothing behind it; it is
        // then read like a bare command.
        return inner && rest.isEmpty() ? agentProgram(*inner) : std::nullopt;
    }
    const std::optional<QString> program = firstWord(command, &rest);
    if (!program || !program->endsWith(QLatin1String("qivletconfig-agent")) || !rest.startsWith(QLatin1String("hook ")))
        return std::nullopt;
    return program;
}

std::optional<QString> otherInstallation(const QString& command, const QString& agentBinaryPath)
{
    const std::optional<QString> program = agentProgram(command);
    if (!program || *program == agentBinaryPath)
        return std::nullopt;
    const QFileInfo file(*program);
    // Canonical paths resolve symbolic links, so another path to this build's own program does not
    // count as another installation.
    if (!file.isFile() || !file.isExecutable() || file.canonicalFilePath() == QFileInfo(agentBinaryPath).canonicalFilePath())
        return std::nullopt;
    return program;
}

}  // namespace HookCommandLine
