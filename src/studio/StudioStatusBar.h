#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QivletStudioViewModel;

// The studio's status bar: the part and mode being edited, the unsynced-changes
// indicator and the time of the last successful write. The studio owns it and
// hands it to QML as `statusBar`; the status line is the studio's own.
class StudioStatusBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The status bar belongs to the studio.")
    Q_PROPERTY(QString partLabel READ partLabel NOTIFY changed)
    Q_PROPERTY(QString partSymbol READ partSymbol NOTIFY changed)
    Q_PROPERTY(int dirtyCount READ dirtyCount NOTIFY changed)
    Q_PROPERTY(QString dirtySymbol READ dirtySymbol NOTIFY changed)
    Q_PROPERTY(QString dirtyAccessibilityLabel READ dirtyAccessibilityLabel NOTIFY changed)
    // Empty before the first successful write.
    Q_PROPERTY(QString lastSyncText READ lastSyncText NOTIFY changed)
public:
    explicit StudioStatusBar(QivletStudioViewModel& studio);

    // "Key 2 · Mode 1": the part's name, " · Mode " and the mode counted from 1.
    QString partLabel() const;
    QString partSymbol() const;
    int dirtyCount() const;
    QString dirtySymbol() const;
    QString dirtyAccessibilityLabel() const;
    QString lastSyncText() const;

    // "HH:mm:ss", in the system's time zone.
    static QString timeText(const QDateTime& date);

signals:
    void changed();

private:
    QivletStudioViewModel& m_studio;
};
