/*
 * Mirrors a link's communication log in m_rows and turns each commLogChanged into the smallest
 * model change that brings the rows up to date. setBleManager() starts with a full reset, after
 * which sync() compares entry ids and trims the front, appends at the end or falls back to
 * resetTo(). clear() leaves the rows alone and asks the link, whose change signal then reaches
 * sync().
 */
#include "app/devices/BLELogListModel.h"

#include "keyboard/QivletBLEManager.h"
#include "platform/Clipboard.h"

#include <QStringList>

BLELogListModel::BLELogListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

BLELogListModel::~BLELogListModel() = default;

void BLELogListModel::setBleManager(QivletBLEManager* link)
{
    if (link == m_link)
        return;
    // The old link's signal goes first, or its later changes would still run sync() against the
    // new link.
    disconnect(m_logConnection);
    m_link = link;
    if (m_link)
        m_logConnection = connect(m_link, &QivletBLEManager::commLogChanged, this, &BLELogListModel::sync);
    resetTo(m_link ? m_link->commLog() : QList<BLELogEntry>{});
    emit bleManagerChanged();
}

int BLELogListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant BLELogListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BLELogEntry& entry = m_rows.at(index.row());
    switch (role) {
    case TimeRole: return timeText(entry.timestamp);
    case MessageRole:
    case Qt::DisplayRole: return entry.message;
    case IsErrorRole: return entry.isError;
    default: return {};
    }
}

QHash<int, QByteArray> BLELogListModel::roleNames() const
{
    return {{TimeRole, "time"}, {MessageRole, "message"}, {IsErrorRole, "isError"}};
}

QString BLELogListModel::timeText(const QDateTime& timestamp)
{
    return timestamp.toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString BLELogListModel::allText() const
{
    QStringList lines;
    lines.reserve(m_rows.size());
    for (const BLELogEntry& entry : m_rows)
        lines << QLatin1Char('[') + timeText(entry.timestamp) + QStringLiteral("] ") + entry.message;
    return lines.join(QLatin1Char('\n'));
}

void BLELogListModel::copyAllText()
{
    Clipboard& clipboard = m_clipboard ? *m_clipboard : Clipboard::system();
    clipboard.setText(allText());
}

void BLELogListModel::clear()
{
    if (m_link)
        m_link->clearLog();
}

void BLELogListModel::sync()
{
    const QList<BLELogEntry> entries = m_link ? m_link->commLog() : QList<BLELogEntry>{};
    const QUuid newestBefore = m_rows.isEmpty() ? QUuid() : m_rows.last().id;

    // The rows that stay are a front-trimmed prefix of the new list: find where the
    // new list's first line stands among the rows and check the overlap line by line.
    qsizetype dropped = -1;
    // With no rows yet, everything in the log counts as an insert at the end. An emptied log
    // leaves dropped at -1, so shown rows are cleared by a reset.
    if (m_rows.isEmpty()) {
        dropped = 0;
    } else if (!entries.isEmpty()) {
        for (qsizetype at = 0; at < m_rows.size(); ++at) {
            if (m_rows.at(at).id == entries.first().id) {
                dropped = at;
                break;
            }
        }
        // Rows a b c against the log b c d give dropped 1 and kept 2: a is removed, b and c are
        // checked, d is inserted as row 2. A kept count above the log's size would make
        // entries.at(i) run past its end, so it resets instead.
        const qsizetype kept = m_rows.size() - qMax<qsizetype>(dropped, 0);
        if (dropped >= 0 && kept > entries.size())
            dropped = -1;
        for (qsizetype i = 0; dropped >= 0 && i < kept; ++i) {
            if (m_rows.at(dropped + i).id != entries.at(i).id)
                dropped = -1;
        }
    }
    if (dropped < 0) {
        resetTo(entries);
    } else {
        const int before = count();
        if (dropped > 0) {
            beginRemoveRows({}, 0, int(dropped) - 1);
            m_rows.remove(0, dropped);
            endRemoveRows();
        }
        if (entries.size() > m_rows.size()) {
            beginInsertRows({}, count(), int(entries.size()) - 1);
            // The ids of the overlap have matched, so taking the whole list adds just the
            // announced tail.
            m_rows = entries;
            endInsertRows();
        }
        // One row trimmed and one appended leaves the count as it was, so newestRowChanged tells
        // of the new line then.
        if (count() != before)
            emit countChanged();
    }
    if (!m_rows.isEmpty() && m_rows.last().id != newestBefore)
        emit newestRowChanged();
}

void BLELogListModel::resetTo(const QList<BLELogEntry>& entries)
{
    const bool countChanges = entries.size() != m_rows.size();
    // The rows are swapped between begin and end, as Qt requires, and countChanged follows, when
    // count() already gives the new size.
    beginResetModel();
    m_rows = entries;
    endResetModel();
    if (countChanges)
        emit countChanged();
}
