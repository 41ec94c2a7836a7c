#include "foundation/TomlLineEditor.h"

int TomlLineEditor::replaceTopLevelSetting(const QString& key, const QByteArray& line)
{
    const QList<int> settings = m_doc.topLevelSettings(key);
    // From the last, so the statements before keep their indices.
    for (auto it = settings.crbegin(); it != settings.crend(); ++it)
        replaceStatement(*it, line);
    return static_cast<int>(settings.size());
}

void TomlLineEditor::replaceStatement(int index, const QByteArray& line)
{
    const TomlLines::Statement s = m_doc.statements()[index];
    QByteArray text;
    const auto& lines = m_doc.lines();
    for (int i = 0; i < lines.size(); ++i) {
        if (i < s.firstLine || i > s.lastLine)
            text += lines[i].text + lines[i].ending;
        else if (i == s.lastLine)
            text += (s.firstLine == 0 ? lines[0].text.left(m_doc.bomLength()) : QByteArray()) + line + lines[i].ending;
    }
    m_doc = TomlLines::parse(text);
}

int TomlLineEditor::topLevelInsertionLine() const
{
    int i = m_doc.firstHeaderStatement();
    if (i < 0)
        return -1;
    const auto& statements = m_doc.statements();
    while (i > 0 && (statements[i - 1].kind == TomlLines::Statement::Kind::Blank
                     || statements[i - 1].kind == TomlLines::Statement::Kind::Comment))
        --i;
    return statements[i].firstLine;
}

void TomlLineEditor::insertLine(int index, const QByteArray& line)
{
    const QByteArray ending = m_doc.lineEnding();
    QByteArray text;
    const auto& lines = m_doc.lines();
    const int bom = m_doc.bomLength();
    for (int i = 0; i < lines.size(); ++i) {
        if (i == index)
            text += (i == 0 ? lines[0].text.left(bom) : QByteArray()) + line + ending;
        text += i == 0 && index == 0 ? lines[0].text.mid(bom) : lines[i].text;
        // The old last line gets a break when the new line follows it.
        text += (i + 1 == lines.size() && index >= lines.size()) ? ending : lines[i].ending;
    }
    if (index >= lines.size())
        text += line;
    m_doc = TomlLines::parse(text);
}
