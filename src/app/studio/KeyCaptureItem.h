#pragma once

#include "app/studio/ShortcutBindingEditorModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The key field's capture surface: a press on it takes the keyboard focus and starts
// recording; while it holds the focus every key press and release goes to the editor
// by its X11 key code, whether recording or not. While the editor records, the
// surface asks for the focus on the next turn of the event loop.
class KeyCaptureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShortcutBindingEditorModel* editor READ editor WRITE setEditor NOTIFY editorChanged)
public:
    explicit KeyCaptureItem(QQuickItem* parent = nullptr);

    ShortcutBindingEditorModel* editor() const { return m_editor; }
    void setEditor(ShortcutBindingEditorModel* editor);

signals:
    void editorChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void requestFocusWhileRecording();

    QPointer<ShortcutBindingEditorModel> m_editor;
};
