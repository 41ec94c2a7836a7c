/*
 * Changes a TOML text by whole lines. Each edit builds the full new text from the parsed lines and
 * parses it again into m_doc, so statement and line numbers taken before an edit may no longer fit
 * after it.
 */
#include "base/TomlTextEditor.h"

int TomlTextEditor::replaceTopLevelSetting(const std::string& key, const std::string& line)
{
    const std::vector<int> settings = m_doc.topLevelSettings(key);
    // From the last, so the statements before keep their indices.
    for (auto it = settings.crbegin(); it != settings.crend(); ++it)
        replaceStatement(*it, line);
    return static_cast<int>(settings.size());
}

void TomlTextEditor::replaceStatement(int index, const std::string& line)
{
    const TomlText::Statement s = m_doc.statements()[index];
    std::string text;
    const auto& lines = m_doc.lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (i < s.firstLine || i > s.lastLine)
            text += lines[i].text + lines[i].ending;
        else if (i == s.lastLine)
            text += (s.firstLine == 0 ? lines[0].text.substr(0, static_cast<std::size_t>(m_doc.bomLength())) : std::string()) + line + lines[i].ending;
    }
    m_doc = TomlText::parse(text);
}

int TomlTextEditor::topLevelInsertionLine() const
{
    // With a setting, a blank, a comment and then the header, i goes from 3 to 1. The -1 must not
    // go to insertLine, which would add nothing.
    int i = m_doc.firstHeaderStatement();
    if (i < 0)
        return -1;
    const auto& statements = m_doc.statements();
    while (i > 0 && (statements[i - 1].kind == TomlText::Statement::Kind::Blank
                     || statements[i - 1].kind == TomlText::Statement::Kind::Comment))
        --i;
    return statements[i].firstLine;
}

void TomlTextEditor::insertLine(int index, const std::string& line)
{
    const std::string ending = m_doc.lineEnding();
    std::string text;
    const auto& lines = m_doc.lines();
    const int bom = m_doc.bomLength();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (i == index)
            text += (i == 0 ? lines[0].text.substr(0, static_cast<std::size_t>(bom)) : std::string()) + line + ending;
        // At index 0 the byte order mark was already written before the new line, so it is cut
        // here.
        text += i == 0 && index == 0 ? lines[0].text.substr(static_cast<std::size_t>(bom)) : lines[i].text;
        // The old last line gets a break when the new line follows it.
        text += (i + 1 == static_cast<int>(lines.size()) && index >= static_cast<int>(lines.size())) ? ending : lines[i].ending;
    }
    if (index >= static_cast<int>(lines.size()))
        text += line;
    m_doc = TomlText::parse(text);
}
