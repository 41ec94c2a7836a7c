// The link-log list of the device pages with a long log: 10,000 lines logged into a
// log already holding its 200 entries, under a ListView of the log block's size
// that lays out after every line. The model turns each line into one removal at
// the front and one insert at the end; the figure compares its cost per line with
// a model that resets on every line, which makes the view rebuild all its rows.
#include "BenchReport.h"

#include "app/devices/BLELogListModel.h"
#include "foundation/ManualScheduler.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/SimulatedBleTransport.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLines = 10000;

// The same rows as BLELogListModel, reset on every change of the log.
class ResetPerLineModel : public QAbstractListModel {
public:
    explicit ResetPerLineModel(QivletBLEManager& link)
        : m_link(link)
        , m_rows(link.commLog())
    {
        connect(&link, &QivletBLEManager::commLogChanged, this, [this] {
            beginResetModel();
            m_rows = m_link.commLog();
            endResetModel();
        });
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const BLELogEntry& entry = m_rows.at(index.row());
        switch (role) {
        case BLELogListModel::TimeRole: return BLELogListModel::timeText(entry.timestamp);
        case BLELogListModel::MessageRole: return entry.message;
        case BLELogListModel::IsErrorRole: return entry.isError;
        default: return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{BLELogListModel::TimeRole, "time"}, {BLELogListModel::MessageRole, "message"},
                {BLELogListModel::IsErrorRole, "isError"}};
    }

private:
    QivletBLEManager& m_link;
    QList<BLELogEntry> m_rows;
};

// A link that never connects, its log full, and a ListView over a model of it.
struct Scene {
    QTemporaryDir scratch;
    ManualScheduler scheduler;
    SimulatedBleTransport transport{scheduler};
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(scratch.filePath(QStringLiteral("defaults.json")))};
    NotificationCenter notifications;
    std::unique_ptr<QivletBLEManager> link;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;

    Scene()
    {
        QivletBLEManager::Options options;
        options.scheduler = &scheduler;
        options.defaults = defaults.get();
        options.notifications = &notifications;
        options.logFilePath = scratch.filePath(QStringLiteral("ble-comm.log"));
        options.systemLog = [](const QString&, bool) {};
        link = std::make_unique<QivletBLEManager>(transport, options);
        for (int i = 0; i < QivletLinkLog::maxLogEntries; ++i)
            link->appendLog(QStringLiteral("filler %1").arg(i));

        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
ListView {
    width: 560; height: 150; spacing: 2; clip: true; reuseItems: true
    delegate: Row {
        required property string time
        required property string message
        required property bool isError
        spacing: 8
        Text { width: 80; text: time; font.family: "monospace"; font.pixelSize: 10 }
        Text { width: 460; text: message; wrapMode: Text.Wrap; color: isError ? "red" : "gray"; font.pixelSize: 10 }
    }
})",
                          QUrl(QStringLiteral("qrc:/bench/LogList.qml")));
        list.reset(qobject_cast<QQuickItem*>(component.create()));
        list->setParentItem(window.contentItem());
        window.resize(560, 150);
        window.show();
    }

    void show(QAbstractItemModel* model)
    {
        list->setProperty("model", QVariant::fromValue<QObject*>(model));
        QMetaObject::invokeMethod(list.get(), "forceLayout");
    }
    // One line, laid out at the end of the list as the log block follows it.
    void logLine(int i)
    {
        link->appendLog(QStringLiteral("← 状态帧 AA BB 00 %1 CC DD").arg(i), i % 7 == 0);
        QMetaObject::invokeMethod(list.get(), "positionViewAtEnd");
        QMetaObject::invokeMethod(list.get(), "forceLayout");
    }
};

void logLines(benchmark::State& state, Scene& scene)
{
    int i = 0;
    for (auto _ : state)
        scene.logLine(i++);
    state.SetItemsProcessed(state.iterations());
}

double g_diffNs = 0;
double g_resetNs = 0;

void DiffedLines(benchmark::State& state)
{
    Scene scene;
    BLELogListModel model;
    model.setBleManager(scene.link.get());
    scene.show(&model);
    QElapsedTimer timer;
    timer.start();
    logLines(state, scene);
    g_diffNs = double(timer.nsecsElapsed()) / double(state.iterations());
}
BENCHMARK(DiffedLines)->Iterations(kLines)->Unit(benchmark::kMicrosecond);

void ResetPerLine(benchmark::State& state)
{
    Scene scene;
    ResetPerLineModel model(*scene.link);
    scene.show(&model);
    QElapsedTimer timer;
    timer.start();
    logLines(state, scene);
    g_resetNs = double(timer.nsecsElapsed()) / double(state.iterations());
}
BENCHMARK(ResetPerLine)->Iterations(kLines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_diffNs > 0 && g_resetNs > 0) {
        BenchReport::figure("ble_log_model", "line on a full log, diffed", g_diffNs / 1000.0, "µs");
        BenchReport::figure("ble_log_model", "line on a full log, reset per line", g_resetNs / 1000.0, "µs");
        BenchReport::figure("ble_log_model", "reset per line vs diffed, per line", g_resetNs / g_diffNs, "x", "> 1");
    }
    return 0;
}
