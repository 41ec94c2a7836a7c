/*
 * Passes key events from a focused item to the shortcut editor and brings the focus here when
 * recording begins. Recording can start with a press on this item or elsewhere in the editor,
 * which is noticed through isRecordingChanged. The editor may be destroyed first, so the handlers
 * test the guarded pointer before using it.
 */
#include "app/studio/KeyCaptureItem.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>

KeyCaptureItem::KeyCaptureItem(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void KeyCaptureItem::setEditor(ShortcutBindingEditorModel* editor)
{
    if (editor == m_editor)
        return;
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (editor)
        connect(editor, &ShortcutBindingEditorModel::isRecordingChanged, this, &KeyCaptureItem::requestFocusWhileRecording);
    emit editorChanged();
    // The new editor may already be recording, in which case no change signal would follow.
    requestFocusWhileRecording();
}

void KeyCaptureItem::requestFocusWhileRecording()
{
    if (!m_editor || !m_editor->isRecording())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // By the time the queued call runs, recording may have ended or the item may have left
            // its window, so everything is checked again.
            if (m_editor && m_editor->isRecording() && window() && !hasActiveFocus())
                forceActiveFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void KeyCaptureItem::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Taken before recording begins, so a focus request queued by that start finds nothing left to
    // do.
    if (window())
        forceActiveFocus(Qt::MouseFocusReason);
    if (m_editor)
        m_editor->beginRecording();
}

void KeyCaptureItem::keyPressEvent(QKeyEvent* event)
{
    // Tab, Escape and Return are recorded like any other key, so nothing goes on.
    event->accept();
    if (m_editor)
        m_editor->keyPressed(event->nativeScanCode());
}

void KeyCaptureItem::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // A repeating key sends releases while it is still held.
    if (m_editor && !event->isAutoRepeat())
        m_editor->keyReleased(event->nativeScanCode());
}

void KeyCaptureItem::focusOutEvent(QFocusEvent* event)
{
    QQuickItem::focusOutEvent(event);
    if (m_editor)
        m_editor->focusLost();
}
