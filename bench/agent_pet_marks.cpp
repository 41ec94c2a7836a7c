// The assistant's chat pane drawn offscreen (the software renderer, on the GUI
// thread) while the shared animation clock runs: the GUI thread's processor time
// for one second of the clock (30 frames of 34 ms, each laid out and drawn), with
// the greeting alone and then with 200 replies more, scrolled to the newest. Only
// the rows near the visible area exist, and with them their pet marks, so the
// second costs about the same: the figure is the ratio of the two.
#include "BenchFrameLog.h"
#include "BenchReport.h"
#include "BenchScratchHome.h"

#include "RecordingAgentLinkControl.h"
#include "app/agent/QivletAgentAssistantPaneModel.h"
#include "foundation/ManualScheduler.h"
#include "ui/AnimatedLightsItem.h"
#include "ui/AnimationClock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)
Q_IMPORT_QML_PLUGIN(NimboBarPlugin)

namespace {

const char* const kName = "agent_pet_marks";
constexpr int kReplies = 200;
constexpr int kSeconds = 10;

struct Second {
    double cpuSeconds = 0;
    int marks = 0;
};

// The best of kSeconds seconds of the clock: each frame moves the manual clock one
// period and runs the events it brings (bindings, polish, the frame's drawing).
Second secondOfTheClock(ManualScheduler& scheduler, QQuickWindow& window)
{
    int swapped = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++swapped; }, Qt::DirectConnection);
    Second best{1e9, AnimationClock::shared().userCount()};
    for (int s = 0; s < kSeconds; ++s) {
        const double before = BenchFrameLog::threadCpuSeconds();
        for (int frame = 0; frame < 30; ++frame) {
            scheduler.advance(AnimatedLightsItem::framePeriod);
            // Until the frame it asked for is drawn (asleep meanwhile, which costs nothing).
            const int drawn = swapped;
            BenchFrameLog::runUntil([&] { return swapped > drawn; }, 50);
        }
        best.cpuSeconds = std::min(best.cpuSeconds, BenchFrameLog::threadCpuSeconds() - before);
    }
    QObject::disconnect(counting);
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    // The settings of a scratch home: the defaults.
    const BenchScratchHome home("qivlet-agent-marks");
    if (!home.made())
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int status = 0;
    {
        QGuiApplication application(argc, argv);
        ManualScheduler scheduler;
        Scheduler::setStandard(&scheduler);
        RecordingAgentLinkControl control;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/QivletConfig/agent/QivletAgentAssistantPane.qml")));
        std::unique_ptr<QQuickItem> pane(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("agentLink"), QVariant::fromValue<QObject*>(&control)},
             {QStringLiteral("scrollDuration"), 0},
             {QStringLiteral("entryDuration"), 0}})));
        if (!pane) {
            std::fprintf(stderr, "%s: the pane could not be made: %s\n", kName, qPrintable(component.errorString()));
            return 1;
        }
        QQuickWindow window;
        pane->setParentItem(window.contentItem());
        pane->setSize(QSizeF(904, 600));
        window.resize(904, 600);
        window.show();
        QCoreApplication::processEvents();

        const Second greeting = secondOfTheClock(scheduler, window);
        auto* model = pane->property("model").value<QivletAgentAssistantPaneModel*>();
        for (int i = 0; i < kReplies; ++i)
            model->sendNatural(QStringLiteral("你能做什么"));
        scheduler.advance(QivletAgentAssistantPaneModel::replyDelay);
        BenchFrameLog::runFor(200);  // the rows settle, scrolled to the end
        const Second replies = secondOfTheClock(scheduler, window);
        const double ratio = replies.cpuSeconds / std::max(greeting.cpuSeconds, 1e-6);
        if (model->rowCount() != 1 + 2 * kReplies) {
            std::fprintf(stderr, "%s: %d rows, not %d\n", kName, model->rowCount(), 1 + 2 * kReplies);
            status = 1;
        }

        std::printf("%s: a second of the clock, greeting alone %.2f ms (%d clocked items), "
                    "%d replies %.2f ms (%d clocked items): %.2fx\n",
                    kName, greeting.cpuSeconds * 1000, greeting.marks, kReplies, replies.cpuSeconds * 1000, replies.marks,
                    ratio);
        BenchReport::figure(kName, "a second of the clock, greeting alone: GUI-thread CPU", greeting.cpuSeconds * 1000, "ms");
        BenchReport::figure(kName, "a second of the clock, 200 replies: GUI-thread CPU", replies.cpuSeconds * 1000, "ms");
        BenchReport::figure(kName, "200 replies against the greeting alone", ratio, "x", "<= 1.5");
        Scheduler::setStandard(nullptr);
    }
    return status;
}
