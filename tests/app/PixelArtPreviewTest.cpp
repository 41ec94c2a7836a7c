/*
 * Checks pixel art from the GIF file to the screen: quantizing and pixelating, the glyph table,
 * decoding, the two animated views, and the layout and canvas that place them. Test GIFs are
 * written to a temporary directory and read back through the decoder or a view. The views run on a
 * ManualScheduler installed as the standard one, so frames move only with clock.advance, while
 * loading finishes through the real event loop and has to be waited for. The pure functions are
 * tested without a scene.
 */
#include "app/studio/KeyboardCanvasDisplayLayout.h"
#include "app/studio/PixelArtAnimatedGIFView.h"
#include "app/studio/PixelArtFrameDecoder.h"
#include "app/studio/PixelArtProcessor.h"
#include "app/studio/PixelArtStatusScreenView.h"
#include "app/studio/PixelFont.h"
#include "foundation/ManualScheduler.h"
#include "support/QuickScene.h"
#include "support/WaitUntil.h"

#include "GifWriter.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A GIF of `frames` frames of width by height, frame i filled with palette colour i % 4.
QString writeGif(const QTemporaryDir& dir, const QString& name, int frames, int width = 16, int height = 8)
{
    GifWriter writer(width, height, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    for (int i = 0; i < frames; ++i) {
        GifWriter::Frame frame;
        frame.width = width;
        frame.height = height;
        // The palette has four entries, so the remainder keeps the index in range for long files
        // too: frame 1004 gets index 0.
        frame.pixels.assign(std::size_t(width * height), std::uint8_t(i % 4));
        writer.addFrame(frame);
    }
    const auto bytes = writer.finish();
    const QString path = dir.filePath(name);
    // The file is closed when this object goes out of scope, so the bytes are written out before a
    // caller passes the path on. Opening it WriteOnly truncates, so a second call with the same
    // name replaces the earlier GIF, which the reload test relies on.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return path;
}

QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

}  // namespace

TEST(PixelArtProcessor, QuantizeReducesColourChannelsAndLeavesAlpha)
{
    struct Case {
        int levels;
        std::vector<int> in, out;
    };
    // With n levels a value goes to the nearest multiple of 255 / (n - 1). For 6 the step is 51:
    // 77 / 51 is about 1.51, which rounds to 2 and gives 102. For 3 the step is 127.5 and the
    // middle level comes out as 127. Level counts of 1 and 0 act like two levels, leaving just 0
    // and 255.
    const Case cases[] = {
        {6, {0, 25, 26, 77, 128, 230, 255}, {0, 0, 51, 102, 153, 255, 255}},
        {3, {0, 63, 64, 127, 191, 192, 255}, {0, 0, 127, 127, 127, 255, 255}},
        {1, {0, 127, 128, 255}, {0, 0, 255, 255}},
        {0, {10, 200}, {0, 255}},
    };
    for (const Case& c : cases) {
        // One pixel per value: the value in red, green and blue, and 77 in alpha.
        std::vector<uchar> bytes;
        for (int v : c.in)
            bytes.insert(bytes.end(), {uchar(v), uchar(v), uchar(v), uchar(77)});
        // The buffer is changed in place, so the expected values come from the table and not from
        // the bytes before the call.
        PixelArtProcessor::quantizeRGBA(bytes, c.levels);
        for (std::size_t i = 0; i < c.in.size(); ++i) {
            for (std::size_t channel = 0; channel < 3; ++channel)
                EXPECT_EQ(bytes[4 * i + channel], c.out[i]) << "levels " << c.levels << " value " << c.in[i];
            EXPECT_EQ(bytes[4 * i + 3], 77);
        }
    }
    // An empty buffer has no pixel to compare; the call only has to return.
    std::vector<uchar> empty;
    PixelArtProcessor::quantizeRGBA(empty, 6);
}

