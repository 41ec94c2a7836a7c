// Building and parsing keyboard frames: the work done per command of a studio
// write and per notification from the keyboard.
#include "keyboard/QivletCommand.h"
#include "keyboard/QivletResponseParser.h"

#include <benchmark/benchmark.h>

namespace {

// The floor of every builder: one 12-byte buffer allocated and filled.
void AllocateFrameBaseline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QByteArray(12, '\xAA'));
}
BENCHMARK(AllocateFrameBaseline);

void BuildKeyMapping(benchmark::State& state)
{
    const QByteArray codes = QByteArray::fromHex("E0E104");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::setKeyMapping(1, 2, codes));
}
BENCHMARK(BuildKeyMapping);

void BuildKeyMacro49Steps(benchmark::State& state)
{
    const QByteArray macro(98, '\x01');
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::setKeyMacro(0, 2, macro));
}
BENCHMARK(BuildKeyMacro49Steps);

void BuildKeyDescription(benchmark::State& state)
{
    const QString text = QStringLiteral("批准 Accept the tool call now");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::setKeyDescription(0, 1, text));
}
BENCHMARK(BuildKeyDescription);

void BuildChangeName(benchmark::State& state)
{
    const QString name = QStringLiteral("Qivlet 键盘 of the studio desk");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletCommand::changeName(name));
}
BENCHMARK(BuildChangeName);

void BuildUploadPair(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(QivletCommand::prepareWrite(0, 4096, 0x7000));
        benchmark::DoNotOptimize(QivletCommand::updatePicture(1, 0, 70, 100));
    }
}
BENCHMARK(BuildUploadPair);

void ParseStatusFrame(benchmark::State& state)
{
    const QByteArray frame = QByteArray::fromHex("AABB0050F602070103014000CCDD");
    for (auto _ : state)
        benchmark::DoNotOptimize(QivletResponseParser::parseDeviceStatus(frame));
}
BENCHMARK(ParseStatusFrame);

void ParsePictureStateReply(benchmark::State& state)
{
    const QByteArray frame = QByteArray::fromHex("AABB830001000046006400460000CCDD");
    for (auto _ : state) {
        const auto reply = QivletResponseParser::parseCommandResponse(frame);
        benchmark::DoNotOptimize(QivletResponseParser::parsePictureStateResponse(reply->payload));
    }
}
BENCHMARK(ParsePictureStateReply);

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
    state.SetItemsProcessed(state.iterations() * qint64(std::size(frames)));
}
BENCHMARK(ParseInboundMix);

}  // namespace

BENCHMARK_MAIN();
