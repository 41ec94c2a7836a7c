/*
 * Writes, removes and inspects Qivlet's hook entries in the Kimi CLI configuration. The entries
 * stand in one block between two marker comments; entries of ours without markers are recognised
 * by their command instead. install() and remove() both strip old lines through withoutOwnLines(),
 * and install() then adds a new block. reading() changes nothing and compares the block found with
 * the one this build would write. A record inside the block remembers that the installer created
 * the file, so that remove() can tell whether the file may go as well.
 */
#include "agentmanager/KimiHookInstaller.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/ManualLeverSettings.h"
#include "agentmanager/TomlHookFile.h"
#include "agentmanager/TomlMarkedBlock.h"
#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolTextFile.h"

#include <QFileInfo>

namespace {

using Statement = TomlLines::Statement;

// These two lines are how a later run finds the block again, so a changed text would leave blocks
// already written unrecognised.
const QString kKimiStart = QString::fromLatin1(KimiHookInstaller::kBlockStart);
const QString kKimiEnd = QString::fromLatin1(KimiHookInstaller::kBlockEnd);
const QString kKimiHeading = QStringLiteral("# Managed by Qivlet Studio. Kimi CLI (Beta): multiple [[hooks]] entries; each runs with JSON on stdin.");
const QString kKimiDialNote =
    QStringLiteral("# Dial integration is managed by Qivlet Studio. Re-click 'Install Kimi Hooks' after kimi-cli upgrades, then reopen kimi once.");

bool isMarker(const TomlLines& doc, const Statement& s)
{
    if (s.kind != Statement::Kind::Comment)
        return false;
    const QString line = QString::fromUtf8(doc.lines()[s.firstLine].text).trimmed();
    return line == kKimiStart || line == kKimiEnd;
}

}  // namespace

KimiHookInstaller::KimiHookInstaller(QString agentBinaryPath, QString configPath)
    : m_agentBinaryPath(std::move(agentBinaryPath)), m_configPath(std::move(configPath))
{
}

QStringList KimiHookInstaller::blockLines(bool madeFile) const
{
    QStringList lines{kKimiStart, kKimiHeading, kKimiDialNote};
    if (madeFile)
        lines << QLatin1String(TomlHookFile::kMadeFileRecord);
    for (const EntryRow& row : kEntries) {
        // The command is quoted for the inner shell, then for the login shell, and escaped for
        // TOML last, because the TOML reader is the first to unwrap it. reading() undoes the steps
        // from the TOML side.
        const QString command =
            HookCommandLine::tomlEscaped(HookCommandLine::throughLoginShell(m_agentBinaryPath, QString::fromLatin1(row.agentEvent)));
        lines << QString() << QStringLiteral("[[hooks]]") << QStringLiteral("event = \"%1\"").arg(QString::fromLatin1(row.event))
              << QStringLiteral("matcher = \"\"") << QStringLiteral("command = \"") + command + QLatin1Char('"')
              << QStringLiteral("timeout = %1").arg(row.timeout);
    }
    lines << QString() << kKimiEnd;
    return lines;
}

QString KimiHookInstaller::buildBlock() const { return blockLines().join(QLatin1Char('\n')); }