TEST(PixelArtProcessor, PixelatesIntoBlocksWithTheLastCellStretchedToTheEdges)
{
    // A source the size of the grid, each cell its own colour of the six levels.
    QImage source(53, 26, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 53; ++x)
            source.setPixelColor(x, y, QColor(51 * (x % 6), 51 * (y % 6), 51 * ((x + y) % 6)));
    // Blocks of 3 give 160 / 3 = 53 by 80 / 3 = 26 cells, both rounded down, so each source pixel
    // fills one cell and no colours are mixed. Channels that are multiples of 51 also pass the
    // quantizing unchanged, which allows an exact comparison.
    const auto out = PixelArtProcessor::pixelateImage(source, 160, 80, 3);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), QSize(160, 80));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            // 53 cells of 3 cover columns 0 to 158 only: column 159 gives 159 / 3 = 53 and is held
            // at cell 52. In the same way rows 78 and 79 give 26 and are held at 25.
            const QColor expected = source.pixelColor(std::min(x / 3, 52), std::min(y / 3, 25));
            const QColor actual = out->pixelColor(x, y);
            ASSERT_EQ(actual.rgb(), expected.rgb()) << x << "," << y;
            ASSERT_EQ(actual.alpha(), 255);
        }
    // Columns 156-159 come from cell 52, rows 75-79 from cell 25.
    EXPECT_EQ(out->pixelColor(159, 10).rgb(), source.pixelColor(52, 3).rgb());
    EXPECT_EQ(out->pixelColor(20, 79).rgb(), source.pixelColor(6, 25).rgb());
}

TEST(PixelArtProcessor, OddArgumentsAndProportions)
{
    // A zero in any of the three numbers, or a negative width, gives no image; nothing is raised
    // to a usable minimum.
    const QImage red = solid(40, 20, QColor(255, 0, 0));
    for (const auto& [w, h, block] : {std::tuple{0, 80, 3}, {160, 0, 3}, {160, 80, 0}, {-1, 80, 3}})
        EXPECT_FALSE(PixelArtProcessor::pixelateImage(red, w, h, block)) << w << " " << h << " " << block;

    // A block larger than both sides: one cell, so one colour everywhere.
    QImage halves(20, 10, QImage::Format_RGBA8888_Premultiplied);
    halves.fill(QColor(0, 0, 255));
    const auto one = PixelArtProcessor::pixelateImage(halves, 10, 6, 50);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(one->pixelColor(9, 5), QColor(0, 0, 255));

    // Wider than the grid: black above and below; taller: black left and right.
    const auto wide = PixelArtProcessor::pixelateImage(solid(200, 20, QColor(255, 0, 0)), 160, 80, 3);
    ASSERT_TRUE(wide);
    // Fitted to 53 cells of width, 200 by 20 is only about 5 of the 26 cells high, so row 40 hits
    // the picture while rows 0 and 79 lie in the bars.
    EXPECT_EQ(wide->pixelColor(80, 0), QColor(Qt::black));
    EXPECT_EQ(wide->pixelColor(80, 40), QColor(255, 0, 0));
    EXPECT_EQ(wide->pixelColor(80, 79), QColor(Qt::black));
    const auto tall = PixelArtProcessor::pixelateImage(solid(10, 100, QColor(0, 255, 0)), 160, 80, 3);
    ASSERT_TRUE(tall);
    // Fitted to 26 cells of height, 10 by 100 is under 3 cells wide. Centred in 53 cells it lies
    // around cell 26, which is where column 80 falls.
    EXPECT_EQ(tall->pixelColor(0, 40), QColor(Qt::black));
    EXPECT_EQ(tall->pixelColor(80, 40), QColor(0, 255, 0));
    EXPECT_EQ(tall->pixelColor(159, 40), QColor(Qt::black));

    // Transparent parts end up black.
    const auto clear = PixelArtProcessor::pixelateImage(solid(16, 8, Qt::transparent), 160, 80, 3);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->pixelColor(80, 40), QColor(Qt::black));
}

