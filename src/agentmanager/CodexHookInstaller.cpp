/*
 * Writes, removes and inspects a marked block of hook entries in Codex's TOML configuration.
 * install(), remove(), reading() and trusted() all parse the text into statements with line
 * numbers, find the blocks by their markers and work on those line ranges. The two that change the
 * file hand ToolTextFile a callback from old text to new, in which our own lines and the stale
 * trust records go before the user's settings are edited. blockLines() is the one source of the
 * entries, both for writing and for judging what a file holds. Between calls only the two paths
 * are kept.
 */
#include "agentmanager/CodexHookInstaller.h"

#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/CodexHooksFeature.h"
#include "agentmanager/CodexSettingsBefore.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/ManualLeverSettings.h"
#include "agentmanager/TomlHookFile.h"
#include "agentmanager/TomlMarkedBlock.h"
#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolTextFile.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Statement = TomlLines::Statement;
using Kind = Statement::Kind;
using TomlMarkedBlock::LineRange;

const QString kStart = QString::fromLatin1(CodexHookInstaller::kBlockStart);
const QString kEnd = QString::fromLatin1(CodexHookInstaller::kBlockEnd);
const QByteArray kHeading = "# Managed by Qivlet Studio.";

// Both comparisons are strict, so the marker lines themselves do not count, and a statement over
// several lines has to lie wholly between them.
bool inside(const Statement& s, const QList<LineRange>& blocks)
{
    return std::any_of(blocks.cbegin(), blocks.cend(),
                       [&s](const LineRange& block) { return s.firstLine > block.first && s.lastLine < block.last; });
}

// The size test lets [[hooks.Stop]] through and stops the nested [[hooks.Stop.hooks]], which has
// three parts and would otherwise be counted as a further group.
bool isHookGroup(const Statement& s)
{
    return s.kind == Kind::ArrayOfTables && s.table.size() == 2 && s.table[0] == QLatin1String("hooks");
}

// Codex's name of an event in its trust records: SessionStart -> session_start.
QString snakeCase(const QString& event)
{
    QString out;
    for (const QChar c : event) {
        if (c.isUpper() && !out.isEmpty())
            out += QLatin1Char('_');
        out += c.toLower();
    }
    return out;
}

// The names Codex gives the groups inside `blocks` in its trust records, up to the
// hook's place: "<file>:<event>:<group>:", the group counting every
// [[hooks.<Event>]] table of the file.
QStringList trustNames(const TomlLines& doc, const QList<LineRange>& blocks, const QString& path)
{
    QStringList names;
    QHash<QString, int> groups;
    for (const Statement& s : doc.statements()) {
        if (!isHookGroup(s))
            continue;
        const int group = groups[s.table[1]]++;
        if (inside(s, blocks))
            names << path + QLatin1Char(':') + snakeCase(s.table[1]) + QStringLiteral(":%1:").arg(group);
    }
    return names;
}

// The quoted name in [hooks.state."<name>"] is a single part whatever dots it holds, hence three
// parts in all.
bool isTrustRecord(const Statement& s)
{
    return s.kind == Kind::Table && s.table.size() == 3 && s.table[0] == QLatin1String("hooks")
           && s.table[1] == QLatin1String("state");
}

// The text without Codex's trust records named by `names` (each table with its
// keys), and without the [hooks.state] table once no record is left under it.
QByteArray withoutTrustRecords(const QByteArray& text, const QStringList& names)
{
    if (names.isEmpty())
        return text;
    const TomlLines doc = TomlLines::parse(text);
    const auto& statements = doc.statements();
    // The last line of the table's final key, or the header's own line when it has no keys. Blank
    // lines and comments after that key are outside the range and so stay in the file.
    const auto tableEnd = [&statements](int header) {
        int last = statements[header].lastLine;
        for (int j = header + 1; j < statements.size() && !statements[j].isHeader(); ++j)
            if (statements[j].kind == Kind::KeyValue)
                last = statements[j].lastLine;
        return last;
    };
    QList<LineRange> ranges;
    int kept = 0;
    int stateTable = -1;
    for (int i = 0; i < statements.size(); ++i) {
        const Statement& s = statements[i];
        // Only a [hooks.state] table without keys of its own is a candidate for removal; one that
        // holds a setting stays.
        if (s.kind == Kind::Table && s.table == QStringList{QStringLiteral("hooks"), QStringLiteral("state")}
            && tableEnd(i) == s.lastLine)
            stateTable = i;
        if (!isTrustRecord(s))
            continue;
        // A prefix match, because the names stop short of the hook's index: one name covers every
        // hook of its group.
        if (std::any_of(names.cbegin(), names.cend(), [&s](const QString& name) { return s.table[2].startsWith(name); }))
            ranges << LineRange{s.firstLine, tableEnd(i)};
        else
            ++kept;
    }
    if (ranges.isEmpty())
        return text;
    // One record left under it, whoever it belongs to, is enough to keep the table.
    if (kept == 0 && stateTable >= 0)
        ranges << LineRange{statements[stateTable].firstLine, statements[stateTable].lastLine};
    // The state table was added last though it may stand before the records, so the ranges are put
    // back into file order.
    std::sort(ranges.begin(), ranges.end(), [](const LineRange& a, const LineRange& b) { return a.first < b.first; });
    return TomlMarkedBlock::withoutLines(doc, ranges);
}

