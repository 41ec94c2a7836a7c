#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The desktop's clipboard, on the GUI thread.
class Clipboard {
public:
    // Everything the clipboard held, format by format (MIME type, bytes).
    using Contents = QList<std::pair<QString, QByteArray>>;

    virtual ~Clipboard() = default;

    // Nothing when there is no clipboard to read (no GUI).
    virtual std::optional<Contents> contents() const = 0;
    // Its plain text, empty when it holds none.
    virtual QString text() const = 0;
    virtual bool setText(const QString& text) = 0;
    // Puts back what contents() read; empty contents clear it.
    virtual void setContents(const Contents& contents) = 0;
    // Empties it, and the primary selection where the desktop has one.
    virtual void clearAll() { setContents({}); }
    // The primary selection's text (empty where there is none), and putting one there.
    virtual QString selectionText() const { return {}; }
    virtual void setSelectionText(const QString&) {}

    // The GUI's clipboard.
    static Clipboard& system();
};
