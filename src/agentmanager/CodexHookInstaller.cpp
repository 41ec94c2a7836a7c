#include "agentmanager/CodexHookInstaller.h"

#include "agentmanager/AgentManager.h"
#include "agentmanager/AgentManagerLog.h"
#include "agentmanager/CodexHooksFeature.h"
#include "agentmanager/HookCommandLine.h"
#include "agentmanager/ManualLeverSettings.h"
#include "agentmanager/TomlMarkedBlock.h"
#include "agentmanager/ToolFileCheck.h"
#include "agentmanager/ToolTextFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString kCodexStart = QString::fromLatin1(AgentManager::codexHookBlockStart);
const QString kCodexEnd = QString::fromLatin1(AgentManager::codexHookBlockEnd);

}  // namespace

CodexHookInstaller::CodexHookInstaller(QString agentBinaryPath, QString configPath)
    : m_agentBinaryPath(std::move(agentBinaryPath)), m_configPath(std::move(configPath))
{
}

QString CodexHookInstaller::commandLine(const QString& agentBinaryPath, const QString& agentEvent)
{
    return QLatin1String("command = \"")
           + HookCommandLine::tomlEscaped(HookCommandLine::throughLoginShell(agentBinaryPath, agentEvent))
           + QLatin1Char('"');
}

QStringList CodexHookInstaller::blockLines() const
{
    QStringList lines{
        kCodexStart,
        QStringLiteral("# Managed by Qivlet Studio. Codex 0.125 uses inline TOML hooks; each command hook needs type = \"command\"."),
    };
    for (const AgentManager::HookEventRow& row : AgentManager::codexHookEvents) {
        const QString event = QString::fromLatin1(row.event);
        lines << QString() << QStringLiteral("[[hooks.%1]]").arg(event) << QStringLiteral("matcher = \"\"") << QString()
              << QStringLiteral("[[hooks.%1.hooks]]").arg(event) << QStringLiteral("type = \"command\"")
              << commandLine(m_agentBinaryPath, QString::fromLatin1(row.agentEvent))
              << QStringLiteral("timeout = %1").arg(row.timeout);
    }
    lines << QString() << kCodexEnd;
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

QString CodexHookInstaller::install() const
{
    const QString failure = ToolTextFile::installOwnLines(
        m_configPath, QStringLiteral("Codex"),
        [this](const QByteArray& text) -> ToolTextFile::Edited {
            // Codex refuses to start with a file it cannot read: one it would refuse now stays as it is.
            if (const QString problem = ToolFileCheck::tomlProblem(m_configPath, text); !problem.isEmpty())
                return {std::nullopt, problem};
            const QStringList block = blockLines();
            const CodexHooksFeature::Result feature =
                CodexHooksFeature::enable(TomlMarkedBlock::removeOwn(text, kCodexStart, kCodexEnd, block));
            if (!feature.text)
                return {std::nullopt, QStringLiteral("无法在 ") + m_configPath + QStringLiteral(" 中打开 hooks 功能：")
                                          + feature.problem + QStringLiteral("。文件未修改，请手动检查后再试。")};
            // Codex asks before what needs approval, so the PermissionRequest hook
            // can follow the lever in the running session.
            const QByteArray asking = ManualLeverSettings::codexEdited(*feature.text).value_or(*feature.text);
            return {TomlMarkedBlock::append(asking, block), {}};
        },
        "installCodexHooks");
    if (!failure.isEmpty())
        return failure;
    const ToolTextFile::Read check = ToolTextFile::read(m_configPath);
    if (check.status != ToolTextFile::Read::Status::Ok || !check.bytes.contains(kCodexStart.toUtf8())
        || !check.bytes.contains(kCodexEnd.toUtf8())) {
        qCCritical(lcAgentManager, "installCodexHooks: 写入后校验失败 %s", qUtf8Printable(m_configPath));
        return QStringLiteral("Codex Hooks：已尝试写入 ") + m_configPath
               + QStringLiteral("，但校验时未发现 Qivlet 标记块。请确认对「用户主目录 /.codex」有写权限，或关闭占用该文件的其它程序。");
    }
    qCInfo(lcAgentManager, "Codex hooks 已写入 ~/.codex/config.toml");
    return {};
}

QString CodexHookInstaller::remove() const
{
    if (const QString problem = ToolFileCheck::tomlProblem(m_configPath); !problem.isEmpty())
        return QStringLiteral("Codex Hooks：") + problem;
    return ToolTextFile::removeOwnLines(
        m_configPath,
        [block = blockLines()](const QByteArray& text) { return TomlMarkedBlock::removeOwn(text, kCodexStart, kCodexEnd, block); },
        {QStringLiteral("未找到 %1，无需移除 Codex Hooks。"), QStringLiteral("在 %1 中未发现 Qivlet Codex hook 标记块。"),
         QStringLiteral("已从 %1 移除 Qivlet Codex Hooks。"), "Codex hooks 中 Qivlet 标记块已移除"});
}

namespace {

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

}  // namespace

bool CodexHookInstaller::trusted() const
{
    const ToolTextFile::Read current = ToolTextFile::read(m_configPath);
    if (current.status != ToolTextFile::Read::Status::Ok)
        return false;
    const TomlLines doc = TomlLines::parse(current.bytes);
    const QList<TomlMarkedBlock::LineRange> blocks = TomlMarkedBlock::find(doc, kCodexStart, kCodexEnd);
    if (blocks.isEmpty())
        return false;
    const TomlMarkedBlock::LineRange block = blocks.first();

    QStringList wanted;    // the trust records our hooks need
    QSet<QString> found;   // the trust records the file holds
    QHash<QString, int> groups;
    QString record;        // the trust table being read
    using Kind = TomlLines::Statement::Kind;
    for (const TomlLines::Statement& s : doc.statements()) {
        if (s.kind == Kind::ArrayOfTables && s.table.size() == 2 && s.table[0] == QLatin1String("hooks")) {
            const int group = groups[s.table[1]]++;
            if (s.firstLine > block.first && s.lastLine < block.last)
                wanted << m_configPath + QLatin1Char(':') + snakeCase(s.table[1]) + QStringLiteral(":%1:0").arg(group);
        }
        if (s.isHeader())
            record = s.kind == Kind::Table && s.table.size() == 3 && s.table[0] == QLatin1String("hooks")
                             && s.table[1] == QLatin1String("state")
                         ? s.table[2]
                         : QString();
        else if (s.kind == Kind::KeyValue && !record.isEmpty() && s.key == QStringList{QStringLiteral("trusted_hash")})
            found.insert(record);
    }
    return !wanted.isEmpty() && std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString& w) { return found.contains(w); });
}

bool CodexHookInstaller::detect() const
{
    const ToolTextFile::Read current = ToolTextFile::read(m_configPath);
    if (current.status != ToolTextFile::Read::Status::Ok)
        return false;
    const QString text = QString::fromUtf8(current.bytes);
    if (text.contains(kCodexStart) && text.contains(kCodexEnd))
        return true;
    return HookCommandLine::isQivletHookCommand(text)
           && (text.contains(QLatin1String("hook Codex")) || text.contains(QLatin1String("CodexPermissionRequest")));
}
