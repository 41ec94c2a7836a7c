/*
 * Holds the clipboard in memory as pairs of format and bytes, with the primary selection as a
 * separate string. Setting text or contents replaces all the pairs and leaves the selection alone,
 * while clearAll() empties both.
 */
#pragma once

#include "platform/Clipboard.h"

// Stand-in for tests: an in-memory clipboard.
class FakeClipboard final : public Clipboard {
public:
    // An empty clipboard gives an empty list, never nullopt.
    std::optional<Contents> contents() const override { return m_contents; }
    QString text() const override
    {
        for (const auto& [format, bytes] : m_contents) {
            // The format must match exactly; "text/plain;charset=utf-8" is passed over.
            if (format == QLatin1String("text/plain"))
                return QString::fromUtf8(bytes);
        }
        return {};
    }
    bool setText(const QString& text) override
    {
        m_contents = {{QStringLiteral("text/plain"), text.toUtf8()}};
        return true;
    }
    void setContents(const Contents& contents) override { m_contents = contents; }
    void clearAll() override
    {
        m_contents.clear();
        selection.clear();
    }

    QString selectionText() const override { return selection; }
    void setSelectionText(const QString& text) override { selection = text; }

    // The primary selection's text.
    QString selection;

private:
    Contents m_contents;
};
