#include "RoadWalker.h"

#include "RoadInput.h"
#include "RoadScene.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QQuickItem>
#include <QRegularExpression>

#include <cstdio>

namespace {

using namespace std::chrono_literals;

// Bounds that keep one place from taking the whole road: a list that grows with
// each click (a macro's steps) would otherwise never end.
constexpr int kControlsPerPlace = 150;
constexpr int kControlsPerPopup = 40;
// Popups inside popups are checked to this depth.
constexpr int kPopupDepth = 2;
// A click on a control that moves on before each press arrives is tried this often.
constexpr int kAimsPerClick = 3;
// How long a place's content may take to be ready (a keyboard handed over under load).
constexpr auto kContentReady = 30s;

bool isOpen(const QPointer<QObject>& popup) { return popup && popup->property("visible").toBool(); }

// The control that closes a popup which takes no Escape, when it names one.
QQuickItem* closeControlOf(QObject* popup)
{
    return popup ? popup->property("closeControl").value<QQuickItem*>() : nullptr;
}

bool matches(const QString& value, const QString& pattern)
{
    if (value.isEmpty())
        return false;
    return pattern.endsWith(QLatin1Char('*')) ? value.startsWith(pattern.chopped(1)) : value == pattern;
}

}  // namespace

RoadWalker::RoadWalker(RoadScene& scene, RoadInput& input, QStringList neverClicked)
    : m_scene(scene), m_input(input), m_neverClicked(std::move(neverClicked)), m_texts(scene)
{
    // A message box runs an event loop of its own: it is answered from a timer,
    // which runs in that loop too.
    connect(&m_messageBoxes, &QTimer::timeout, this, &RoadWalker::answerMessageBoxes);
    m_messageBoxes.start(100);
}

int RoadWalker::walk(const QList<RoadPlace>& places)
{
    for (const RoadPlace& place : places) {
        m_place = place.name;
        m_texts.enter(place.name);
        m_tried = 0;
        note(QStringLiteral("place ") + place.name);
        if (!go(place)) {
            fail(QStringLiteral("the place cannot be reached"));
            continue;
        }
        if (place.steps)
            place.steps(*this);
        shoot(place.name);
        readTexts(nullptr, QStringLiteral("the window"));
        sweep(place);
        closeAll();
        m_texts.leave();
        note(QStringLiteral("  %1 controls tried").arg(m_tried));
    }
    m_place = QStringLiteral("the walk's end");
    for (const QString& fault : m_texts.unreached())
        fail(fault);
    return m_faults;
}

bool RoadWalker::go(const RoadPlace& place)
{
    closeAll();
    const auto follow = [&] {
        if (place.routeInsideSheet) {
            if (!place.route.isEmpty() && !clickRoute(place.route))
                return false;
            // What the last click unfolds has unfolded once the place's content rests.
            QQuickItem* content = nullptr;
            if (!place.scope.isEmpty())
                RoadScene::waitFor([&] { return (content = m_scene.find(place.scope)) != nullptr; }, 5s);
            if (content)
                m_scene.comesToRest(content);
            else
                m_scene.settle();
            return true;
        }
        for (const QString& name : place.route)
            if (!clickNamed(name))
                return false;
        return true;
    };
    // An alert that an earlier place's work opens late (the linkage the chat started)
    // can take one of the route's clicks: the route is taken once more, that alert
    // answered. Faults of the first try count only when no alert came.
    const int answered = m_answered;
    QStringList faults;
    m_heldFaults = &faults;
    const bool reached = follow();
    m_heldFaults = nullptr;
    if (reached)
        return true;
    if (m_answered == answered) {
        for (const QString& fault : std::as_const(faults))
            fail(fault);
        return false;
    }
    note(QStringLiteral("  the route once more: an alert that opened by itself took a click"));
    closeAll();
    return follow();
}

