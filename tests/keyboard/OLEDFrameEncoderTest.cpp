/*
 * Checks the conversion of image files into 160 by 80 frames of two-byte RGB565 pixels, along with
 * the errors raised for files that cannot be used. The fixture builds GIFs with GifWriter in a
 * temporary folder, passes their paths to OLEDFrameEncoder and reads single pixels back out of the
 * returned buffers. Colour conversion, scaling, compositing and the limits on frame count and file
 * size are tested through the synchronous calls. The last two tests cover the asynchronous calls,
 * whose answers need a running event loop and a living context object.
 */
#include "keyboard/OLEDFrameEncoder.h"

#include "GifWriter.h"

#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Kind = OLEDFrameEncodingError::Kind;

class OLEDFrameEncoderTest : public ::testing::Test {
protected:
    // Writing to a name already used replaces that file, which lets a loop reuse one name. The
    // open check is an EXPECT because ASSERT macros cannot be used in a function that returns a
    // value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString write(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        return write(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }

    // A GIF of `count` full frames, frame i filled with palette index i % palette size.
    QString uniformGif(const QString& name, int width, int height, int count,
                       const std::vector<std::uint32_t>& palette = {0xFFFFFF})
    {
        GifWriter writer(width, height, palette);
        for (int i = 0; i < count; ++i)
            writer.addFrame(fullFrame(width, height, std::uint8_t(i % int(palette.size()))));
        return write(name, writer.finish());
    }

    static GifWriter::Frame fullFrame(int width, int height, std::uint8_t index)
    {
        GifWriter::Frame frame;
        frame.width = width;
        frame.height = height;
        frame.pixels.assign(std::size_t(width) * std::size_t(height), index);
        return frame;
    }

    // Runs the call and hands back the error it throws, so a test can inspect several of its
    // properties. Exceptions of other types pass through to the test framework.
    static OLEDFrameEncodingError errorOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const OLEDFrameEncodingError& error) {
            return error;
        }
        ADD_FAILURE() << "no OLEDFrameEncodingError thrown";
        // Reached only after the failure is recorded; the value merely satisfies the return type.
        return OLEDFrameEncodingError::cannotCreateContext();
    }

    static quint16 pixel(const QByteArray& frame, int x, int y)
    {
        // Rows follow each other without padding, two bytes per pixel: (1, 0) starts at byte 2 and
        // (159, 79) at (79 * 160 + 159) * 2 = 25598, the last pair of a 25600-byte frame. The
        // quint8 casts keep bytes such as 0xF8 from being sign-extended where char is signed.
        const int at = (y * OLEDFrameEncoder::kWidth + x) * 2;
        return quint16((quint8(frame[at]) << 8) | quint8(frame[at + 1]));
    }

    QTemporaryDir dir;
};

struct PixelCase {
    int x;
    int y;
    std::uint8_t index;
    quint16 expected;
};

TEST_F(OLEDFrameEncoderTest, ExactSizeGifGivesRgb565HighByteFirst)
{
    // Palette: black (background), white, red, green, blue, a mixed colour, a colour
    // below every channel's step, and a transparent entry holding white.
    const std::vector<std::uint32_t> palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                                0x0000FF, 0x123456, 0x070307, 0xFFFFFF};
    // RGB565 keeps the top 5, 6 and 5 bits of the channels. For 0x123456 that is 0x12 >> 3 = 2,
    // 0x34 >> 2 = 13 and 0x56 >> 3 = 10, and (2 << 11) | (13 << 5) | 10 = 0x11AA. The corner
    // pixels also catch swapped axes or a wrong row length.
    const std::vector<PixelCase> cases = {
        {0, 0, 1, 0xFFFF},   {1, 0, 2, 0xF800},   {159, 0, 3, 0x07E0}, {0, 79, 4, 0x001F},
        {159, 79, 5, 0x11AA}, {80, 40, 6, 0x0000}, {81, 40, 7, 0x0000},
    };
    GifWriter writer(160, 80, palette);
    GifWriter::Frame frame = fullFrame(160, 80, 0);
    // Index 7 holds white, so a decoder that ignored transparency would give 0xFFFF at (81, 40)
    // where black is expected.
    frame.transparentIndex = 7;
    for (const PixelCase& c : cases)
        frame.pixels[std::size_t(c.y * 160 + c.x)] = c.index;
    writer.addFrame(frame);
    const QString path = write("table.gif", writer.finish());

    const QList<QByteArray> frames = OLEDFrameEncoder::framesFromGIF(path);
    ASSERT_EQ(frames.size(), 1);
    ASSERT_EQ(frames[0].size(), 25600);
    for (const PixelCase& c : cases)
        EXPECT_EQ(pixel(frames[0], c.x, c.y), c.expected) << "pixel " << c.x << "," << c.y;
    // A pixel that no case touched keeps the background, so the values did not spill into their
    // neighbours.
    EXPECT_EQ(pixel(frames[0], 2, 0), 0x0000);
}

