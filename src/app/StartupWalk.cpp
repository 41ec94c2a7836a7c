/*
 * Drives the main window through its onboarding and tabs, and writes to standard error how long
 * each took to show. Each step changes the view through its QML model, then hands
 * afterFrameShowing() a condition and the next step, so the walk is a chain of callbacks with one
 * step under way at a time. visitNextTab() is the loop of that chain: it takes tabs from m_tabs
 * until none is left, and fills the list once more for the way back. There, afterRelease() stands
 * between the steps.
 */
#include "app/StartupWalk.h"

#include "app/ClosedViewMemory.h"
#include "foundation/Scheduler.h"

#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <atomic>
#include <memory>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// How long the walk stays on the onboarding's last step before it goes on: a user
// reaches it through the three before it, and types into it.
constexpr std::chrono::milliseconds kReading = 3s;
}  // namespace

// The window is the parent, so the walk is deleted with it.
StartupWalk::StartupWalk(QQuickWindow& window, Round round) : QObject(&window), m_window(&window), m_round(round) {}

void StartupWalk::begin()
{
    // find() returns hidden items too, so being found is not enough: the overlay counts only while
    // visible.
    QQuickItem* overlay = find(QStringLiteral("onboardingOverlay"));
    if (overlay && overlay->isVisible()) {
        finishOnboarding();
        return;
    }
    // A returning start: the studio is built after the first frame.
    afterFrameShowing([this] { return studioShows(); },
                      [this] {
                          announce("qivlet: studio shown\n");
                          visitNextTab();
                      });
}

bool StartupWalk::studioShows() const
{
    QQuickItem* workspace = find(QStringLiteral("workspace"));
    QQuickItem* canvas = find(QStringLiteral("studioCanvasPane"));
    return workspace && workspace->isVisible() && canvas && canvas->isVisible();
}

void StartupWalk::finishOnboarding()
{
    QObject* frame = modelOf(QStringLiteral("unifiedOnboardingView"));
    if (!frame) {
        announce("qivlet: no onboarding to finish\n");
        return;
    }
    // The last step, drawn and read for a moment as a user would, then its primary button's action.
    QMetaObject::invokeMethod(frame, "moveToStep", Q_ARG(int, 3));
    // Steps count from zero, so 3 is the fourth. The frame is held weakly because its view may be
    // gone by the time the callbacks run.
    afterFrameShowing([frame = QPointer<QObject>(frame)] { return frame && frame->property("step").toInt() == 3; },
                      [this, frame = QPointer<QObject>(frame)] {
                          Scheduler::standard().singleShot(kReading, [this, frame] {
                              if (frame)
                                  click(frame);
                          });
                      });
}

void StartupWalk::click(QObject* frame)
{
    // Started before the call, so that the work goForward does at once is part of the time
    // announced.
    m_clicked.start();
    QMetaObject::invokeMethod(frame, "goForward");
    afterFrameShowing([this] { return studioShows(); },
        [this] {
            announce("qivlet: studio shown after " + QByteArray::number(double(m_clicked.nsecsElapsed()) / 1e6, 'f', 1)
                     + " ms\n");
            visitNextTab();
        });
}

