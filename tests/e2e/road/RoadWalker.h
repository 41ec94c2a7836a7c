#pragma once

#include "RoadPlace.h"
#include "RoadTexts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QQuickItem;
class RoadInput;
class RoadScene;

// Walks the application as a new user would: goes to each place, tries every control
// there with the pointer (one shown that cannot be scrolled into reach is a fault),
// and checks each popup a control opens: it closes on
// Escape (a sheet that takes none, by the control it names as `closeControl`), opens
// again from its control and closes by a control of its own (for a sheet, every
// control inside it is tried too). Each fault is printed as a line
// "road: FAIL ..."; message boxes of the application are answered with their
// escape button.
class RoadWalker : public QObject {
public:
    // `neverClicked`: object names or texts (a trailing * matches a prefix) of
    // controls that end the session, tried nowhere.
    RoadWalker(RoadScene& scene, RoadInput& input, QStringList neverClicked);

    // Visits the places in turn; the number of faults found.
    int walk(const QList<RoadPlace>& places);
    // Each control tried is noted too.
    void setVerbose(bool verbose) { m_verbose = verbose; }

    // Steps for the places of their own.
    RoadScene& scene() { return m_scene; }
    // Closes what is open and clicks the place's route.
    bool go(const RoadPlace& place);
    RoadInput& input() { return m_input; }
    // Clicks the shown item of that name (waiting for it to show) through the display.
    bool clickNamed(const QString& name);
    // Clicks the items in turn, leaving open what each click opens (a menu, then its entry).
    bool clickRoute(const QStringList& names);
    // Tries the last control of the route once the ones before it are clicked (a
    // menu's entry): what it opens opens again by the whole route.
    void tryRoute(const QStringList& route);
    // Tries every control under the place's scope.
    void sweep(const RoadPlace& place);
    // Tries one control: hovers it, clicks it and checks the popups it opens.
    void tryControl(QQuickItem* control, int depth = 0);
    void fail(const QString& what);
    static void note(const QString& line);
    // The names the window shows now count as come to by the walk (a path's later steps).
    void lookAround() { m_texts.lookAround(); }

    // A left click at the item's centre, where the item is when the press arrives;
    // false if it never reached the window.
    bool clickAt(QQuickItem* item);
    // Brings the item into view, waiting for one still moving into place; false if it
    // cannot be.
    bool reach(QQuickItem* item);

private:
    void moveTo(QPoint global);
    void checkPopup(QObject* popup, QQuickItem* opener, int depth);
    void closeByOwnControls(QObject* popup, QQuickItem* opener, int depth);
    bool reopen(QObject* popup, QQuickItem* opener, const QString& name);
    // Every popup still open is closed as closeOpened does, the last opened first.
    void closeAll();
    // Closes what opened over the popup; false if nothing had.
    bool closeAbove(QObject* popup);
    // Closes a popup still open by Escape, or by the control it names when it takes
    // none; a fault if it stays.
    void closeOpened(QObject* popup);
    // The popups open now, for a fault's report.
    QString openNames() const;
    void answerMessageBoxes();
    // Every text shown in the view (the window when null) held to RoadTexts' rules.
    void readTexts(QQuickItem* view, const QString& viewName);
    // With QIVLET_ROAD_SHOTS naming a folder, a picture of the window there per place.
    void shoot(const QString& placeName);

    QList<QQuickItem*> controlsUnder(QQuickItem* scope, const QStringList& skip) const;
    bool skipped(QQuickItem* item, const QStringList& skip) const;
    static bool isControl(QQuickItem* item);
    static QString keyOf(QQuickItem* control, QQuickItem* scope);
    QString describe(QQuickItem* control) const;
    // The object names of the control's ancestors, outermost first.
    static QString placeOf(QQuickItem* control);

    RoadScene& m_scene;
    RoadInput& m_input;
    QStringList m_neverClicked;
    RoadTexts m_texts;
    QStringList m_reopenRoute;
    QString m_place;
    int m_faults = 0;
    // Faults kept back while a route is first tried; alerts closed by closeOpened.
    QStringList* m_heldFaults = nullptr;
    int m_answered = 0;
    int m_tried = 0;
    int m_shots = 0;
    bool m_verbose = false;
    QTimer m_messageBoxes;
};
