// Building and parsing keyboard frames: the work done per command of a studio
// write and per notification from the keyboard.
#include "BenchReport.h"

#include "keyboard/QivletCommand.h"
#include "keyboard/QivletResponseParser.h"

#include <benchmark/benchmark.h>

namespace {

// The floor of every builder: one 12-byte buffer allocated and filled.
void AllocateFrameBaseline(benchmark::State& state)
{
    // DoNotOptimize marks the discarded buffer as used, so the compiler cannot drop the allocation
    // that this baseline exists to time.
    for (auto _ : state)
        benchmark::DoNotOptimize(QByteArray(12, '\xAA'));
    // The library turns this count into the items_per_second counter, which main looks up under
    // the function's name; without it there is no rate to report.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AllocateFrameBaseline);

void BuildKeyMapping(benchmark::State& state)
{
    // Decoded from hex before the loop, so that only the builder is timed.
    const QByteArray codes = QByteArray::fromHex("E0E104");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::setKeyMapping(1, 2, codes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildKeyMapping);

void BuildKeyMacro49Steps(benchmark::State& state)
{
    // 49 steps at two bytes each make the 98 bytes.
    const QByteArray macro(98, '\x01');
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::setKeyMacro(0, 2, macro));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildKeyMacro49Steps);

void BuildKeyDescription(benchmark::State& state)
{
    // Two Chinese characters among ASCII text: 27 UTF-16 units but 31 bytes in UTF-8, so character
    // count and encoded length differ.
    const QString text = QStringLiteral("批准 Accept the tool call now");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::setKeyDescription(0, 1, text));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildKeyDescription);

void BuildChangeName(benchmark::State& state)
{
    // Mixed script again: 28 UTF-16 units, 32 bytes in UTF-8.
    const QString name = QStringLiteral("Qivlet 键盘 of the studio desk");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::changeName(name));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildChangeName);

void BuildUploadPair(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(QivletCommand::prepareWrite(0, 4096, 0x7000));
        benchmark::DoNotOptimize(QivletCommand::updatePicture(1, 0, 70, 100));
    }
    // Each pass builds two frames, so the count is doubled to keep the rate per frame: a pass of 1
    // µs reports 2,000,000 per second.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BuildUploadPair);

void ParseStatusFrame(benchmark::State& state)
{
    const QByteArray frame = QByteArray::fromHex("AABB0050F602070103014000CCDD");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletResponseParser::parseDeviceStatus(frame));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseStatusFrame);

void ParsePictureStateReply(benchmark::State& state)
{
    // This fixed frame has to be one that parseCommandResponse accepts, because the loop takes the
    // payload from its result straight into the second parser.
    const QByteArray frame = QByteArray::fromHex("AABB830001000046006400460000CCDD");
    for (auto _ : state) {
        const auto reply = QivletResponseParser::parseCommandResponse(frame);
        benchmark::DoNotOptimize(QivletResponseParser::parsePictureStateResponse(reply->payload));
    }
    // Both parser calls work on the same frame, so a pass counts as one item, unlike the upload
    // pair.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParsePictureStateReply);

// Frames that are not a status go through both parsers, so the mix costs more per frame than
// status frames alone. The last entry has neither the AABB opening nor the CCDD ending of the
// others.
void ParseInboundMix(benchmark::State& state)
{
    // What an inbound handler does: status first, then reply.
    const QByteArray frames[] = {
        QByteArray::fromHex("AABB0050F602070103014000CCDD"),
        QByteArray::fromHex("AABB7300CCDD"),
        QByteArray::fromHex("AABB8100CCDD"),
        QByteArray::fromHex("0102"),
    };
    for (auto _ : state) {
        for (const QByteArray& f : frames) {
            if (auto status = QivletResponseParser::parseDeviceStatus(f))
                benchmark::DoNotOptimize(status);
            else
                benchmark::DoNotOptimize(QivletResponseParser::parseCommandResponse(f));
        }
    }
    // Four frames per pass, so the rate is per frame and can be held against the same goal as the
    // single-frame benchmarks.
    state.SetItemsProcessed(state.iterations() * qint64(std::size(frames)));
}
BENCHMARK(ParseInboundMix);

}  // namespace

// Initialize comes first because it takes the library's own flags out of argv. The figures are
// read from the recorder, so they can only follow the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchReport::Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A frame should take far below a microsecond to build or parse.
    const std::string perFrameGoal = "> 1000000";
    // The names passed here must match the registered benchmark functions exactly; renaming a
    // function means renaming it here too.
    const auto perSecond = [&reporter](const char* name) { return reporter.counter(name, "items_per_second"); };
    const double built = perSecond("BuildKeyMapping");
    BenchReport::figure("keyboard_protocol", "key mapping frames built per second", built, "/s", perFrameGoal);
    BenchReport::figure("keyboard_protocol", "key macro frames (49 steps) built per second", perSecond("BuildKeyMacro49Steps"), "/s");
    BenchReport::figure("keyboard_protocol", "upload command frames built per second", perSecond("BuildUploadPair"), "/s",
                        perFrameGoal);
    BenchReport::figure("keyboard_protocol", "status frames parsed per second", perSecond("ParseStatusFrame"), "/s", perFrameGoal);
    BenchReport::figure("keyboard_protocol", "inbound frames parsed per second (mix)", perSecond("ParseInboundMix"), "/s",
                        perFrameGoal);
    // Rates are the inverse of times, so floor over built gives build time over baseline time: 20
    // million buffers and 5 million frames per second give 4, a build four times as long. Both
    // rates must be above zero for the ratio to mean anything.
    if (const double floor = perSecond("AllocateFrameBaseline"); floor > 0 && built > 0)
        BenchReport::figure("keyboard_protocol", "key mapping build vs a bare 12-byte buffer", floor / built, "x time");
    return 0;
}