TEST(PixelFont, GlyphsOfTheTableInEitherCase)
{
    using G = PixelFont::Glyph;
    EXPECT_EQ(PixelFont::pattern(u'A'), (G{0x02, 0x05, 0x07, 0x05, 0x05}));
    EXPECT_EQ(PixelFont::pattern(u'S'), (G{0x03, 0x04, 0x02, 0x01, 0x06}));
    EXPECT_EQ(PixelFont::pattern(u'3'), (G{0x06, 0x01, 0x02, 0x01, 0x06}));
    EXPECT_EQ(PixelFont::pattern(u'-'), (G{0x00, 0x00, 0x07, 0x00, 0x00}));
    for (const char c : QByteArray("abcdeghiklmnoqrstuvwy"))
        EXPECT_EQ(PixelFont::pattern(QLatin1Char(c)), PixelFont::pattern(QChar(QLatin1Char(c)).toUpper())) << c;
    // Characters without a drawing, among them digits, letters and a Chinese character, give the
    // empty glyph, so a caller needs no check before asking for a pattern.
    for (const QChar c : QStringLiteral(" 59Zf?中"))
        EXPECT_EQ(PixelFont::pattern(c), G{}) << qPrintable(QString(c));
    // The two glyphs drawn here: each lit, neither an O.
    for (const QChar c : {QChar(u'4'), QChar(u'Q')}) {
        EXPECT_NE(PixelFont::pattern(c), G{});
        EXPECT_NE(PixelFont::pattern(c), PixelFont::pattern(u'O'));
    }
    // The two calls pin the order of the indices, row first and column second. Read the other way
    // round, (0, 1) would be the left stroke of the L one row down, which is lit.
    EXPECT_TRUE(PixelFont::isLit(PixelFont::pattern(u'L'), 0, 0));
    EXPECT_FALSE(PixelFont::isLit(PixelFont::pattern(u'L'), 0, 1));
}

TEST(PixelArtFrameDecoder, KeepsAtMostAThousandFrames)
{
    // Frames of one pixel keep a GIF of more than the allowed number of frames cheap to write and
    // read, and the first still comes out at the requested 160 by 80.
    QTemporaryDir dir;
    const auto frames = PixelArtFrameDecoder::decode({writeGif(dir, "many.gif", 1005, 1, 1), 160, 80, 3});
    EXPECT_EQ(frames.size(), PixelArtFrameDecoder::kMaxFrames);
    EXPECT_EQ(frames.front().size(), QSize(160, 80));
    // A file that cannot be opened gives an empty list, so callers see it as a GIF without frames.
    EXPECT_TRUE(PixelArtFrameDecoder::decode({dir.filePath("missing.gif")}).isEmpty());
    // A frame that cannot be pixelated is kept as read.
    const auto raw = PixelArtFrameDecoder::decode({writeGif(dir, "two.gif", 2), 160, 80, 0});
    // A block of 0 is refused by pixelateImage, so the frame keeps writeGif's default 16 by 8
    // instead of growing to 160 by 80.
    ASSERT_EQ(raw.size(), 2);
    EXPECT_EQ(raw.front().size(), QSize(16, 8));
}

namespace {

// The views on a manual clock, in a shown window.
class PixelArtViews : public ::testing::Test {
protected:
    // The clock has to be the standard scheduler before a scene is loaded, or the views would
    // start their timers on another one.
    void SetUp() override { Scheduler::setStandard(&clock); }
    void TearDown() override
    {
        // The scene goes first, so that views being destroyed still find the scheduler they run
        // on. The pointer is then reset because the clock ends with the fixture.
        scene.clear();
        Scheduler::setStandard(nullptr);
    }

    // Loads a view as the root of the scene and returns it once its first load is over. Each call
    // loads into the same scene, so a test works with the view from its latest call.
    PixelArtAnimatedGIFView* gifView(const QString& path, int fps)
    {
        scene.load(QStringLiteral("import QtQuick\nimport QivletConfig\nPixelArtAnimatedGIFView { objectName: \"gif\"; "
                                  "width: 160; height: 80; fps: %1; path: \"%2\" }\n")
                       .arg(fps)
                       .arg(path)
                       .toUtf8(),
                   QSize(160, 80));
        auto* view = qobject_cast<PixelArtAnimatedGIFView*>(scene.root());
        EXPECT_TRUE(view);
        // Loading does not run on the manual clock; real events have to be processed until it
        // ends, and the clock stands still meanwhile.
        EXPECT_TRUE(waitForEvents([view] { return !view->isLoading(); }));
        return view;
    }

    // Members are destroyed in reverse order, so the scene goes before the directory its views
    // read from and the clock they run on.
    ManualScheduler clock;
    QTemporaryDir dir;
    QuickScene scene;
};

}  // namespace