bool RoadWalker::clickNamed(const QString& name)
{
    if (!m_scene.openPopups().isEmpty())
        closeAll();
    QQuickItem* item = nullptr;
    if (!RoadScene::waitFor([&] { return (item = m_scene.find(name)) != nullptr; }, 10s)) {
        QStringList open;
        for (QObject* popup : m_scene.openPopups())
            open.append(RoadScene::nameOf(popup));
        fail(QStringLiteral("no shown item named %1 (open: %2)").arg(name, open.join(QStringLiteral(", "))));
        return false;
    }
    if (!clickAt(item)) {
        fail(QStringLiteral("a click on %1 did not reach the window").arg(name));
        return false;
    }
    return true;
}

bool RoadWalker::clickRoute(const QStringList& names)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i == 0) {
            if (!clickNamed(names[i]))
                return false;
            continue;
        }
        QQuickItem* item = nullptr;
        if (!RoadScene::waitFor([&] { return (item = m_scene.find(names[i])) != nullptr; })) {
            fail(QStringLiteral("no shown item named %1 after %2").arg(names[i], names[i - 1]));
            return false;
        }
        if (!clickAt(item)) {
            fail(QStringLiteral("a click on %1 did not reach the window").arg(names[i]));
            return false;
        }
    }
    return true;
}

void RoadWalker::tryRoute(const QStringList& route)
{
    if (route.isEmpty() || !clickRoute(route.first(route.size() - 1)))
        return;
    QQuickItem* item = nullptr;
    if (!RoadScene::waitFor([&] { return (item = m_scene.find(route.last())) != nullptr; })) {
        fail(QStringLiteral("no shown item named %1").arg(route.last()));
        return;
    }
    m_reopenRoute = route;
    tryControl(item);
    m_reopenRoute.clear();
    closeAll();
}

void RoadWalker::sweep(const RoadPlace& place)
{
    if (place.scope.isEmpty())
        return;
    // The scope's item; of a loader, the item it shows: a control that loads another
    // one there (another pane of the same loader) has led elsewhere.
    const auto scopeNow = [&]() -> QQuickItem* {
        QQuickItem* item = m_scene.find(place.scope);
        if (item && item->inherits("QQuickLoader"))
            item = item->property("item").value<QQuickItem*>();
        return item;
    };
    QPointer<QQuickItem> scope = scopeNow();
    QSet<QString> visited;
    for (int tried = 0; tried < kControlsPerPlace; ++tried) {
        if (place.notReady) {
            const QString why = place.notReady(*this);
            if (!why.isEmpty()) {
                if (!RoadScene::waitFor([&] { return place.notReady(*this).isEmpty(); }, kContentReady)) {
                    fail(QStringLiteral("its content is not ready after %1 s: %2")
                             .arg(std::chrono::seconds(kContentReady).count())
                             .arg(place.notReady(*this)));
                    return;
                }
                note(QStringLiteral("  waited for the content to be ready: ") + why);
            }
        }
        if (!scope || scope != scopeNow()) {
            // A control led elsewhere: back to the place for the rest.
            if (!go(place) || !(scope = scopeNow())) {
                fail(QStringLiteral("the place cannot be reached again"));
                return;
            }
        }
        QQuickItem* next = nullptr;
        for (QQuickItem* control : controlsUnder(scope, place.skip)) {
            const QString key = keyOf(control, scope);
            if (!visited.contains(key)) {
                visited.insert(key);
                next = control;
                break;
            }
        }
        if (!next)
            return;
        tryControl(next);
        closeAll();
    }
    note(QStringLiteral("  stopped after %1 controls").arg(kControlsPerPlace));
}

