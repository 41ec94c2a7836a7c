/*
 * Records how a config looked before the install changed its approval_policy and its hooks
 * feature, and puts both back on removal. of() takes the record from the user's text, lines()
 * turns it into comment lines, inBlock() reads those back from the block, and restored() applies
 * them. The policy is handled here, while the feature goes through CodexHooksFeature::before() and
 * undo(). Whatever could not be recorded stays unknown, gets no line, and so is read back as
 * unknown.
 */
#include "agentmanager/CodexSettingsBefore.h"

#include "agentmanager/ManualLeverSettings.h"
#include "foundation/TomlLineEditor.h"

namespace {

using Kind = CodexHooksFeature::Before::Kind;

// These texts are a stored format: lines() writes them and inBlock() looks for the same bytes, so
// blocks already written depend on them. The two that end in a colon and a space are followed by
// the user's line as it was; the others must match whole.
const QByteArray kNoPolicy = "no approval_policy";
const QByteArray kPolicy = "policy: ";
const QByteArray kFeatureOn = "features.hooks on";
const QByteArray kNoFeatures = "no [features]";
const QByteArray kNoFeatureKey = "no features.hooks";
const QByteArray kFeature = "feature: ";

// Codex refuses to start with it (retired in 0.149): never written back.
const QByteArray kRetiredPolicy = "\"untrusted\"";

QByteArray lineOf(const TomlLines& doc, int index)
{
    return doc.lines()[index].text.mid(index == 0 ? doc.bomLength() : 0);
}

// The first top-level approval_policy, when it is the only one.
int policySetting(const TomlLines& doc)
{
    // With the key set twice there is no telling which line to treat as the setting, so none is
    // chosen.
    const QList<int> settings = doc.topLevelSettings(QStringLiteral("approval_policy"));
    return settings.size() == 1 ? settings.first() : -1;
}

}  // namespace

CodexSettingsBefore CodexSettingsBefore::of(const QByteArray& userText)
{
    CodexSettingsBefore before;
    const TomlLines doc = TomlLines::parse(userText);
    if (doc.topLevelSettings(QStringLiteral("approval_policy")).isEmpty()) {
        before.m_policy = Policy::absent;
    } else if (const int setting = policySetting(doc); setting >= 0) {
        const TomlLines::Statement& s = doc.statements()[setting];
        // A record is one comment line, so a value over several lines is not stored and the policy
        // stays unknown.
        if (s.firstLine == s.lastLine) {
            before.m_policy = Policy::line;
            before.m_policyLine = lineOf(doc, s.firstLine);
        }
    }
    before.m_feature = CodexHooksFeature::before(userText);
    return before;
}

CodexSettingsBefore CodexSettingsBefore::inBlock(const TomlLines& doc, const TomlMarkedBlock::LineRange& range)
{
    CodexSettingsBefore before;
    for (const TomlLines::Statement& s : doc.statements()) {
        if (s.kind != TomlLines::Statement::Kind::Comment || s.firstLine < range.first || s.lastLine > range.last)
            continue;
        const QByteArray line = lineOf(doc, s.firstLine);
        const qsizetype at = line.indexOf(kPrefix);
        // The prefix must be the first thing on the line apart from spaces; a comment that only
        // mentions it further in is no record.
        if (at < 0 || !TomlMarkedBlock::trimmedSpaces(line.left(at)).isEmpty())
            continue;
        // sizeof counts the closing null byte, hence the - 1: the prefix has 17 characters and
        // sizeof gives 18, so with the prefix at 0 the record starts at 17.
        const QByteArray record = line.mid(at + qsizetype(sizeof kPrefix) - 1);
        if (record == kNoPolicy) {
            before.m_policy = Policy::absent;
        } else if (record.startsWith(kPolicy)) {
            before.m_policy = Policy::line;
            before.m_policyLine = record.mid(kPolicy.size());
        } else if (record == kFeatureOn) {
            before.m_feature = {Kind::on, {}};
        } else if (record == kNoFeatures) {
            before.m_feature = {Kind::noTable, {}};
        } else if (record == kNoFeatureKey) {
            before.m_feature = {Kind::noKey, {}};
        } else if (record.startsWith(kFeature)) {
            before.m_feature = {Kind::replaced, record.mid(kFeature.size())};
        }
    }
    return before;
}

QStringList CodexSettingsBefore::lines() const
{
    QStringList lines;
    const QString prefix = QString::fromLatin1(kPrefix);
    if (m_policy == Policy::absent)
        lines << prefix + QString::fromUtf8(kNoPolicy);
    else if (m_policy == Policy::line)
        lines << prefix + QString::fromUtf8(kPolicy + m_policyLine);
    switch (m_feature.kind) {
    case Kind::unknown: break;
    case Kind::on: lines << prefix + QString::fromUtf8(kFeatureOn); break;
    case Kind::noTable: lines << prefix + QString::fromUtf8(kNoFeatures); break;
    case Kind::noKey: lines << prefix + QString::fromUtf8(kNoFeatureKey); break;
    case Kind::replaced: lines << prefix + QString::fromUtf8(kFeature + m_feature.line); break;
    }
    return lines;
}

QByteArray CodexSettingsBefore::restored(const QByteArray& text, QStringList* left) const
{
    QByteArray out = text;
    const QByteArray asking = ManualLeverSettings::kCodexPolicyLine;
    // The policy is touched only if it is set once, on one line, and that line without outer
    // spaces equals the install's own. A trailing comment is enough to make it count as the
    // user's.
    const TomlLines doc = TomlLines::parse(out);
    // The policy as the install and the hooks keep it; one the user set meanwhile stays.
    if (const int setting = policySetting(doc);
        setting >= 0 && TomlMarkedBlock::trimmedSpaces(lineOf(doc, doc.statements()[setting].firstLine)) == asking
        && doc.statements()[setting].firstLine == doc.statements()[setting].lastLine) {
        const TomlLines::Statement& s = doc.statements()[setting];
        if (m_policy == Policy::absent) {
            out = TomlMarkedBlock::withoutLinesOnly(doc, {{s.firstLine, s.lastLine}});
        } else if (m_policy == Policy::line && m_policyLine.contains(kRetiredPolicy)) {
            left->append(QStringLiteral("approval_policy = \"on-request\" 留在文件里：安装前的 %1 已被 Codex 停用，写回会让 Codex 无法启动。")
                             .arg(QString::fromUtf8(TomlMarkedBlock::trimmedSpaces(m_policyLine))));
        } else if (m_policy == Policy::line) {
            // If the user already had the same line before the install, this writes it back and
            // nothing changes.
            TomlLineEditor editor(out);
            editor.replaceStatement(setting, m_policyLine);
            out = editor.text();
        } else {
            left->append(QStringLiteral("approval_policy = \"on-request\" 留在文件里：这些 Hook 是更早的版本装的，没有记下安装前的值。"));
        }
    }
    // Works on out, not on text, so that the policy edit above is kept. undo() parses again, as
    // removing a line may have shifted the indexes in doc.
    if (const std::optional<QByteArray> undone = CodexHooksFeature::undo(out, m_feature)) {
        out = *undone;
    } else if (m_feature.kind == Kind::unknown && CodexHooksFeature::before(out).kind == Kind::on) {
        // Said only when the origin is unknown and the setting is really on; otherwise there is
        // nothing left behind to explain. left is used without a null check, so callers must pass
        // a list.
        left->append(QStringLiteral("hooks = true（[features]）留在文件里：这些 Hook 是更早的版本装的，不知道它是不是安装时加上的。"));
    }
    return out;
}
