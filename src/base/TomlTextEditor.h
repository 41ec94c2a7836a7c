#pragma once

#include "base/TomlText.h"

#include <string>

// Line edits of a TOML text: every byte outside the lines it replaces stays as it
// was, and a new line takes the text's own line ending.
class TomlTextEditor {
public:
    explicit TomlTextEditor(const std::string& text) : m_doc(TomlText::parse(text)) {}

    const TomlText& document() const { return m_doc; }
    std::string text() const { return m_doc.text(); }

    // Replaces every top-level `key` setting, all the lines of its value, by `line`
    // (keeping the setting's last line ending); returns how many were replaced.
    int replaceTopLevelSetting(const std::string& key, const std::string& line);
    // Replaces the lines of statement `index` by `line`, keeping its last line ending.
    void replaceStatement(int index, const std::string& line);

    // Where a new top-level setting goes: before the first table header and the
    // blank and comment lines right above it; -1 when the text has no table.
    int topLevelInsertionLine() const;

    // Inserts `line` before line `index`; at lines().size(), after the last line.
    void insertLine(int index, const std::string& line);

private:
    TomlText m_doc;
};
