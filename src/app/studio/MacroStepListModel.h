#pragma once

#include "studio/MacroStep.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows of the macro editor, one per step, keyed by the step's identity: a step
// that moves keeps its row, so its controls stay with it.
class MacroStepListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the macro editor.")
public:
    enum Role {
        StepIdRole = Qt::UserRole + 1,
        NumberTextRole,    // "1."
        ActionRole,        // raw action, also its place in the action menu
        ParamRole,
        KeyMenuIndexRole,  // place of the step's key in the key menu, -1 when the menu lacks it
        DelayTextRole,     // "15 ms"
        IsFirstRole,
        IsLastRole,
    };

    explicit MacroStepListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<MacroStep>& steps() const { return m_steps; }
    // Takes these steps: rows of steps that left are removed, rows of steps still
    // there move to their new place, new steps get new rows.
    void sync(const QList<MacroStep>& steps);

    // The key menu: "未设置" first, then the offered keys.
    static int keyMenuIndex(quint8 keyCode);

private:
    QList<MacroStep> m_steps;
};