void RoadWalker::tryControl(QQuickItem* item, int depth)
{
    const QPointer<QQuickItem> control(item);
    const QString name = describe(item);
    // A control a user sees listed but cannot reach is a fault, not one to pass over;
    // one shown when the place was looked over that has gone since was taken away by
    // what an earlier control started (a keyboard connected meanwhile).
    if (!reach(item)) {
        if (!control || !control->isVisible()) {
            note(QStringLiteral("  %1 went away before its try").arg(name));
            return;
        }
        fail(QStringLiteral("%1 (in %2) cannot be brought into view: %3")
                 .arg(name, placeOf(control), m_scene.whyUnreachable(control)));
        return;
    }
    ++m_tried;
    if (m_verbose)
        note(QStringLiteral("%1try %2").arg(QString(2 * depth + 2, QLatin1Char(' ')), name));
    const QList<QObject*> before = m_scene.openPopups();
    const auto opened = [&] {
        QList<QObject*> now = m_scene.openPopups();
        for (QObject* popup : before)
            now.removeAll(popup);
        return now;
    };

    // The pointer rests on it first: what opens on hover alone closes when it leaves.
    moveTo(m_scene.globalCenter(item));
    m_scene.settle();
    QList<QObject*> hovered;
    bool answered = false;
    for (QObject* popup : opened()) {
        // A modal popup does not open on hover: an alert that opened by itself just then.
        if (popup->property("modal").toBool()) {
            closeOpened(popup);
            answered = true;
        } else {
            hovered.append(popup);
        }
    }
    if (!hovered.isEmpty()) {
        for (QObject* popup : hovered) {
            const QPointer<QObject> shown(popup);
            RoadScene::waitFor([&] { return !shown || shown->property("opened").toBool(); }, 2s);
            if (shown)
                readTexts(RoadScene::popupItem(shown),
                          QStringLiteral("the popup %1 (shown on hovering %2)").arg(RoadScene::nameOf(shown), name));
        }
        moveTo(m_scene.restPoint());
        for (QObject* popup : hovered) {
            const QPointer<QObject> watched(popup);
            if (!RoadScene::waitFor([&] { return !isOpen(watched); })) {
                fail(QStringLiteral("%1 shown on hovering %2 stays open after the pointer left")
                         .arg(RoadScene::nameOf(popup), name));
                QMetaObject::invokeMethod(popup, "close");
            }
        }
        return;
    }
    if (!control)
        return;
    // What the answered alert reported may have taken the control away (a button of a
    // step that ended): nothing is left to try.
    if (answered && !m_scene.bringIntoView(control))
        return;
    if (!clickAt(control)) {
        // Gone since its try began. One that goes while the pointer rests on it is a
        // trap; one that the work of an earlier control took away (the agent it acts
        // on uninstalled meanwhile) leaves nothing to try.
        if (!control || !control->isVisible()) {
            moveTo(m_scene.restPoint());
            m_scene.settle();
            if (control && m_scene.isReachable(control))
                fail(QStringLiteral("%1 goes away while the pointer rests on it").arg(name));
            else
                note(QStringLiteral("  %1 went away before its click").arg(name));
            return;
        }
        // An alert that opened by itself meanwhile (the end of an earlier control's
        // work) lies over the control: answered, the click is tried once more. So it
        // is when another window took it (the island, unfolded for a moment over the
        // window's top).
        bool alert = false;
        for (QObject* popup : opened())
            if (popup->property("modal").toBool()) {
                closeOpened(popup);
                alert = true;
            }
        if (!alert) {
            note(QStringLiteral("  a click on %1 did not reach the window: once more").arg(name));
            moveTo(m_scene.restPoint());
            m_scene.settle();
        }
        if (!control || !clickAt(control)) {
            const QString why = m_scene.whyUnreachable(control);
            fail(QStringLiteral("a click on %1 did not reach the window (open: %2%3)")
                     .arg(name, openNames(), why.isEmpty() ? QString() : QStringLiteral("; ") + why));
            return;
        }
    }
    QList<QPointer<QObject>> popups;
    for (QObject* popup : opened())
        popups.append(popup);
    // What the click showed in the window (a page of a sheet, a group unfolded); the
    // popups it opened are read as they are checked.
    if (popups.isEmpty())
        readTexts(nullptr, QStringLiteral("the window after a click on ") + name);
    for (const QPointer<QObject>& popup : popups)
        if (isOpen(popup))
            checkPopup(popup, control, depth);
}

