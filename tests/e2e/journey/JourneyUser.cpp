/*
 * Plays the user of a journey: finds items in the scene, sends pointer and key input through the
 * display, and records what goes wrong. Lookups and input end in waitUntil or check, which report
 * through fail under the step last named; a failure is counted and returned as false, and the
 * journey decides whether to go on. Counts of releases and key presses taken before the input show
 * whether it reached the window. Message boxes are answered alongside by a timer.
 */
#include "JourneyUser.h"

#include "../road/RoadInput.h"
#include "../road/RoadScene.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

JourneyUser::JourneyUser(QString journey, QivletConfigApp& app, RoadScene& scene, RoadInput& input)
    : m_journey(std::move(journey)), m_app(app), m_scene(scene), m_input(input)
{
    // A message box runs an event loop of its own: it is answered from a timer, which
    // runs in that loop too.
    connect(&m_boxes, &QTimer::timeout, this, &JourneyUser::answerMessageBoxes);
    // Ten looks a second, for as long as this object lives.
    m_boxes.start(100);
    // A user looks before each step: what a click started shows before the next one.
    m_scene.setDrawsOnSettle(true);
    m_scene.settle();
}

void JourneyUser::step(const QString& what)
{
    m_step = what;
    note(QStringLiteral("%1: %2").arg(m_journey, what));
}

void JourneyUser::fail(const QString& what)
{
    // Counts and reports without stopping anything.
    ++m_faults;
    note(QStringLiteral("FAIL [%1: %2] %3").arg(m_journey, m_step, what));
}

// Hands its condition back, so calls can be chained with && and the first failure keeps the later
// ones from running.
bool JourneyUser::check(bool ok, const QString& what)
{
    if (!ok)
        fail(what);
    return ok;
}

bool JourneyUser::waitUntil(const std::function<bool()>& condition, const QString& what, std::chrono::milliseconds timeout)
{
    return check(RoadScene::waitFor(condition, timeout), what);
}

// Null means the wait ran out and the failure is already recorded, so callers just return.
QQuickItem* JourneyUser::item(const QString& name, QQuickItem* under)
{
    QQuickItem* found = nullptr;
    waitUntil([&] { return (found = m_scene.find(name, under)) != nullptr; }, name + QStringLiteral(" does not show"));
    return found;
}

// Looks once, without waiting or recording a failure, which suits asking whether something is
// absent.
bool JourneyUser::shows(const QString& name) const { return m_scene.find(name) != nullptr; }

bool JourneyUser::click(const QString& name, QQuickItem* under)
{
    QQuickItem* target = item(name, under);
    return target && click(target, name);
}

bool JourneyUser::click(QQuickItem* target, const QString& what)
{
    return check(m_scene.bringIntoView(target), what + QStringLiteral(" cannot be brought into view"))
           && clickWhereItShows(target, what);
}

bool JourneyUser::clickWhereItShows(QQuickItem* target, const QString& what)
{
    // Where it comes to rest, should its view still be scrolling or unfolding.
    QPoint at = m_scene.globalCenter(target);
    for (int frame = 0; frame < 30; ++frame) {
        m_scene.settle();
        const QPoint now = m_scene.globalCenter(target);
        if (now == at)
            break;
        at = now;
    }
    m_input.moveTo(at);
    // The result is left aside: the button is pressed even if the pointer was not seen to arrive,
    // and the release count decides.
    RoadScene::waitFor([&] { return m_scene.lastPointer() == at || QCursor::pos() == at; }, 2s);
    // Has to be read before the press, or the click's own release could already be in it.
    const int releases = m_scene.mouseReleases();
    m_input.pressLeft();
    m_input.releaseLeft();
    const bool arrived = waitUntil([&] { return m_scene.mouseReleases() > releases; },
                                   QStringLiteral("a click on %1 does not reach the window").arg(what));
    m_scene.settle();
    return arrived;
}

bool JourneyUser::typeInto(const QString& name, const QString& text)
{
    QQuickItem* field = item(name);
    if (!field || !click(field, name))
        return false;
    if (!waitUntil([&] { return field->hasActiveFocus(); }, name + QStringLiteral(" takes no keyboard focus")))
        return false;
    // Taken after the click and the focus, so that the strokes counted are those sent below.
    const int presses = m_scene.keyPresses();
    // Selects what the field holds, so the text replaces it instead of being added.
    pressKey(XK_a, {XK_Control_L});
    if (!check(m_input.type(text), QStringLiteral("the display's keyboard cannot type \"%1\"").arg(text)))
        return false;
    // Control and A, then each character: every stroke reaches the window.
    return waitUntil([&] { return m_scene.keyPresses() >= presses + 2 + text.size(); },
                     QStringLiteral("what is typed into %1 does not reach the window").arg(name));
}

