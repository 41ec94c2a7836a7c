#pragma once

#include "app/studio/MacroStepListModel.h"
#include "studio/MacroStep.h"

#include "studio/QivletStudioViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The macro editor of the studio's selected key in the selected mode: its rows, the
// step and byte counter against the keyboard's limit, the one-line preview, and the
// edits by step identity or position. It keeps nothing of its own: every edit takes
// the key from the studio's configuration and writes the whole configuration back,
// also when the step it names is gone. Edits while no key is selected do nothing.
class MacroEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* studio READ studioObject WRITE setStudioObject NOTIFY studioChanged)
    Q_PROPERTY(MacroStepListModel* steps READ steps CONSTANT)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY macroChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY macroChanged)
    Q_PROPERTY(bool isOverLimit READ isOverLimit NOTIFY macroChanged)
    Q_PROPERTY(QString previewText READ previewText NOTIFY macroChanged)
    // {text, value} per action, in menu order.
    Q_PROPERTY(QVariantList actionOptions READ actionOptions CONSTANT)
    // {text, value}: "未设置", then the offered keys.
    Q_PROPERTY(QVariantList keyOptions READ keyOptions CONSTANT)
public:
    explicit MacroEditorModel(QObject* parent = nullptr);

    QivletStudioViewModel* studio() const { return m_studio; }
    void setStudio(QivletStudioViewModel* studio);
    QObject* studioObject() const;
    void setStudioObject(QObject* studio);

    MacroStepListModel* steps() { return &m_rows; }
    int stepCount() const { return int(m_rows.steps().size()); }
    // "3 · 6/98B"
    QString counterText() const;
    bool isOverLimit() const;
    // "预览：↓ → +15ms → Enter"
    QString previewText() const;
    QVariantList actionOptions() const;
    QVariantList keyOptions() const;

    // The step's action; the parameter follows the action's kind.
    Q_INVOKABLE void setStepAction(const QString& id, int action);
    // The step's key or pause, stored as given (0-255).
    Q_INVOKABLE void setStepParam(const QString& id, int param);
    Q_INVOKABLE void moveStep(int from, int by);
    Q_INVOKABLE void removeStep(int at);
    // Appends a press of Return.
    Q_INVOKABLE void addStep();
    // Empties the macro: the key sends its shortcut again.
    Q_INVOKABLE void clearSteps();

signals:
    void studioChanged();
    void macroChanged();

private:
    void refresh();
    void edit(const std::function<void(QList<MacroStep>&)>& change);

    QPointer<QivletStudioViewModel> m_studio;
    MacroStepListModel m_rows;
};