void RoadWalker::checkPopup(QObject* p, QQuickItem* opener, int depth)
{
    const QPointer<QObject> popup(p);
    const QPointer<QQuickItem> control(opener);
    const QString name = QStringLiteral("%1 (opened by %2)").arg(RoadScene::nameOf(p), describe(opener));
    // Its texts are read once it has come in.
    RoadScene::waitFor([&] { return !popup || popup->property("opened").toBool(); }, 2s);
    if (popup)
        readTexts(RoadScene::popupItem(popup), QStringLiteral("the popup ") + name);

    // Escape closes it, wherever the focus is in the window; a sheet that takes no
    // Escape closes by the control it names.
    const QPointer<QQuickItem> closer = closeControlOf(p);
    // Whether another popup took the key: one that opened by itself over it, whose focus
    // the key found when it arrived (that popup may have closed by it since).
    bool covered = false;
    const auto closes = [&] {
        covered = false;
        if (closer) {
            if (!clickAt(closer))
                return false;
        } else {
            m_scene.activate();
            const int keys = m_scene.keyPresses();
            m_input.tapEscape();
            return RoadScene::waitFor([&] {
                       covered = covered || (m_scene.keyPresses() > keys && m_scene.lastKeyWentPast(popup));
                       return covered || !isOpen(popup);
                   })
                   && !isOpen(popup);
        }
        return RoadScene::waitFor([&] { return !isOpen(popup); });
    };
    bool closed = closes();
    // An alert that opened by itself over it took the key: closed by it, or still open.
    if (!closed && (closeAbove(popup) || covered))
        closed = closes();
    if (!closed) {
        fail(name + (closer ? QStringLiteral(" stays open on a click on ") + describe(closer) : QStringLiteral(" stays open on Escape")));
        QMetaObject::invokeMethod(popup, "close");
        RoadScene::waitFor([&] { return !isOpen(popup); });
    }
    m_scene.settle();
    // An alert is an answer to what the control did: it need not open again.
    if (!popup || (popup->property("closePolicy").toInt() == 0 && !closer) || depth >= kPopupDepth)
        return;
    // Its control opens it again, and a control of its own closes it.
    if (!reopen(popup, control, name))
        return;
    closeByOwnControls(popup, control, depth);
}

void RoadWalker::closeByOwnControls(QObject* p, QQuickItem* opener, int depth)
{
    const QPointer<QObject> popup(p);
    const QPointer<QQuickItem> control(opener);
    const QString name = QStringLiteral("%1 (opened by %2)").arg(RoadScene::nameOf(p), describe(opener));
    // A menu shows that it closes with one entry; a sheet has every control tried.
    const bool isSheet = p->property("modal").toBool();
    bool closedByOwnControl = false;
    QSet<QString> visited;
    for (int tried = 0; tried < kControlsPerPopup && isOpen(popup); ++tried) {
        QQuickItem* item = RoadScene::popupItem(popup);
        QQuickItem* next = nullptr;
        for (QQuickItem* candidate : item ? controlsUnder(item, {}) : QList<QQuickItem*>()) {
            const QString key = keyOf(candidate, item);
            if (!visited.contains(key)) {
                visited.insert(key);
                next = candidate;
                break;
            }
        }
        if (!next)
            break;
        tryControl(next, depth + 1);
        if (isOpen(popup))
            continue;
        closedByOwnControl = true;
        if (!isSheet || !reopen(popup, control, name))
            break;
    }
    if (!isOpen(popup))
        return;
    if (!closedByOwnControl)
        fail(name + QStringLiteral(" has no control of its own that closes it"));
    QMetaObject::invokeMethod(popup, "close");
    RoadScene::waitFor([&] { return !isOpen(popup); });
    m_scene.settle();
}