bool JourneyUser::chooseFile(const QString& opener, const QString& path)
{
    const QString list = QStringLiteral("fileDialogListView");
    if (!click(opener) || !item(list))
        return false;
    // Control and L switches the panel to typing a path. The focused item is recognised by its
    // class name, which needs no private Qt header.
    QQuickWindow& window = m_scene.window();
    const auto typing = [&] { return window.activeFocusItem() && window.activeFocusItem()->inherits("QQuickTextInput"); };
    pressKey(XK_l, {XK_Control_L});
    if (!waitUntil(typing, QStringLiteral("the file panel's path field takes no keyboard focus")))
        return false;
    pressKey(XK_a, {XK_Control_L});
    if (!check(m_input.type(path), QStringLiteral("the display's keyboard cannot type \"%1\"").arg(path)))
        return false;
    pressKey(XK_Return);
    // The list disappearing is the sign that the path was accepted.
    return waitUntil([&] { return !shows(list); }, QStringLiteral("the file panel stays open on %1").arg(path));
}

bool JourneyUser::popupShows(const QString& name) const
{
    const QList<QObject*> popups = m_scene.openPopups();
    return std::any_of(popups.begin(), popups.end(), [&](QObject* popup) { return popup->objectName() == name; });
}

void JourneyUser::pressKey(unsigned long keysym, const QList<unsigned long>& held)
{
    m_input.tapKey(keysym, held);
    m_scene.settle();
}

// Null if the window has no such property or it holds no object; callers have to test it.
QObject* JourneyUser::windowObject(const char* name) const { return m_scene.window().property(name).value<QObject*>(); }

// A missing item and an empty text both give an empty string.
QString JourneyUser::textOf(const QString& name, QQuickItem* under) const
{
    QQuickItem* found = m_scene.find(name, under);
    return found ? found->property("text").toString() : QString();
}

// Runs a program to its end and collects its output. A name with a slash is used as a path,
// another is looked for beside this program. Not starting or not ending in time is recorded here;
// a bad exit code is left to the caller.
JourneyUser::Run JourneyUser::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                                  const QProcessEnvironment& environment, std::chrono::milliseconds timeout)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The project's programs are built beside this one.
    process.start(program.contains(QLatin1Char('/')) ? program : QCoreApplication::applicationDirPath() + QLatin1Char('/') + program,
                  arguments);
    Run result;
    if (!process.waitForStarted()) {
        fail(QStringLiteral("%1 does not start: %2").arg(program, process.errorString()));
        return result;
    }
    process.write(input);
    // Closing the channel gives the program its end of input; one that reads to the end would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    // QProcess learns of the end through Qt's events, so this depends on them being handled during
    // the wait.
    if (!RoadScene::waitFor([&] { return process.state() == QProcess::NotRunning; }, timeout)) {
        fail(QStringLiteral("%1 %2 does not end").arg(program, arguments.join(QLatin1Char(' '))));
        process.kill();
        // Waits for the killed program to be gone before the QProcess is destroyed.
        process.waitForFinished();
        return result;
    }
    // A crash gives -1, which no normal exit on Linux yields, so a comparison with 0 fails for it
    // too.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

JourneyUser::Run JourneyUser::keyboard(const QStringList& arguments)
{
    // Takes all that follows the first colon, so a path with colons stays whole: "a:/run/b:c"
    // gives "/run/b:c".
    const QString socket = qEnvironmentVariable("QIVLET_KEYBOARD").section(QLatin1Char(':'), 1);
    return run(QStringLiteral("qivlet-keyboard-sim"), QStringList{QStringLiteral("--socket"), socket} + arguments);
}

void JourneyUser::answerMessageBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        const QString informative = box->informativeText().simplified();
        const QString text = box->text().simplified() + (informative.isEmpty() ? QString() : u' ' + informative);
        // Kept after the box has closed, so a journey can check later what was told.
        m_messageBoxes << text;
        note(QStringLiteral("  message box: ") + text);
        // The box as the user saw it, where the road's test asked for it.
        if (const QString shot = qEnvironmentVariable("QIVLET_JOURNEY_BOX_SHOT"); !shot.isEmpty() && !QFile::exists(shot))
            box->grab().save(shot);
        // Takes the way out the box names for Escape; without one, rejecting closes it, and the
        // loop it runs ends.
        if (QAbstractButton* escape = box->escapeButton())
            escape->click();
        else
            box->reject();
    }
}

void JourneyUser::note(const QString& line)
{
    // Starts with the first line, which therefore reads 0.0 s; the times are relative to it.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    std::fprintf(stdout, "journey: %6.1f s  %s\n", double(clock.elapsed()) / 1000, line.toUtf8().constData());
    // Output to a pipe is buffered, so without the flush a reader would get the line late, or not
    // at all if the program is killed.
    std::fflush(stdout);
}
