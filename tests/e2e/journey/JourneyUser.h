#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QivletConfigApp;
class QQuickItem;
class RoadInput;
class RoadScene;

// A user on a journey through the running application: the hands (pointer and keys
// through the X display) and the eyes (the window's items by name), step by step.
// Every step waits for what it needs, at most its time-out, so that a loaded machine
// only makes it slower; a step that cannot be taken is a fault, printed as a line
// "journey: FAIL [<journey>: <step>] <what>". Message boxes of the application are
// noted and answered with their escape button, as a user closes them.
class JourneyUser : public QObject {
public:
    JourneyUser(QString journey, QivletConfigApp& app, RoadScene& scene, RoadInput& input);

    QivletConfigApp& app() { return m_app; }
    RoadScene& scene() { return m_scene; }
    RoadInput& input() { return m_input; }

    // Names the step the user takes next.
    void step(const QString& what);
    void fail(const QString& what);
    // A fault when `ok` is false; `ok` again.
    bool check(bool ok, const QString& what);
    // Runs the application until `condition` holds; a fault naming what did not happen
    // when it does not within `timeout`.
    bool waitUntil(const std::function<bool()>& condition, const QString& what,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // The first shown item of that name (under `under`, else anywhere in the window),
    // awaited; null, and a fault, when it does not show.
    QQuickItem* item(const QString& name, QQuickItem* under = nullptr);
    // Whether an item of that name shows now.
    bool shows(const QString& name) const;
    // A left click on the item of that name, which must reach the window.
    bool click(const QString& name, QQuickItem* under = nullptr);
    bool click(QQuickItem* item, const QString& what);
    // A left click on the item's centre as it shows, even where it takes none (a disabled
    // control), which must reach the window.
    bool clickWhereItShows(QQuickItem* item, const QString& what);
    // Clicks into the text field of that name, selects what it holds and types `text`
    // over it, key by key.
    bool typeInto(const QString& name, const QString& text);
    // Opens the file panel with a click on `opener` and chooses the file at `path` in
    // it as a user does who knows the path: the panel's path field (Control+L), the
    // path typed, Return.
    bool chooseFile(const QString& opener, const QString& path);
    // Whether the popup (a sheet, an alert) of that name is open now.
    bool popupShows(const QString& name) const;
    // A key stroke (an X key symbol, with the modifier keys given held) to the window
    // with the keyboard focus.
    void pressKey(unsigned long keysym, const QList<unsigned long>& held = {});

    // An object the main window was given (its "studio", "bleManager", ...).
    QObject* windowObject(const char* name) const;
    // The item's "text" property; empty when it does not show.
    QString textOf(const QString& name, QQuickItem* under = nullptr) const;

    // A program of the project (or at a path) run to its end while the application goes on: its exit code and
    // output (-1 when it did not finish within `timeout`).
    struct Run {
        int exitCode = -1;
        QByteArray standardOutput;
        QByteArray standardError;
    };
    Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
            std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // A command of the simulated keyboard the session runs (QIVLET_KEYBOARD=simulator:<socket>).
    Run keyboard(const QStringList& arguments);

    // What the message boxes answered so far said, oldest first.
    const QStringList& messageBoxes() const { return m_messageBoxes; }
    int faults() const { return m_faults; }

    static void note(const QString& line);

private:
    void answerMessageBoxes();

    QString m_journey;
    QivletConfigApp& m_app;
    RoadScene& m_scene;
    RoadInput& m_input;
    QString m_step;
    int m_faults = 0;
    QStringList m_messageBoxes;
    QTimer m_boxes;
};
