#pragma once

#include "keyboard/BLELogEntry.h"

#include <QAbstractListModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Clipboard;
class QivletBLEManager;

// The keyboard link's communication log as a list for the device pages, oldest row
// first. Each change of the link's log is matched by entry id against the rows
// shown: the lines dropped at the front become row removals and the new lines row
// inserts at the end, so a view keeps its rows and its scroll position; only a
// cleared log or a list that shares no line with the rows resets the model.
// GUI thread only.
class BLELogListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QivletBLEManager* bleManager READ bleManager WRITE setBleManager NOTIFY bleManagerChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TimeRole = Qt::UserRole + 1, MessageRole, IsErrorRole };

    explicit BLELogListModel(QObject* parent = nullptr);
    ~BLELogListModel() override;

    QivletBLEManager* bleManager() const { return m_link; }
    void setBleManager(QivletBLEManager* link);
    // Where copyAllText() puts the log; the desktop's clipboard unless set.
    void setClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }

    int count() const { return int(m_rows.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "HH:mm:ss.zzz" in local time.
    static QString timeText(const QDateTime& timestamp);
    // One "[time] message" line per row, joined by line feeds, none after the last.
    QString allText() const;
    // Puts allText() on the clipboard (an empty log leaves the empty text there).
    Q_INVOKABLE void copyAllText();
    // Empties the link's log in memory; its file keeps the lines.
    Q_INVOKABLE void clear();

signals:
    void bleManagerChanged();
    void countChanged();
    // The newest row is another line than before and the list is not empty; not sent
    // for the rows a newly set link brings.
    void newestRowChanged();

private:
    void sync();
    void resetTo(const QList<BLELogEntry>& entries);

    QPointer<QivletBLEManager> m_link;
    QMetaObject::Connection m_logConnection;
    Clipboard* m_clipboard = nullptr;
    QList<BLELogEntry> m_rows;
};