// Every line of ours in `blocks`, whichever build wrote it: the heading and record
// comments (that the install made the file among them) and the [[hooks…]] headers.
QStringList ownLinesIn(const TomlLines& doc, const QList<LineRange>& blocks)
{
    return TomlMarkedBlock::ownLines(doc, blocks, {kHeading, TomlMarkedBlock::trimmedSpaces(CodexSettingsBefore::kPrefix)});
}

// The value of a `command = "…"` setting of ours (only \\ and \" are escaped in it).
QString commandValue(const TomlLines& doc, const Statement& s)
{
    const QByteArray line = doc.lines()[s.firstLine].text.mid(s.valueStart);
    const qsizetype open = line.indexOf('"');
    const qsizetype close = line.lastIndexOf('"');
    // A value over several lines, or one without a pair of double quotes, is not in the form
    // commandLine() writes and reads as empty.
    if (s.firstLine != s.lastLine || open < 0 || close <= open)
        return {};
    QString value = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    value.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return value;
}

// Sends a freshly built block through the same parser as the file, so that the two lists of
// statements can be compared directly.
QStringList ownStatementsOf(const QString& block)
{
    const TomlLines doc = TomlLines::parse(block.toUtf8());
    const QList<LineRange> blocks = TomlMarkedBlock::find(doc, kStart, kEnd);
    return blocks.isEmpty() ? QStringList() : TomlMarkedBlock::ownStatements(doc, blocks.first());
}

}  // namespace

CodexHookInstaller::CodexHookInstaller(QString agentBinaryPath, QString configPath)
    : m_agentBinaryPath(std::move(agentBinaryPath)), m_configPath(std::move(configPath))
{
}

// The escaping goes from the inside out: first the login-shell command is built, then it is
// escaped as a TOML string. The TOML reader undoes the outer layer and the shell gets the inner
// one.
QString CodexHookInstaller::commandLine(const QString& agentBinaryPath, const QString& agentEvent)
{
    return QLatin1String("command = \"")
           + HookCommandLine::tomlEscaped(HookCommandLine::throughLoginShell(agentBinaryPath, agentEvent))
           + QLatin1Char('"');
}

QStringList CodexHookInstaller::blockLines(const QStringList& records) const
{
    QStringList lines{
        kStart,
        QString::fromLatin1(kHeading) + QStringLiteral(" Codex 0.125 uses inline TOML hooks; each command hook needs type = \"command\"."),
    };
    // The records go inside the markers, where a later install or removal looks for them.
    lines << records;
    // In TOML, [[hooks.X.hooks]] belongs to the latest [[hooks.X]], so the order of these lines
    // matters. Each group gets exactly one hook, which is why trusted() asks for index 0 alone.
    for (const EventRow& row : kEvents) {
        const QString event = QString::fromLatin1(row.event);
        lines << QString() << QStringLiteral("[[hooks.%1]]").arg(event) << QStringLiteral("matcher = \"\"") << QString()
              << QStringLiteral("[[hooks.%1.hooks]]").arg(event) << QStringLiteral("type = \"command\"")
              << commandLine(m_agentBinaryPath, QString::fromLatin1(row.agentEvent))
              << QStringLiteral("timeout = %1").arg(row.timeout);
    }
    lines << QString() << kEnd;
    return lines;
}

QString CodexHookInstaller::trustOnceText()
{
    return QStringLiteral("Codex 只运行你信任过的 hooks：请重新启动 Codex，在它的“Hooks need review”中选“Trust all and continue”"
                          "信任一次，之后键盘才会亮灯、拨杆才会接管审批。");
}

QString CodexHookInstaller::stillTrustedText()
{
    return QStringLiteral("Codex 对这些 hooks 的信任记录仍在，无需再次信任；重启 Codex 后生效（它只在启动时读配置）。");
}

QString CodexHookInstaller::buildBlock() const { return blockLines().join(QLatin1Char('\n')); }

