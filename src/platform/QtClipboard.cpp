/*
 * Reads and writes the system clipboard and, where the platform has one, the separate mouse
 * selection. Every method first asks guiClipboard() for the clipboard and falls back to an empty
 * answer or no action when it gives null. Selection access also checks supportsSelection().
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* guiClipboard()
{
    // The cast fails for a plain QCoreApplication and for no application at all, so
    // QGuiApplication::clipboard() is reached only with a GUI application.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

std::optional<Clipboard::Contents> QtClipboard::contents() const
{
    QClipboard* clipboard = guiClipboard();
    // No clipboard gives nullopt, while a clipboard without data gives an empty list.
    if (!clipboard)
        return std::nullopt;
    Contents result;
    if (const QMimeData* data = clipboard->mimeData()) {
        for (const QString& format : data->formats())
            result.append({format, data->data(format)});
    }
    return result;
}

QString QtClipboard::text() const
{
    QClipboard* clipboard = guiClipboard();
    return clipboard ? clipboard->text() : QString();
}

bool QtClipboard::setText(const QString& text)
{
    QClipboard* clipboard = guiClipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

void QtClipboard::setContents(const Contents& contents)
{
    QClipboard* clipboard = guiClipboard();
    if (!clipboard)
        return;
    // Empty contents clear the clipboard instead of publishing a data object without formats.
    if (contents.isEmpty()) {
        clipboard->clear();
        return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : contents)
        data->setData(format, bytes);
    // The clipboard takes ownership of the data object, so it must not be deleted or changed here
    // afterwards.
    clipboard->setMimeData(data);
}

void QtClipboard::clearAll()
{
    QClipboard* clipboard = guiClipboard();
    if (!clipboard)
        return;
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
}

QString QtClipboard::selectionText() const
{
    QClipboard* clipboard = guiClipboard();
    return clipboard && clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

void QtClipboard::setSelectionText(const QString& text)
{
    QClipboard* clipboard = guiClipboard();
    if (clipboard && clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}
