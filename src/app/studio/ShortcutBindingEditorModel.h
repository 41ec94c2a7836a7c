#pragma once

#include "foundation/Scheduler.h"
#include "studio/ShortcutBinding.h"
#include "studio/ShortcutKeyCapture.h"

#include "studio/QivletStudioViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The shortcut editor of a key: the modifier toggles, the clear button, the main-key
// field with its key list and key capture, and the combination hint. Every change is
// written at once: to the studio's selected key while a studio is set, else to the
// editor's own binding. The recording flag is the editor's own and starts off.
class ShortcutBindingEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* studio READ studioObject WRITE setStudioObject NOTIFY studioChanged)
    Q_PROPERTY(int keyCode READ keyCode WRITE setKeyCode NOTIFY shortcutChanged)
    // Raw names as stored ("control", ...).
    Q_PROPERTY(QStringList modifiers READ modifierNames WRITE setModifierNames NOTIFY shortcutChanged)
    Q_PROPERTY(bool hasModifiers READ hasModifiers NOTIFY shortcutChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY shortcutChanged)
    // Empty while no modifier is on.
    Q_PROPERTY(QString combinationHint READ combinationHint NOTIFY shortcutChanged)
    Q_PROPERTY(bool isRecording READ isRecording WRITE setRecording NOTIFY isRecordingChanged)
    // {raw, symbol, name} per modifier, in display order.
    Q_PROPERTY(QVariantList modifierOptions READ modifierOptions CONSTANT)
    // {text, value} per offered key.
    Q_PROPERTY(QVariantList keyOptions READ keyOptions CONSTANT)
public:
    // Null: the process-wide scheduler (the lone-modifier delay runs on it).
    explicit ShortcutBindingEditorModel(QObject* parent = nullptr, Scheduler* scheduler = nullptr);

    QivletStudioViewModel* studio() const { return m_studio; }
    void setStudio(QivletStudioViewModel* studio);
    QObject* studioObject() const;
    void setStudioObject(QObject* studio);

    ShortcutBinding shortcut() const;
    void setShortcut(const ShortcutBinding& shortcut);

    int keyCode() const { return shortcut().keyCode; }
    void setKeyCode(int keyCode);
    QStringList modifierNames() const;
    void setModifierNames(const QStringList& names);
    bool hasModifiers() const { return !shortcut().modifiers.isEmpty(); }
    QString displayText() const;
    QString combinationHint() const;
    bool isRecording() const { return m_capture.isRecording(); }
    void setRecording(bool recording) { m_capture.setRecording(recording); }
    QVariantList modifierOptions() const;
    QVariantList keyOptions() const;

    // A toggle: on appends the modifier, off removes every occurrence; the main key stays.
    Q_INVOKABLE void setModifierOn(const QString& raw, bool on);
    // "清除": no modifiers, the main key stays.
    Q_INVOKABLE void clearModifiers();
    // The key list's first entry: neither modifiers nor a main key; recording ends.
    Q_INVOKABLE void chooseNoKey();
    // A key of the list: the modifiers stay; recording ends.
    Q_INVOKABLE void chooseKey(int keyCode);

    // The capture surface: a press on it, its key events by X11 key code, and the
    // loss of the keyboard focus.
    Q_INVOKABLE void beginRecording() { m_capture.setRecording(true); }
    void keyPressed(quint32 x11KeyCode) { m_capture.keyPressed(x11KeyCode); }
    void keyReleased(quint32 x11KeyCode) { m_capture.keyReleased(x11KeyCode); }
    void focusLost() { m_capture.releaseHeldModifiers(); }

signals:
    void studioChanged();
    void shortcutChanged();
    void isRecordingChanged();
    // A key without a usage was pressed; the binding stayed.
    void beeped();

private:
    ShortcutKeyCapture m_capture;
    QPointer<QivletStudioViewModel> m_studio;
    ShortcutBinding m_ownShortcut;
};
