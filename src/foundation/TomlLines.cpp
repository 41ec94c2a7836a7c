/*
 * Copies the lines and statements of a parsed TomlText into Qt types once, at construction, while
 * searches still go to the core.
 */
#include "foundation/TomlLines.h"

namespace {

QStringList toList(const std::vector<std::string>& parts)
{
    QStringList list;
    for (const std::string& part : parts)
        list << QString::fromStdString(part);
    return list;
}

}  // namespace

TomlLines::TomlLines(TomlText core) : m_core(std::move(core))
{
    for (const TomlText::Line& line : m_core.lines())
        m_lines.append({QByteArray::fromStdString(line.text), QByteArray::fromStdString(line.ending)});
    // Kept one for one and in the core's order, so an index that the core returns, as in
    // topLevelSettings(), fits m_statements too.
    for (const TomlText::Statement& s : m_core.statements())
        m_statements.append({s.kind, s.firstLine, s.lastLine, toList(s.table), toList(s.key), s.valueStart});
}

QList<int> TomlLines::topLevelSettings(const QString& key) const
{
    const std::vector<int> found = m_core.topLevelSettings(key.toStdString());
    return QList<int>(found.begin(), found.end());
}