TEST_F(PixelArtViews, GIFViewStepsAtItsFrameRateOnTheScheduler)
{
    // The step is 1000 / fps in whole milliseconds, rounded down: 12 gives 83 and 30 gives 33.
    // Rates below 1 count as 1, so 0 and -3 both wait a full second.
    const struct {
        int fps;
        std::chrono::milliseconds step;
    } cases[] = {{12, 83ms}, {0, 1000ms}, {-3, 1000ms}, {1, 1000ms}, {30, 33ms}};
    const QString path = writeGif(dir, "three.gif", 3);
    for (const auto& c : cases) {
        PixelArtAnimatedGIFView* view = gifView(path, c.fps);
        ASSERT_EQ(view->frameCount(), 3) << c.fps;
        EXPECT_TRUE(view->isPlaying());
        EXPECT_EQ(view->currentFrame(), 0);
        // One millisecond short of the step must leave frame 0 in place and the last millisecond
        // must turn it. Two more steps then go from frame 1 through 2 and back to 0.
        clock.advance(c.step - 1ms);
        EXPECT_EQ(view->currentFrame(), 0) << c.fps;
        clock.advance(1ms);
        EXPECT_EQ(view->currentFrame(), 1) << c.fps;
        clock.advance(2 * c.step);
        EXPECT_EQ(view->currentFrame(), 0) << "wraps around at " << c.fps;
    }

    // One frame stands still.
    PixelArtAnimatedGIFView* still = gifView(writeGif(dir, "one.gif", 1), 12);
    EXPECT_EQ(still->frameCount(), 1);
    EXPECT_FALSE(still->isPlaying());
    // The count covers the whole clock, so it also shows that the views replaced by later loads
    // left no timer behind.
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(PixelArtViews, GIFViewLoadsWhenShownAndStopsWhenHidden)
{
    PixelArtAnimatedGIFView* view = gifView(writeGif(dir, "two.gif", 2), 12);
    ASSERT_TRUE(view->isPlaying());
    view->setVisible(false);
    EXPECT_FALSE(view->isPlaying());
    // Hiding cancels the pending step altogether; the timer does not go on running unseen.
    EXPECT_EQ(clock.pendingCount(), 0u);

    // The file changes while hidden; the next showing reads it again.
    writeGif(dir, "two.gif", 4);
    view->setVisible(true);
    ASSERT_TRUE(waitForEvents([view] { return !view->isLoading(); }));
    EXPECT_EQ(view->frameCount(), 4);
    EXPECT_TRUE(view->isPlaying());

    // A file that no longer reads leaves the frames standing still.
    clock.advance(83ms);
    view->setVisible(false);
    QFile::remove(dir.filePath("two.gif"));
    view->setVisible(true);
    ASSERT_TRUE(waitForEvents([view] { return !view->isLoading(); }));
    EXPECT_EQ(view->frameCount(), 4);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_FALSE(view->isPlaying());
}

TEST_F(PixelArtViews, GIFViewDropsTheLoadOfAPathNoLongerShown)
{
    PixelArtAnimatedGIFView* view = gifView(writeGif(dir, "two.gif", 2), 12);
    ASSERT_EQ(view->frameCount(), 2);
    QList<int> counts;
    // Notes the frame count at every change, so frames from a dropped load would show up as an
    // extra entry.
    QObject::connect(view, &PixelArtAnimatedGIFView::framesChanged, view, [&] { counts << view->frameCount(); });
    const QString five = writeGif(dir, "five.gif", 5);
    const QString three = writeGif(dir, "three.gif", 3);
    // No events are processed between the two calls, so the second path is set while the first
    // load is still open. The first call clears the old frames and reports 0; the second finds
    // none left to clear, which is why 0 appears once.
    view->setPath(five);
    view->setPath(three);
    ASSERT_TRUE(waitForEvents([view] { return !view->isLoading(); }));
    // The old frames went at once; only the last path's frames arrived.
    EXPECT_EQ(counts, (QList<int>{0, 3}));

    // A load still on its way when the view leaves the screen is dropped too.
    view->setPath(five);
    view->setVisible(false);
    EXPECT_FALSE(view->isLoading());
    // Lets the worker finish the dropped load and then delivers whatever it posted, so a late
    // result gets its chance to appear before the count is checked.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->frameCount(), 0);
}

TEST_F(PixelArtViews, StatusScreenRedrawsTwelveTimesASecondWhileShown)
{
    scene.load("import QtQuick\nimport QivletConfig\nPixelArtStatusScreenView { width: 80; height: 40; mode: 3 }\n",
               QSize(80, 40));
    auto* screen = qobject_cast<PixelArtStatusScreenView*>(scene.root());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isAnimating());
    // A twelfth of a second in whole milliseconds, the same step the GIF view takes at 12 frames a
    // second.
    EXPECT_EQ(PixelArtStatusScreenView::kRedrawInterval, 83ms);
    screen->setVisible(false);
    EXPECT_FALSE(screen->isAnimating());
    EXPECT_EQ(clock.pendingCount(), 0u);
    screen->setVisible(true);
    EXPECT_TRUE(screen->isAnimating());
    // A hidden window hides it too.
    scene.window().hide();
    // An item's own visible property stays true when its window is hidden, so the view has to
    // follow the window as well.
    EXPECT_FALSE(screen->isAnimating());
    scene.window().show();
    EXPECT_TRUE(screen->isAnimating());
}