// Finds each [[hooks]] entry whose text holds both a Qivlet command and "hook Kimi", and takes out
// its lines. Entries with other commands stay. Markers are not asked for, so an entry counts
// wherever it stands.
QByteArray KimiHookInstaller::removeLegacyKimiHookEntries(const QByteArray& text)
{
    const TomlLines doc = TomlLines::parse(text);
    const auto& statements = doc.statements();
    QList<TomlMarkedBlock::LineRange> legacy;
    for (int i = 0; i < statements.size(); ++i) {
        const Statement& header = statements[i];
        if (header.kind != Statement::Kind::ArrayOfTables || header.table != QStringList{QStringLiteral("hooks")})
            continue;
        // The entry: its header and settings up to the next header or marker line;
        // blank and comment lines after its last setting belong to what follows.
        int last = header.lastLine;
        int next = i + 1;
        // Stopping at a marker keeps settings that follow the end of a block from being counted,
        // and removed, as part of its last entry.
        for (; next < statements.size() && !statements[next].isHeader() && !isMarker(doc, statements[next]); ++next) {
            if (statements[next].kind != Statement::Kind::Blank && statements[next].kind != Statement::Kind::Comment)
                last = statements[next].lastLine;
        }
        // The physical lines are joined first, so a value that runs over several lines is searched
        // as a whole.
        QByteArray entry;
        for (int line = header.firstLine; line <= last; ++line)
            entry += doc.lines()[line].text + '\n';
        const QString entryText = QString::fromUtf8(entry);
        if (HookCommandLine::isQivletHookCommand(entryText) && entryText.contains(QLatin1String("hook Kimi")))
            legacy.append({header.firstLine, last});
        // The loop's own step then lands on the statement that ended the entry, which may be the
        // next [[hooks]] header: with the header at 4 and next at 9, i becomes 8 and then 9.
        i = next - 1;
    }
    // Without a find the input comes back byte for byte; reading() relies on that when it compares
    // the text before and after.
    return legacy.isEmpty() ? text : TomlMarkedBlock::withoutLines(doc, legacy);
}

QByteArray KimiHookInstaller::withoutOwnLines(const QByteArray& text)
{
    // Ours in a block, whichever build wrote them: the comments that begin as ours
    // do, the record and the [[hooks]] entries; what a user put there stays.
    const TomlLines doc = TomlLines::parse(text);
    const QList<TomlMarkedBlock::LineRange> blocks = TomlMarkedBlock::find(doc, kKimiStart, kKimiEnd);
    const QStringList own = TomlMarkedBlock::ownLines(
        doc, blocks, {"# Managed by Qivlet Studio.", "# Dial integration is managed by Qivlet Studio.", TomlHookFile::kMadeFileRecord});
    // The marked block is handled first; what remains is then searched for entries of ours that
    // carry no markers.
    return removeLegacyKimiHookEntries(TomlMarkedBlock::removeOwn(text, kKimiStart, kKimiEnd, own));
}

// Hands the edit to ToolTextFile as a function from the old text to the new one. A problem
// returned in place of a text becomes the reason for refusing. The result is empty on success,
// else the message for the user.
QString KimiHookInstaller::install() const
{
    const QString failure = ToolTextFile::installOwnLines(
        m_configPath, QStringLiteral("Kimi"),
        [this](const QByteArray& text) -> ToolTextFile::Edited {
            // Kimi CLI cannot start with a file it cannot read: one it would refuse now stays as it is.
            if (const QString problem = ToolFileCheck::tomlProblem(m_configPath, text); !problem.isEmpty())
                return {std::nullopt, problem};
            // Whether there was a file at all stays recorded through renewals: the removal then takes the file.
            const TomlLines doc = TomlLines::parse(text);
            const QList<TomlMarkedBlock::LineRange> blocks = TomlMarkedBlock::find(doc, kKimiStart, kKimiEnd);
            // On a renewal the file exists in any case, so testing for it again would lose the
            // fact that the first install created it; the block's record is read instead.
            const bool made = blocks.isEmpty() ? !TomlHookFile::exists(m_configPath) : TomlHookFile::madeFile(doc, blocks.first());
            // The old lines are taken out before the new block is added, so installing again does
            // not pile up entries.
            return {TomlMarkedBlock::append(withoutOwnLines(text), blockLines(made)), {}};
        },
        "installKimiHooks");
    if (!failure.isEmpty())
        return failure;
    qCInfo(lcAgentManager, "Kimi hooks 已写入 ~/.kimi/config.toml");
    return {};
}

