#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class NimboBarState;
class StoredFileProblems;

// A notice the desktop's notification service could not show (a lever move on a
// desktop without one), shown instead where the user already looks: the main
// window's notice strip and the compact island. It shows for `shownFor`; a newer
// notice takes the place of the one shown. It opens no window, takes no input and
// never comes to the front.
//
// Beside it, standing notices in the strip alone (a stored file we cannot use): each
// stays until the user closes it, so that a notice told once at start is not missed.
class InAppNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns its notice.")
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // Each {title, body}, oldest first.
    Q_PROPERTY(QVariantList standing READ standing NOTIFY standingChanged)
public:
    static constexpr std::chrono::milliseconds shownFor{8000};

    explicit InAppNotice(Scheduler& scheduler, QObject* parent = nullptr);

    // The island that shows the notice's title as well; null: none.
    void setIsland(NimboBarState* island);

    bool isShown() const { return m_shown; }
    QString title() const { return m_title; }
    QString body() const { return m_body; }

    void show(const QString& title, const QString& body);

    QVariantList standing() const { return m_standing; }
    void showStanding(const QString& title, const QString& body);
    // The close button of the standing notice at `index`.
    Q_INVOKABLE void closeStanding(int index);
    // A standing notice for each problem told so far and each told from now on.
    void followStoredFileProblems(StoredFileProblems& problems);

signals:
    void changed();
    void standingChanged();

private:
    void hide();
    void updateIsland();

    ScopedTimer m_hide;
    QPointer<NimboBarState> m_island;
    bool m_shown = false;
    QString m_title;
    QString m_body;
    QVariantList m_standing;
};
