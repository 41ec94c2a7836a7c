/*
 * Hands each edit to m_editor and then rebuilds m_doc from its result. Line and statement indices
 * read from document() before an edit may no longer fit and must be looked up again.
 */
#include "foundation/TomlLineEditor.h"

int TomlLineEditor::replaceTopLevelSetting(const QString& key, const QByteArray& line)
{
    const int replaced = m_editor.replaceTopLevelSetting(key.toStdString(), line.toStdString());
    m_doc = TomlLines(m_editor.document());
    return replaced;
}

void TomlLineEditor::replaceStatement(int index, const QByteArray& line)
{
    m_editor.replaceStatement(index, line.toStdString());
    m_doc = TomlLines(m_editor.document());
}

void TomlLineEditor::insertLine(int index, const QByteArray& line)
{
    m_editor.insertLine(index, line.toStdString());
    m_doc = TomlLines(m_editor.document());
}