void StartupWalk::visitNextTab()
{
    QObject* root = modelOf(QStringLiteral("workspace"));
    if (!root) {
        announce("qivlet: no workspace\n");
        return;
    }
    const auto listTabs = [this, root] {
        for (const QVariant& row : root->property("tabs").toList())
            m_tabs << row.toMap().value(QStringLiteral("tab")).toString();
    };
    // An empty m_tabs cannot tell "not listed yet" from "all visited", hence the flag.
    if (!m_tabsListed) {
        m_tabsListed = true;
        listTabs();
    }
    // With tabs a and b and Round::andBack, the walk shows a and b, comes here and lists them
    // again, shows a and b once more, then comes here a second time and ends.
    if (m_tabs.isEmpty()) {
        if (m_walkingBack) {
            announce("qivlet: every tab shown again\n");
            return;
        }
        announce("qivlet: every tab shown\n");
        if (m_round == Round::andBack) {
            m_walkingBack = true;
            listTabs();
            afterRelease([this] { visitNextTab(); });
        }
        return;
    }
    const QString tab = m_tabs.takeFirst();
    m_selected.start();
    QMetaObject::invokeMethod(root, "selectTab", Q_ARG(QString, tab));
    afterFrameShowing(
        [this, root = QPointer<QObject>(root), tab] {
            // The selection alone is not enough: the loader's item is null until its pane exists,
            // and a frame drawn before that would not show the tab.
            QQuickItem* loader = find(QStringLiteral("detailLoader"));
            const auto* pane = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
            return root && root->property("selectedTab").toString() == tab && pane && pane->isVisible();
        },
        [this, tab] {
            announce("qivlet: tab " + tab.toUtf8() + (m_walkingBack ? " shown again after " : " shown after ")
                     + QByteArray::number(double(m_selected.nsecsElapsed()) / 1e6, 'f', 1) + " ms\n");
            if (m_walkingBack)
                afterRelease([this] { visitNextTab(); });
            else
                visitNextTab();
        });
}

void StartupWalk::afterRelease(std::function<void()> then)
{
    QQmlEngine* engine = qmlEngine(m_window);
    auto* memory = engine ? engine->singletonInstance<ClosedViewMemory*>(
                                qmlTypeId("QivletConfig", 1, 0, "ClosedViewMemory"))
                          : nullptr;
    // With nothing to wait for, `then` is still queued rather than called, so it runs after the
    // caller has returned, not within it.
    if (!memory || !memory->releasePending()) {
        QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
        return;
    }
    // Shared, because the handle exists only once connect() has returned, yet the callback needs
    // it to disconnect itself and so run for one release only.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(memory, &ClosedViewMemory::released, this, [connection, then] {
        QObject::disconnect(*connection);
        then();
    });
}

void StartupWalk::afterFrameShowing(std::function<bool()> shown, std::function<void()> then)
{
    // The condition is read while the GUI thread waits on the frame's synchronisation;
    // the frame that follows is the first to show it.
    auto showing = std::make_shared<std::atomic_bool>(false);
    // Both handlers are connected directly, so they run on the thread that emits the signals,
    // which is the render thread under Qt's threaded render loop. Hence the atomic flag, which
    // also stays set once the condition has held.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    *connections << connect(
        m_window, &QQuickWindow::beforeSynchronizing, this, [showing, shown] { showing->store(showing->load() || shown()); },
        Qt::DirectConnection);
    *connections << connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this, showing, connections, then] {
            if (!showing->load()) {
                // Asks for another frame, since an idle window draws none and the condition is
                // read only when one is drawn. Queued, because update() belongs to the GUI thread.
                QMetaObject::invokeMethod(m_window, "update", Qt::QueuedConnection);
                return;
            }
            for (const auto& c : *connections)
                disconnect(c);
            // Brings `then` back to the GUI thread, where it may touch items and models.
            QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // Forces the first frame, without which a window with nothing to redraw would not begin the
    // wait.
    m_window->update();
}

QQuickItem* StartupWalk::find(const QString& objectName) const
{
    // Through the tree of items as drawn, hidden ones too.
    const std::function<QQuickItem*(QQuickItem*)> in = [&](QQuickItem* item) -> QQuickItem* {
        // Depth first, the item before its children: of several items with one name, the first in
        // child order is found.
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = in(child))
                return found;
        return nullptr;
    };
    return m_window ? in(m_window->contentItem()) : nullptr;
}

QObject* StartupWalk::modelOf(const QString& objectName) const
{
    QQuickItem* view = find(objectName);
    return view ? view->property("model").value<QObject*>() : nullptr;
}

void StartupWalk::announce(const QByteArray& line)
{
    // Written straight to the descriptor, so no buffer or log setting delays or drops the line.
    // The result is taken only to satisfy the compiler.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
}