// The callback answers either the complete new text or no text and a problem, which stops the
// install. Everything it decides comes from the text it is given, except for whether the file
// exists.
QString CodexHookInstaller::install() const
{
    const QString failure = ToolTextFile::installOwnLines(
        m_configPath, QStringLiteral("Codex"),
        [this](const QByteArray& text) -> ToolTextFile::Edited {
            // Codex refuses to start with a file it cannot read: one it would refuse now stays as it is.
            if (const QString problem = ToolFileCheck::tomlProblem(m_configPath, text); !problem.isEmpty())
                return {std::nullopt, problem};
            const TomlLines doc = TomlLines::parse(text);
            const QList<LineRange> blocks = TomlMarkedBlock::find(doc, kStart, kEnd);
            // What the user had before the first install stays recorded through renewals.
            const CodexSettingsBefore before =
                blocks.isEmpty() ? CodexSettingsBefore::of(text) : CodexSettingsBefore::inBlock(doc, blocks.first());
            // So is whether there was a file at all: the removal then takes the file.
            const bool made = blocks.isEmpty() ? !TomlHookFile::exists(m_configPath) : TomlHookFile::madeFile(doc, blocks.first());
            const QStringList block =
                blockLines(before.lines() + (made ? QStringList{QLatin1String(TomlHookFile::kMadeFileRecord)} : QStringList()));
            // Takes both the lines this build would write and those found in the present blocks,
            // so entries of an earlier build go as well, while foreign lines between the markers
            // stay.
            QByteArray user = TomlMarkedBlock::removeOwn(text, kStart, kEnd, block + ownLinesIn(doc, blocks));
            // Changed hooks are trusted anew: the old records would only read trusted meanwhile.
            const bool changed = blocks.size() != 1
                                 || TomlMarkedBlock::ownStatements(doc, blocks.first()) != ownStatementsOf(block.join(QLatin1Char('\n')));
            // The names are counted in `doc`, the text with the block still in place, since that
            // is how the groups were numbered when trust was recorded. They apply to `user` all
            // the same, because records are matched by name and not by line. On a first install
            // there are no blocks, hence no names, and nothing is dropped.
            if (changed)
                user = withoutTrustRecords(user, trustNames(doc, blocks, m_configPath));
            const CodexHooksFeature::Result feature = CodexHooksFeature::enable(user);
            if (!feature.text)
                return {std::nullopt, QStringLiteral("无法在 ") + m_configPath + QStringLiteral(" 中打开 hooks 功能：")
                                          + feature.problem + QStringLiteral("。文件未修改，请手动检查后再试。")};
            // Codex asks before what needs approval, so the PermissionRequest hook
            // can follow the lever in the running session.
            const QByteArray asking = ManualLeverSettings::codexEdited(*feature.text).value_or(*feature.text);
            // The block is added after all edits to the settings. A TOML table runs on to the next
            // header, so a plain key placed behind the block would fall into its last hook table.
            return {TomlMarkedBlock::append(asking, block), {}};
        },
        "installCodexHooks");
    if (!failure.isEmpty())
        return failure;
    // Reads the file again from the disk rather than relying on the write's own report; both
    // markers must be there for the install to count as done.
    const ToolTextFile::Read check = ToolTextFile::read(m_configPath);
    if (check.status != ToolTextFile::Read::Status::Ok || !check.bytes.contains(kStart.toUtf8())
        || !check.bytes.contains(kEnd.toUtf8())) {
        qCCritical(lcAgentManager, "installCodexHooks: 写入后校验失败 %s", qUtf8Printable(m_configPath));
        return QStringLiteral("Codex Hooks：已尝试写入 ") + m_configPath
               + QStringLiteral("，但校验时未发现 Qivlet 标记块。请确认对「用户主目录 /.codex」有写权限，或关闭占用该文件的其它程序。");
    }
    qCInfo(lcAgentManager, "Codex hooks 已写入 ~/.codex/config.toml");
    return {};
}