bool RoadWalker::reopen(QObject* p, QQuickItem* opener, const QString& name)
{
    const QPointer<QObject> popup(p);
    // A menu's entry is reached again through its menu.
    const bool byRoute = !m_reopenRoute.isEmpty() && opener && opener->objectName() == m_reopenRoute.last()
                         && !m_scene.isReachable(opener);
    if (!byRoute && (!opener || !m_scene.isReachable(opener))) {
        fail(name + QStringLiteral(": its control is gone once it closed"));
        return false;
    }
    const QList<QObject*> before = m_scene.openPopups();
    const auto opens = [&] {
        return (byRoute ? clickRoute(m_reopenRoute) : clickAt(opener)) && RoadScene::waitFor([&] { return isOpen(popup); });
    };
    bool opened = opens();
    if (!opened) {
        // An alert that opened by itself on the way took the click: answered, once more.
        bool answered = false;
        for (QObject* each : m_scene.openPopups())
            if (each != popup && !before.contains(each)) {
                closeOpened(each);
                answered = true;
            }
        if (answered && (byRoute || m_scene.isReachable(opener)))
            opened = opens();
    }
    if (!opened) {
        fail(name + QStringLiteral(" does not open again from its control once it closed (open: %1)").arg(openNames()));
        return false;
    }
    m_scene.settle();
    return true;
}

QString RoadWalker::openNames() const
{
    QStringList names;
    for (QObject* popup : m_scene.openPopups())
        names.append(RoadScene::nameOf(popup));
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

bool RoadWalker::closeAbove(QObject* popup)
{
    QList<QPointer<QObject>> open;
    for (QObject* each : m_scene.openPopups())
        open.append(each);
    const qsizetype at = open.indexOf(popup);
    if (at < 0 || at == open.size() - 1)
        return false;
    for (qsizetype i = open.size() - 1; i > at; --i)
        closeOpened(open[i]);
    return true;
}

void RoadWalker::closeOpened(QObject* popup)
{
    const QPointer<QObject> open(popup);
    // One that closed with another (two alerts of one message) takes no Escape, which
    // would close what lies below it.
    if (!isOpen(open))
        return;
    const QString name = RoadScene::nameOf(popup);
    note(QStringLiteral("  closing %1, which opened by itself").arg(name));
    ++m_answered;
    const QPointer<QQuickItem> closer = closeControlOf(popup);
    if (closer) {
        clickAt(closer);
    } else {
        m_scene.activate();
        m_input.tapEscape();
    }
    if (!RoadScene::waitFor([&] { return !isOpen(open); })) {
        fail(name + (closer ? QStringLiteral(" stays open on a click on ") + describe(closer) : QStringLiteral(" stays open on Escape")));
        QMetaObject::invokeMethod(popup, "close");
        RoadScene::waitFor([&] { return !isOpen(open); });
    }
}

void RoadWalker::closeAll()
{
    // What opened by itself (an alert at the end of a background step) must close too.
    QList<QPointer<QObject>> open;
    for (QObject* each : m_scene.openPopups())
        open.append(each);
    for (qsizetype i = open.size() - 1; i >= 0; --i)
        closeOpened(open[i]);
    m_scene.settle();
}

bool RoadWalker::reach(QQuickItem* item)
{
    // An item still moving in (a row sliding into its list, a group unfolding) becomes
    // reachable once it is in place.
    const QPointer<QQuickItem> watched(item);
    return m_scene.bringIntoView(item) || RoadScene::waitFor([&] { return watched && m_scene.bringIntoView(watched); }, 2s);
}

bool RoadWalker::clickAt(QQuickItem* item)
{
    const QPointer<QQuickItem> target(item);
    // A control that moves on between the aim and the press's arrival (a group still
    // unfolding, a view scrolling: slow on a loaded machine) would be clicked beside:
    // that press is held back from the window, and the control aimed at again once it
    // has come to rest. The last try's press goes through wherever it lands.
    for (int aim = 1;; ++aim) {
        if (!target || !reach(target))
            return false;
        moveTo(m_scene.globalCenter(target));
        const int releases = m_scene.mouseReleases();
        const int missed = m_scene.missedPresses();
        m_scene.aimAt(aim < kAimsPerClick ? target.data() : nullptr);
        m_input.pressLeft();
        m_input.releaseLeft();
        const bool arrived = RoadScene::waitFor([&] { return m_scene.mouseReleases() > releases; });
        m_scene.aimAt(nullptr);
        if (!arrived || m_scene.missedPresses() == missed) {
            m_scene.settle();
            // What the click showed may be what a text of the place quotes.
            if (arrived && m_texts.waiting())
                m_texts.lookAround();
            return arrived;
        }
        note(QStringLiteral("  %1 moved on before the press arrived: once more, at rest").arg(describe(target)));
        m_scene.comesToRest(target);
    }
}

void RoadWalker::moveTo(QPoint global)
{
    if (QCursor::pos() == global)
        return;
    m_input.moveTo(global);
    RoadScene::waitFor([&] { return m_scene.lastPointer() == global || QCursor::pos() == global; }, 2s);
}

void RoadWalker::answerMessageBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        note(QStringLiteral("  message box: ") + box->text().simplified());
        if (QAbstractButton* escape = box->escapeButton())
            escape->click();
        else
            box->reject();
    }
}

