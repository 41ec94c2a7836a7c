/*
 * Presents macro steps as list rows and updates them with the smallest row changes it can, so that
 * views keep the delegates of steps that stay. sync() is the only place that changes the stored
 * steps; data() derives each role from a step and its position. Each structural change sits
 * between its begin and end call, as Qt's model contract demands.
 */
#include "app/studio/MacroStepListModel.h"

#include "keyboard/HIDUsage.h"

#include <QSet>

int MacroStepListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_steps.size());
}

// Code 0 is the "not set" entry in front, which shifts the offered keys by one: a match at
// position 4 in allOptions gives 5.
int MacroStepListModel::keyMenuIndex(quint8 keyCode)
{
    if (keyCode == 0)
        return 0;
    for (std::size_t i = 0; i < HIDUsage::allOptions.size(); ++i) {
        if (HIDUsage::allOptions[i].code == keyCode)
            return int(i) + 1;
    }
    return -1;
}

QVariant MacroStepListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_steps.size())
        return {};
    const MacroStep& step = m_steps[index.row()];
    switch (role) {
    case StepIdRole:
        return step.idText();
    case NumberTextRole:
        return QStringLiteral("%1.").arg(index.row() + 1);
    case ActionRole:
        return int(MacroActions::rawValue(step.action));
    case ParamRole:
        return int(step.param);
    case KeyMenuIndexRole:
        return keyMenuIndex(step.param);
    // One unit is 3 ms, so a parameter of 5 reads "15 ms" and 0 reads "3 ms".
    case DelayTextRole:
        // A stored pause of 0 plays as the shortest one.
        return QStringLiteral("%1 ms").arg(3 * qMax(int(step.param), 1));
    case IsFirstRole:
        return index.row() == 0;
    case IsLastRole:
        return index.row() == m_steps.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> MacroStepListModel::roleNames() const
{
    return {{StepIdRole, "stepId"},         {NumberTextRole, "numberText"}, {ActionRole, "action"},
            {ParamRole, "param"},           {KeyMenuIndexRole, "keyMenuIndex"}, {DelayTextRole, "delayText"},
            {IsFirstRole, "isFirst"},       {IsLastRole, "isLast"}};
}

void MacroStepListModel::sync(const QList<MacroStep>& steps)
{
    QSet<QUuid> wanted;
    for (const MacroStep& step : steps)
        wanted.insert(step.id);
    // The set drops duplicates, so a smaller count means that at least two steps share an id.
    if (wanted.size() != steps.size()) {
        // Rows cannot be told apart by a shared identity.
        beginResetModel();
        m_steps = steps;
        endResetModel();
        return;
    }

    // Runs from the bottom up, so a removal does not shift the rows still to be checked.
    for (qsizetype row = m_steps.size() - 1; row >= 0; --row) {
        if (!wanted.contains(m_steps[row].id)) {
            beginRemoveRows({}, int(row), int(row));
            m_steps.removeAt(row);
            endRemoveRows();
        }
    }
    // After each pass, rows 0 to row match the target. From A B C to C A D: B is already gone, C
    // moves up to row 0, A matches at row 1 and D is inserted at row 2.
    for (qsizetype row = 0; row < steps.size(); ++row) {
        const MacroStep& step = steps[row];
        if (row < m_steps.size() && m_steps[row].id == step.id) {
            m_steps[row] = step;
            continue;
        }
        qsizetype from = row + 1;
        while (from < m_steps.size() && m_steps[from].id != step.id)
            ++from;
        if (from < m_steps.size()) {
            // The source lies below the target, so the destination is simply row; a downward move
            // would need one more in Qt's numbering.
            beginMoveRows({}, int(from), int(from), {}, int(row));
            m_steps.move(from, row);
            endMoveRows();
            m_steps[row] = step;
        } else {
            beginInsertRows({}, int(row), int(row));
            m_steps.insert(row, step);
            endInsertRows();
        }
    }
    // Left over when the rows held a shared identity before.
    if (m_steps.size() > steps.size()) {
        beginRemoveRows({}, int(steps.size()), int(m_steps.size()) - 1);
        m_steps.resize(steps.size());
        endRemoveRows();
    }
    // Values and the position-dependent roles of every row.
    if (!m_steps.isEmpty())
        emit dataChanged(index(0), index(int(m_steps.size()) - 1));
}