QString CodexHookInstaller::remove() const
{
    // Checked before anything else, so a file with a TOML problem is reported and not edited.
    if (const QString problem = ToolFileCheck::tomlProblem(m_configPath); !problem.isEmpty())
        return QStringLiteral("Codex Hooks：") + problem;
    // Both are filled by the edit callback through references. `made` is read by the last
    // callback, which lets the file go only if the install had created it and nothing is left in
    // it; `left` goes into the closing text.
    QStringList left;
    bool made = false;
    const QString text = ToolTextFile::removeOwnLines(
        m_configPath,
        [this, &left, &made](const QByteArray& text) {
            const TomlLines doc = TomlLines::parse(text);
            const QList<LineRange> blocks = TomlMarkedBlock::find(doc, kStart, kEnd);
            // Returning the text unchanged takes nothing from the file; it also guards the calls
            // to blocks.first() below.
            if (blocks.isEmpty())
                return text;
            // The two records are read before removeOwn() strips the block that holds them.
            made = TomlHookFile::madeFile(doc, blocks.first());
            const CodexSettingsBefore before = CodexSettingsBefore::inBlock(doc, blocks.first());
            const QByteArray user = withoutTrustRecords(
                TomlMarkedBlock::removeOwn(text, kStart, kEnd, blockLines(before.lines()) + ownLinesIn(doc, blocks)),
                trustNames(doc, blocks, m_configPath));
            // Puts the earlier settings back into the text that is already rid of our lines, and
            // collects in `left` a sentence for what could not be restored.
            return before.restored(user, &left);
        },
        {QStringLiteral("未找到 %1，无需移除 Codex Hooks。"), QStringLiteral("在 %1 中未发现 Qivlet Codex hook 标记块。"),
         QStringLiteral("已从 %1 移除 Qivlet Codex Hooks。"), "Codex hooks 中 Qivlet 标记块已移除",
         [&made](const QByteArray& rest) { return made && TomlHookFile::holdsNothing(rest); }});
    return left.isEmpty() ? text : text + QLatin1Char(' ') + left.join(QLatin1Char(' '));
}

HookReading CodexHookInstaller::reading() const
{
    const TomlHookFile file = TomlHookFile::read(m_configPath);
    // Without bytes there is nothing to parse, and the state that TomlHookFile found is already
    // the answer.
    if (!file.bytes)
        return file.reading;
    HookReading reading = file.reading;
    const TomlLines doc = TomlLines::parse(*file.bytes);
    const QList<LineRange> blocks = TomlMarkedBlock::find(doc, kStart, kEnd);
    int unmarked = -1;  // the first line of a hook of ours outside any block (an earlier build's)
    for (const Statement& s : doc.statements()) {
        if (s.kind != Kind::KeyValue || s.key != QStringList{QStringLiteral("command")})
            continue;
        const QString command = commandValue(doc, s);
        // Between the markers every command counts as ours. Outside them it has to be a Qivlet
        // hook command that also names a Codex event, so the user's own hooks are passed over.
        if (inside(s, blocks) || (HookCommandLine::isQivletHookCommand(command) && command.contains(QLatin1String(" hook Codex")))) {
            if (!inside(s, blocks) && unmarked < 0)
                unmarked = s.firstLine;
            // The loop goes on after a hit, so with several such commands the last one names the
            // program.
            if (const std::optional<QString> other = HookCommandLine::otherInstallation(command, m_agentBinaryPath)) {
                reading.state = HookState::foreign;
                reading.program = *other;
            }
        }
    }
    if (blocks.isEmpty() && unmarked < 0)
        return HookReading::noneIn(m_configPath);
    // Statement lines count from 0 and the reading's line from 1: a start marker at index 41 is
    // reported as 42. A block goes before an unmarked entry, even one that stands earlier in the
    // file.
    reading.line = (blocks.isEmpty() ? unmarked : blocks.first().first) + 1;
    // Has to come before the comparison, which would overwrite the state with `older`, since
    // another agent's path never matches our entries.
    if (reading.state == HookState::foreign)
        return reading;
    // The size test comes first and so guards blocks.first(). buildBlock() carries no records,
    // which does no harm because comments are not compared.
    const bool asWritten = blocks.size() == 1 && unmarked < 0
                         && TomlMarkedBlock::ownStatements(doc, blocks.first()) == ownStatementsOf(buildBlock());
    reading.state = asWritten ? HookState::current : HookState::older;
    return reading;
}

bool CodexHookInstaller::trusted() const
{
    const ToolTextFile::Read current = ToolTextFile::read(m_configPath);
    if (current.status != ToolTextFile::Read::Status::Ok)
        return false;
    const TomlLines doc = TomlLines::parse(current.bytes);
    const QList<LineRange> blocks = TomlMarkedBlock::find(doc, kStart, kEnd);
    if (blocks.isEmpty())
        return false;
    const QStringList wanted = trustNames(doc, {blocks.first()}, m_configPath);
    QSet<QString> found;  // the trust records that hold a hash
    // Follows the parser's position: each header sets or clears it, so a trusted_hash counts only
    // when it stands directly in a trust table.
    QString record;       // the trust table being read
    for (const Statement& s : doc.statements()) {
        if (s.isHeader())
            record = isTrustRecord(s) ? s.table[2] : QString();
        else if (s.kind == Kind::KeyValue && !record.isEmpty() && s.key == QStringList{QStringLiteral("trusted_hash")})
            found.insert(record);
    }
    return !wanted.isEmpty() && std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString& w) {
        return found.contains(w + QLatin1Char('0'));
    });
}