TEST_F(OLEDFrameEncoderTest, StillImageOfAnotherFormatGivesOneFrame)
{
    QImage image(160, 80, QImage::Format_ARGB32);
    image.fill(QColor(0x12, 0x34, 0x56));
    // White with zero alpha has to come out black, which shows that the hidden colour does not
    // leak through.
    image.setPixelColor(3, 2, QColor(255, 255, 255, 0));
    const QString path = dir.filePath("still.png");
    ASSERT_TRUE(image.save(path));

    const QList<QByteArray> frames = OLEDFrameEncoder::framesFromGIF(path);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(pixel(frames[0], 0, 0), 0x11AA);
    EXPECT_EQ(pixel(frames[0], 3, 2), 0x0000);
}

struct FitCase {
    int width;
    int height;
    QRect lit;  // where the white image lands; black elsewhere
};

TEST_F(OLEDFrameEncoderTest, ImagesAreFittedAndCentredOnBlack)
{
    // The scale is the smaller of 160 / width and 80 / height, and the space left over is split
    // evenly. For 320 by 80 it is 0.5, giving 160 by 40 with (80 - 40) / 2 = 20 black rows above
    // and below.
    const std::vector<FitCase> cases = {
        {160, 80, QRect(0, 0, 160, 80)},   // one to one
        {320, 80, QRect(0, 20, 160, 40)},  // halved, centred vertically
        {80, 80, QRect(40, 0, 80, 80)},    // kept, centred horizontally
        {16, 8, QRect(0, 0, 160, 80)},     // enlarged ten times
        {480, 480, QRect(40, 0, 80, 80)},  // reduced by six
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const QString path = uniformGif(QStringLiteral("fit.gif"), c.width, c.height, 1);
        const QList<QByteArray> frames = OLEDFrameEncoder::framesFromGIF(path);
        ASSERT_EQ(frames.size(), 1);
        // Mismatches are counted so that a bad fit gives one failure instead of up to 12800. The
        // comparison is exact, so a blended edge pixel counts as wrong.
        int wrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 160; ++x)
                wrong += pixel(frames[0], x, y) != (c.lit.contains(x, y) ? 0xFFFF : 0x0000);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(OLEDFrameEncoderTest, LaterFramesAreComposited)
{
    // Frame 2 only paints a 10 by 10 patch; the rest keeps frame 1's red.
    GifWriter writer(160, 80, {0xFF0000, 0x0000FF});
    writer.addFrame(fullFrame(160, 80, 0));
    GifWriter::Frame patch;
    patch.left = 20;
    patch.top = 30;
    patch.width = 10;
    patch.height = 10;
    patch.pixels.assign(100, 1);
    writer.addFrame(patch);
    const QList<QByteArray> frames = OLEDFrameEncoder::framesFromGIF(write("patch.gif", writer.finish()));

    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(pixel(frames[1], 0, 0), 0xF800);
    // The patch covers x 20 to 29 and y 30 to 39, so (25, 35) lies inside it.
    EXPECT_EQ(pixel(frames[1], 25, 35), 0x001F);
    EXPECT_EQ(pixel(frames[1], 159, 79), 0xF800);
    // The first frame must still be red here: painting the patch may not alter a frame that was
    // already produced.
    EXPECT_EQ(pixel(frames[0], 25, 35), 0xF800);
}

TEST_F(OLEDFrameEncoderTest, FrameCountLimit)
{
    // Two alternating colours make the order visible: frame 0 uses index 0, white, and frame 69
    // uses 69 % 2 = 1, black.
    const QString seventy = uniformGif("70.gif", 160, 80, 70, {0xFFFFFF, 0x000000});
    const QList<QByteArray> frames = OLEDFrameEncoder::framesFromGIF(seventy);
    ASSERT_EQ(frames.size(), 70);
    for (const QByteArray& frame : frames)
        EXPECT_EQ(frame.size(), 25600);
    EXPECT_EQ(pixel(frames[0], 0, 0), 0xFFFF);
    EXPECT_EQ(pixel(frames[69], 0, 0), 0x0000);
    EXPECT_NO_THROW(OLEDFrameEncoder::validateFrameCount(seventy));

    const QString seventyOne = uniformGif("71.gif", 16, 8, 71);
    // Encoding and validation must both refuse 71 frames with the same error.
    for (const auto& call : {std::function<void()>([&] { OLEDFrameEncoder::framesFromGIF(seventyOne); }),
                             std::function<void()>([&] { OLEDFrameEncoder::validateFrameCount(seventyOne); })}) {
        const OLEDFrameEncodingError error = errorOf(call);
        EXPECT_EQ(error, OLEDFrameEncodingError::tooManyFrames(71, 70));
        EXPECT_EQ(error.count(), 71);
        EXPECT_EQ(error.max(), 70);
        EXPECT_EQ(error.userText(), QStringLiteral("当前动图共有 71 帧，超过单模式上限 70 帧。请减少帧数或缩短动图后再试。"));
    }
}

TEST_F(OLEDFrameEncoderTest, SourceFileSizeLimitIsCheckedBeforeDecoding)
{
    // A valid GIF padded with a comment to exactly the limit passes.
    const auto padded = [](qint64 total) {
        // Measures the file with a one-character comment, so that the padding can be worked out
        // from the real size of everything else.
        GifWriter probe(16, 8, {0xFFFFFF});
        probe.addComment("x");
        probe.addFrame(fullFrame(16, 8, 0));
        const qint64 base = qint64(probe.finish().size());
        // Each 255-byte comment block costs 256 bytes; the comment's own frame is 3 more.
        GifWriter writer(16, 8, {0xFFFFFF});
        // The + 1 gives back the probe's own character, leaving the room for text if a single
        // length byte were enough.
        qint64 payload = total - base + 1;
        // Takes off one length byte for each block after the first. With room for 300 bytes, (300
        // + 255) / 256 - 1 = 1, so 299 characters go in as blocks of 255 and 44, and the extra
        // length byte brings the total back to 300.
        payload -= (payload + 255) / 256 - 1;
        writer.addComment(std::string(std::size_t(payload), 'x'));
        writer.addFrame(fullFrame(16, 8, 0));
        return writer.finish();
    };
    const QString atLimit = write("limit.gif", padded(2'097'152));
    // Confirms the padding arithmetic first, since the test means nothing if the file misses the
    // limit by a byte. The limit itself is still accepted.
    ASSERT_EQ(OLEDFrameEncoder::sourceFileByteCount(atLimit), 2'097'152);
    EXPECT_EQ(OLEDFrameEncoder::framesFromGIF(atLimit).size(), 1);

    const QString over = write("over.gif", padded(2'097'153));
    ASSERT_EQ(OLEDFrameEncoder::sourceFileByteCount(over), 2'097'153);
    const OLEDFrameEncodingError error = errorOf([&] { OLEDFrameEncoder::framesFromGIF(over); });
    EXPECT_EQ(error, OLEDFrameEncodingError::sourceFileTooLarge(2'097'153, 2'097'152));
    // Both sizes read 2.1 MB because the text counts in decimal megabytes and rounds to one place:
    // 2,097,153 bytes is about 2.097 MB.
    EXPECT_EQ(error.userText(),
              QStringLiteral("图片源文件约 2.1 MB，超过单文件上限 2.1 MB。请压缩分辨率、减少帧数或缩短动图后再试。"));
    // The frame count check does not apply the size limit.
    EXPECT_NO_THROW(OLEDFrameEncoder::validateFrameCount(over));

    // Not an image at all: the size is what is reported.
    const QString junk = write("junk.gif", QByteArray(2'097'153, 'j'));
    // A small text file is reported as cannotCreateImageSource, so getting sourceFileTooLarge here
    // shows that the size is tested before the content.
    EXPECT_EQ(errorOf([&] { OLEDFrameEncoder::framesFromGIF(junk); }).kind(), Kind::sourceFileTooLarge);
}

TEST_F(OLEDFrameEncoderTest, UnreadableFilesGiveTheirErrors)
{
    GifWriter writer(160, 80, {0xFFFFFF, 0x000000});
    for (int i = 0; i < 3; ++i)
        writer.addFrame(fullFrame(160, 80, std::uint8_t(i % 2)));
    const std::vector<std::uint8_t> whole = writer.finish();
    const QByteArray bytes(reinterpret_cast<const char*>(whole.data()), qsizetype(whole.size()));

    struct Case {
        const char* name;
        QString path;
        Kind kind;
        const char* text;
    };
    // The first four cannot be opened as an image at all. The last two keep a valid GIF start, 13
    // bytes of header and screen descriptor plus 6 for the two-colour palette, so they are
    // recognised but yield no frame.
    const std::vector<Case> cases = {
        {"missing", dir.filePath("missing.gif"), Kind::cannotCreateImageSource, "无法读取 GIF 文件。"},
        {"folder", dir.path(), Kind::cannotCreateImageSource, "无法读取 GIF 文件。"},
        {"text", write("notes.gif", QByteArray("just some text\n")), Kind::cannotCreateImageSource, "无法读取 GIF 文件。"},
        {"empty", write("empty.gif", QByteArray()), Kind::cannotCreateImageSource, "无法读取 GIF 文件。"},
        {"header only", write("header.gif", bytes.left(13 + 6)), Kind::noFrames, "没有可编码的图片帧。"},
        {"cut before the first image", write("cut.gif", bytes.left(40)), Kind::noFrames, "没有可编码的图片帧。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OLEDFrameEncodingError error = errorOf([&] { OLEDFrameEncoder::framesFromGIF(c.path); });
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.userText(), QString::fromUtf8(c.text));
        // Validation has to fail with the same kind as encoding, so callers can rely on either
        // one.
        EXPECT_EQ(errorOf([&] { OLEDFrameEncoder::validateFrameCount(c.path); }).kind(), c.kind);
    }
    // A missing file and a folder have no size to report, which is kept distinct from a size of
    // zero.
    EXPECT_EQ(OLEDFrameEncoder::sourceFileByteCount(dir.filePath("missing.gif")), std::nullopt);
    EXPECT_EQ(OLEDFrameEncoder::sourceFileByteCount(dir.path()), std::nullopt);
}

TEST_F(OLEDFrameEncoderTest, AsyncAnswersOnTheCallersThread)
{
    const QString good = uniformGif("good.gif", 160, 80, 3);
    const QString bad = write("bad.gif", QByteArray("nope"));
    QObject context;
    QEventLoop loop;
    int answers = 0;
    QList<QByteArray> frames;
    std::optional<OLEDFrameEncodingError> goodError, badError, validation;
    // The three answers may arrive in any order, so they are counted and the third one ends the
    // loop. The plain counter needs no lock as long as the thread check above it holds.
    const auto answered = [&] {
        EXPECT_EQ(QThread::currentThread(), context.thread());
        if (++answers == 3)
            loop.quit();
    };
    OLEDFrameEncoder::framesFromGIFAsync(good, &context, [&](QList<QByteArray> f, std::optional<OLEDFrameEncodingError> e) {
        frames = f;
        goodError = e;
        answered();
    });
    OLEDFrameEncoder::framesFromGIFAsync(bad, &context, [&](QList<QByteArray>, std::optional<OLEDFrameEncodingError> e) {
        badError = e;
        answered();
    });
    OLEDFrameEncoder::validateFrameCountAsync(uniformGif("many.gif", 8, 8, 71), &context,
                                              [&](std::optional<OLEDFrameEncodingError> e) {
                                                  validation = e;
                                                  answered();
                                              });
    // Blocks until all three answers are in, which also keeps the locals captured by reference
    // alive for the callbacks.
    loop.exec();

    EXPECT_EQ(frames.size(), 3);
    EXPECT_FALSE(goodError);
    // Stops the test before an empty optional would be dereferenced below.
    ASSERT_TRUE(badError);
    EXPECT_EQ(badError->kind(), Kind::cannotCreateImageSource);
    ASSERT_TRUE(validation);
    EXPECT_EQ(validation->kind(), Kind::tooManyFrames);
}

TEST_F(OLEDFrameEncoderTest, AsyncSkipsAnswerWhenTheContextIsGone)
{
    const QString good = uniformGif("good.gif", 160, 80, 2);
    bool called = false;
    // Held by pointer so that it can be destroyed while the request is still unanswered.
    auto context = std::make_unique<QObject>();
    OLEDFrameEncoder::framesFromGIFAsync(good, context.get(), [&](QList<QByteArray>, std::optional<OLEDFrameEncodingError>) {
        called = true;
    });
    // No events have been processed since the request, so an answer queued to this thread cannot
    // have been delivered before the context goes.
    context.reset();
    // Lets work in the global pool finish, then handles pending events, so that a late answer gets
    // its chance to arrive. Without these steps the flag could be false simply because it was read
    // too early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(called);
}

}  // namespace