QString KimiHookInstaller::remove() const
{
    // A file with a TOML problem is not edited; the user gets the problem as the answer.
    if (const QString problem = ToolFileCheck::tomlProblem(m_configPath); !problem.isEmpty())
        return QStringLiteral("Kimi Hooks：") + problem;
    // Shared by the two functions below: the edit sets it and the last test reads it, so the edit
    // has to run first. The remaining text cannot answer the question, as withoutOwnLines() takes
    // the record out with the other lines.
    bool made = false;
    return ToolTextFile::removeOwnLines(
        m_configPath,
        [&made](const QByteArray& text) {
            const TomlLines doc = TomlLines::parse(text);
            const QList<TomlMarkedBlock::LineRange> blocks = TomlMarkedBlock::find(doc, kKimiStart, kKimiEnd);
            made = !blocks.isEmpty() && TomlHookFile::madeFile(doc, blocks.first());
            return withoutOwnLines(text);
        },
        {QStringLiteral("未找到 %1，无需移除 Kimi Hooks。"), QStringLiteral("在 %1 中未发现 Qivlet Kimi hook 标记块或旧版裸 hook。"),
         QStringLiteral("已从 %1 移除 Qivlet Kimi Hooks。"), "Kimi hooks 中 Qivlet 标记块与旧版裸 hook 已移除",
         // The lever's line the hooks write into Kimi CLI's file, at its default, is no setting of the user's.
         [&made](const QByteArray& rest) { return made && TomlHookFile::holdsNothing(rest, {ManualLeverSettings::kKimiYoloLine}); }});
}

// Sorts the file into one of the hook states. Without bytes the result of TomlHookFile::read()
// stands. Otherwise it looks for a block and for entries outside it, then for a command that runs
// another installation, and only then compares the block with this build's.
HookReading KimiHookInstaller::reading() const
{
    const TomlHookFile file = TomlHookFile::read(m_configPath);
    if (!file.bytes)
        return file.reading;
    HookReading reading = file.reading;
    const TomlLines doc = TomlLines::parse(*file.bytes);
    const QList<TomlMarkedBlock::LineRange> blocks = TomlMarkedBlock::find(doc, kKimiStart, kKimiEnd);
    // Takes the marked blocks away and checks whether the search for unmarked entries still
    // changes the text; a difference means that such an entry exists.
    const bool bare = removeLegacyKimiHookEntries(TomlMarkedBlock::remove(*file.bytes, kKimiStart, kKimiEnd))
                      != TomlMarkedBlock::remove(*file.bytes, kKimiStart, kKimiEnd);
    if (blocks.isEmpty() && !bare)
        return reading;
    for (const Statement& s : doc.statements()) {
        const QString line = QString::fromUtf8(doc.lines()[s.firstLine].text);
        if (s.kind == Statement::Kind::KeyValue && s.key == QStringList{QStringLiteral("command")}
            && HookCommandLine::isQivletHookCommand(line) && line.contains(QLatin1String("hook Kimi"))) {
            // Keeps the first command found; statements count lines from 0, the reading from 1.
            if (reading.line == 0)
                reading.line = s.firstLine + 1;
            // The command as written: "/bin/zsh -lc '…'" with \\ and \" escaped for TOML.
            QString command = line.mid(line.indexOf(QLatin1Char('"')) + 1);
            command = command.left(command.lastIndexOf(QLatin1Char('"')));
            // Turns the TOML form back into the line a shell gets: '\\'' in the file becomes '\''
            // again. otherInstallation() could not split the escaped form into the right words.
            command.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            if (const std::optional<QString> other = HookCommandLine::otherInstallation(command, m_agentBinaryPath)) {
                // One such command is enough, whatever the other entries run. With several, the
                // program of the last one is reported.
                reading.state = HookState::foreign;
                reading.program = *other;
            }
        }
    }
    // The start of a block takes precedence over the first command line, which serves only for
    // entries without markers.
    if (!blocks.isEmpty())
        reading.line = blocks.first().first + 1;
    // Has to come before the comparison: another program path makes the commands differ from ours,
    // and the state would come out as older.
    if (reading.state == HookState::foreign)
        return reading;
    const TomlLines ours = TomlLines::parse(buildBlock().toUtf8());
    // Current takes exactly one block, no entry outside it and the same statements as a freshly
    // built block parsed the same way. Two equal blocks, for example, already count as older.
    // buildBlock() writes both markers, so the search in it has a first hit.
    const bool asWritten = blocks.size() == 1 && !bare
                         && TomlMarkedBlock::ownStatements(doc, blocks.first())
                                == TomlMarkedBlock::ownStatements(ours, TomlMarkedBlock::find(ours, kKimiStart, kKimiEnd).first());
    reading.state = asWritten ? HookState::current : HookState::older;
    return reading;
}