TEST(PixelArtStatusScreen, DrawsTheModeLabelAndTheBarsOnTheGrid)
{
    // Modes count from 0 and labels from 1, so mode 3 reads M4.
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(PixelArtStatusScreenView::modeLabel(mode), QStringLiteral("M") + QString::number(mode + 1));

    // On a 400 by 200 canvas a cell is 10 points: the first bar stands on row 15 at
    // column 2, one cell wide, 5 cells high at sin = 1 (t = π/7 s for bar 0) and one
    // cell at sin = -1.
    const auto picture = [](double t) {
        // A new QImage of this size holds undefined pixels, so the black expected around the bars
        // has to be painted by draw itself.
        QImage image(400, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        PixelArtStatusScreenView::draw(painter, QSizeF(400, 200), 0, t);
        return image;
    };
    // The two times lie half a swing apart: a sine of 3.5 t has its argument at π/2 for π/7, the
    // top, and at 3π/2 for 3π/7, the bottom.
    const QImage high = picture(M_PI / 7);
    // Pixel (25, 145) is the middle of column 2, row 14, the lowest cell of the bar, which is lit
    // at either height. Row 12 at y 125 belongs to the tall bar only, and y 155 is already row 15,
    // below its foot.
    const QColor blue = high.pixelColor(25, 145);
    EXPECT_GT(blue.blue(), 150);
    EXPECT_LT(blue.red(), 100);
    EXPECT_EQ(high.pixelColor(25, 125).rgb(), blue.rgb());
    EXPECT_EQ(high.pixelColor(25, 155), QColor(Qt::black));
    EXPECT_EQ(high.pixelColor(32, 145), QColor(Qt::black));  // between bars 0 and 1
    const QImage low = picture(3 * M_PI / 7);
    EXPECT_EQ(low.pixelColor(25, 135), QColor(Qt::black));
    EXPECT_EQ(low.pixelColor(25, 145).rgb(), blue.rgb());

    // The green dot at column 14, row 2.
    EXPECT_GT(high.pixelColor(145, 25).green(), 150);
    EXPECT_LT(high.pixelColor(145, 25).red(), 100);

    // A canvas smaller than the grid uses cells of one point: nothing is drawn below row 20.
    QImage small(20, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    QPainter smallPainter(&small);
    // The canvas is given as 20 by 10 although the image is 30 high. Cells of 10 / 20 = 0.5 points
    // are raised to 1, so the 20 rows end at y 19 and the pixel at y 25 keeps its red.
    PixelArtStatusScreenView::draw(smallPainter, QSizeF(20, 10), 0, 0);
    smallPainter.end();
    EXPECT_EQ(small.pixelColor(10, 25), QColor(Qt::red));
}

TEST(KeyboardCanvasDisplayLayout, ScreenRuleAndBadge)
{
    // The canvas's own rectangle (ratio about 1.8) takes the width rule; 2 and more the height rule.
    const struct {
        QSizeF rect, screen;
    } screens[] = {
        {{242, 134}, {0.86 * 242, 0.43 * 242}},
        {{100, 50}, {86, 43}},
        {{300, 100}, {172, 86}},
        {{199, 100}, {0.86 * 199, 0.43 * 199}},
    };
    for (const auto& s : screens) {
        const QSizeF screen = KeyboardCanvasDisplayLayout::screenSize(s.rect);
        EXPECT_DOUBLE_EQ(screen.width(), s.screen.width()) << s.rect.width() << "x" << s.rect.height();
        EXPECT_DOUBLE_EQ(screen.height(), s.screen.height()) << s.rect.width() << "x" << s.rect.height();
    }

    // An absent count gives no text at all, while 0 or less reads as not uploaded. The second
    // argument changes the text of a positive count only: 70 then reads as not synchronized, and 0
    // stays not uploaded.
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(std::nullopt), std::nullopt);
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(0), QStringLiteral("未上传"));
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(-2), QStringLiteral("未上传"));
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(1), QStringLiteral("✓ 已上传 1 帧"));
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(70), QStringLiteral("✓ 已上传 70 帧"));
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(70, true), QStringLiteral("未同步 · 70 帧"));
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeText(0, true), QStringLiteral("未上传"));
    // Both values fit 0.11 of the argument with a floor of 8: 50 would give 5.5 and is raised.
    EXPECT_EQ(KeyboardCanvasDisplayLayout::badgeFontSize(50), 8);
    EXPECT_DOUBLE_EQ(KeyboardCanvasDisplayLayout::badgeFontSize(100), 11);

    KeyboardCanvasDisplayLayout layout;
    layout.setRectWidth(242);
    layout.setRectHeight(134);
    EXPECT_FALSE(layout.hasBadge());
    // Whether there is a badge depends on a count being set, not on its size; 0 shows the badge,
    // only without the look of an upload.
    layout.setFrameCountValue(0);
    EXPECT_TRUE(layout.hasBadge());
    EXPECT_FALSE(layout.badgeShowsUpload());
    layout.setFrameCountValue(70);
    EXPECT_TRUE(layout.badgeShowsUpload());
    // Green only while the display is written.
    layout.setUnwritten(true);
    EXPECT_FALSE(layout.badgeShowsUpload());
    EXPECT_EQ(layout.badgeText(), QStringLiteral("未同步 · 70 帧"));
    layout.setUnwritten(false);
    EXPECT_DOUBLE_EQ(layout.badgeInset(), 0.025 * 242);
    // An invalid QVariant means no count and takes the badge away again, which setting 0 would not
    // do.
    layout.setFrameCountValue(QVariant());
    EXPECT_FALSE(layout.hasBadge());
}

