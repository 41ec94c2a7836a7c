// A picture upload at the real pacing: one mode of 70 frames (490 pieces, 10,080
// packets of at most 180 bytes) to the in-process simulated keyboard on the Qt
// timers. The figure that matters is the measured time against the pacing floor,
// packets × 12 ms; it must stay under 1.05. A piece ends with its acknowledgement,
// not with the pause after its last packet, so the upload itself pauses
// (packets − pieces) × 12 ms; the ratio to that shows the overhead alone.
#include "BenchReport.h"

#include "foundation/NotificationCenter.h"
#include "foundation/QtScheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/OLEDFrameUpload.h"
#include "keyboard/QivletBLEManager.h"
#include "platform/KeyboardGatt.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

QList<QByteArray> seventyFrames()
{
    QList<QByteArray> frames;
    for (int f = 0; f < 70; ++f) {
        QByteArray frame(25600, Qt::Uninitialized);
        for (int i = 0; i < frame.size(); ++i)
            frame[i] = char((i + f * 31) & 0xFF);
        frames << frame;
    }
    return frames;
}

void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void UploadSeventyFramesAtRealPacing(benchmark::State& state)
{
    QTemporaryDir dir;
    QtScheduler scheduler;
    SimulatedBleTransport transport(scheduler);
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(dir.filePath(QStringLiteral("defaults.json"))));
    defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), QStringLiteral("qivletStudio"));
    NotificationCenter notifications;
    QivletBLEManager::Options options;
    options.scheduler = &scheduler;
    options.defaults = defaults.get();
    options.notifications = &notifications;
    options.logFilePath = dir.filePath(QStringLiteral("ble-comm.log"));
    options.systemLog = [](const QString&, bool) {};
    QivletBLEManager link(transport, options);
    waitFor([&] { return link.isConnected() && link.hasDataChannel() && link.pendingKeyboardJobs() == 0; });

    const QList<QByteArray> frames = seventyFrames();
    int packets = 0;
    for (auto _ : state) {
        transport.keyboard().clearReceived();
        std::optional<std::optional<OLEDUploadError>> outcome;
        QElapsedTimer clock;
        clock.start();
        link.uploadOLEDFrames(frames, 12, 0, 10, [&](const auto& error) { outcome = error; });
        waitFor([&] { return outcome.has_value(); });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        if (*outcome) {
            state.SkipWithError((*outcome)->description().toStdString().c_str());
            break;
        }
        packets = 0;
        for (const auto& write : transport.keyboard().receivedWrites())
            if (write.characteristic == KeyboardGatt::uuid(KeyboardGatt::kDataCharacteristic))
                ++packets;
        const double floor = packets * 0.012;
        state.counters["packets"] = packets;
        state.counters["pieces"] = OLEDFrameUpload::pieceCount(frames);
        state.counters["floor_s"] = floor;
        state.counters["measured_s"] = seconds;
        state.counters["ratio_to_floor"] = seconds / floor;
        // No piece waits out the pause after its last packet: its acknowledgement ends it.
        const double paced = (packets - OLEDFrameUpload::pieceCount(frames)) * 0.012;
        state.counters["ratio_to_pacing"] = seconds / paced;
        std::printf("upload of 70 frames: %d packets, floor %.3f s, measured %.3f s, ratio %.4f (goal < 1.05)\n",
                    packets, floor, seconds, seconds / floor);
        BenchReport::figure("oled_upload", "70-frame upload vs packets x 12 ms", seconds / floor, "x", "< 1.05");
        BenchReport::figure("oled_upload", "70-frame upload vs its own pauses", seconds / paced, "x");
        BenchReport::figure("oled_upload", "70-frame upload time", seconds, "s");
    }
}
BENCHMARK(UploadSeventyFramesAtRealPacing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