QList<QQuickItem*> RoadWalker::controlsUnder(QQuickItem* scope, const QStringList& skip) const
{
    QList<QQuickItem*> controls;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (!item->isVisible() || skipped(item, skip))
            return;
        // One scrolled out of view is brought in when its turn comes; one that cannot be
        // is a fault then.
        if (item != scope && item->isEnabled() && isControl(item))
            controls.append(item);
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(scope);
    return controls;
}

bool RoadWalker::skipped(QQuickItem* item, const QStringList& skip) const
{
    const QString text = item->property("text").toString();
    for (const QString& pattern : skip)
        if (matches(item->objectName(), pattern))
            return true;
    for (const QString& pattern : m_neverClicked)
        if (matches(item->objectName(), pattern) || matches(text, pattern))
            return true;
    return false;
}

bool RoadWalker::isControl(QQuickItem* item)
{
    for (const char* type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickSlider", "QQuickSpinBox", "QQuickTextField"})
        if (item->inherits(type))
            return true;
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled() && (item->property("acceptedButtons").toInt() & Qt::LeftButton);
    for (QObject* child : item->children())
        if ((child->inherits("QQuickTapHandler") || child->inherits("QQuickHoverHandler")) && child->property("enabled").toBool())
            return true;
    return false;
}

QString RoadWalker::keyOf(QQuickItem* control, QQuickItem* scope)
{
    // What the control is, not where: the same button of each row of a list is tried once.
    QStringList names;
    for (QQuickItem* at = control->parentItem(); at && at != scope; at = at->parentItem())
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    return names.join(QLatin1Char('/')) + QLatin1Char('/') + RoadScene::nameOf(control) + QLatin1Char(':')
           + control->property("text").toString();
}

QString RoadWalker::placeOf(QQuickItem* control)
{
    QStringList names;
    for (QQuickItem* at = control ? control->parentItem() : nullptr; at; at = at->parentItem())
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    return names.isEmpty() ? QStringLiteral("the window") : names.join(QLatin1Char('/'));
}

QString RoadWalker::describe(QQuickItem* control) const
{
    if (!control)
        return QStringLiteral("(gone)");
    const QString text = control->property("text").toString();
    return text.isEmpty() ? RoadScene::nameOf(control)
                          : QStringLiteral("%1 \"%2\"").arg(RoadScene::nameOf(control), text);
}

void RoadWalker::readTexts(QQuickItem* view, const QString& viewName)
{
    for (const QString& fault : m_texts.check(view, viewName))
        fail(fault);
}

void RoadWalker::shoot(const QString& placeName)
{
    const QString folder = qEnvironmentVariable("QIVLET_ROAD_SHOTS");
    if (folder.isEmpty())
        return;
    m_scene.settle();
    QString file = placeName;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    m_scene.window().grabWindow().save(QStringLiteral("%1/%2-%3.png").arg(folder).arg(++m_shots, 2, 10, QLatin1Char('0')).arg(file));
}

void RoadWalker::fail(const QString& what)
{
    if (m_heldFaults) {
        m_heldFaults->append(what);
        return;
    }
    ++m_faults;
    note(QStringLiteral("FAIL [%1] %2").arg(m_place, what));
}

void RoadWalker::note(const QString& line)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    std::fprintf(stdout, "road: %6.1f s  %s\n", double(clock.elapsed()) / 1000, line.toUtf8().constData());
    std::fflush(stdout);
}