TEST_F(PixelArtViews, DisplayHotspotShowsTheAnimationWhileTheModeHasOne)
{
    const QString path = writeGif(dir, "two.gif", 2);
    // The handler in the QML collects each selected part in log, which is read back as a property
    // after the click.
    QQuickItem* canvas = scene.load("import QtQuick\nimport QivletConfig\nQivletIslandKeyboardCanvasView {\n"
                                    "  width: 1090; height: 540; property var log: []\n  onSelect: (part) => log.push(part)\n"
                                    "  modeSlot: 2; keyboardPictureFrameCount: 0 }\n",
                                    QSize(1090, 540));
    ASSERT_TRUE(canvas);
    auto* animation = canvas->findChild<PixelArtAnimatedGIFView*>(QStringLiteral("displayAnimation"));
    auto* status = canvas->findChild<PixelArtStatusScreenView*>(QStringLiteral("displayStatusScreen"));
    auto* badge = canvas->findChild<QQuickItem*>(QStringLiteral("pictureStateBadgeText"));
    ASSERT_TRUE(animation && status && badge);
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(animation->isVisible());
    EXPECT_EQ(status->mode(), 2);
    EXPECT_EQ(badge->property("text").toString(), QStringLiteral("未上传"));

    canvas->setProperty("displayAssetPath", path);
    // Visibility changes as soon as the path is set, before a frame is loaded; the frames are
    // waited for separately below.
    EXPECT_TRUE(animation->isVisible());
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(status->isAnimating());
    ASSERT_TRUE(waitForEvents([animation] { return animation->frameCount() == 2; }));

    canvas->setProperty("displayAssetPath", QVariant());
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(animation->isPlaying());

    // The screen keeps 2:1 inside the button; a click selects the display and nothing else.
    auto* screen = canvas->findChild<QQuickItem*>(QStringLiteral("displayScreen"));
    auto* button = canvas->findChild<QQuickItem*>(QStringLiteral("hotspot.oledDisplay"));
    EXPECT_DOUBLE_EQ(screen->width(), 2 * screen->height());
    scene.click(button);
    EXPECT_EQ(canvas->property("log").toStringList(), QStringList{"oledDisplay"});
}
