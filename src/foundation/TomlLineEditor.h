#pragma once

#include "base/TomlTextEditor.h"
#include "foundation/TomlLines.h"

#include <QByteArray>
#include <QString>

// Line edits of a TOML text: every byte outside the lines it replaces stays as it
// was, and a new line takes the text's own line ending (the Qt face of TomlTextEditor).
class TomlLineEditor {
public:
    explicit TomlLineEditor(const QByteArray& text) : m_editor(text.toStdString()), m_doc(m_editor.document()) {}

    const TomlLines& document() const { return m_doc; }
    QByteArray text() const { return m_doc.text(); }

    // Replaces every top-level `key` setting, all the lines of its value, by `line`
    // (keeping the setting's last line ending); returns how many were replaced.
    int replaceTopLevelSetting(const QString& key, const QByteArray& line);
    // Replaces the lines of statement `index` by `line`, keeping its last line ending.
    void replaceStatement(int index, const QByteArray& line);

    // Where a new top-level setting goes: before the first table header and the
    // blank and comment lines right above it; -1 when the text has no table.
    int topLevelInsertionLine() const { return m_editor.topLevelInsertionLine(); }

    // Inserts `line` before line `index`; at lines().size(), after the last line.
    void insertLine(int index, const QByteArray& line);

private:
    TomlTextEditor m_editor;
    TomlLines m_doc;
};
