/*
 * Checks how the display inspector takes, refuses, clears and restores a mode's picture, using
 * real image files and a studio on the simulated link. A choice that needs a frame count is
 * answered later, from background work, so a test runs the event loop and the manual clock before
 * it looks. The results are read in two places: the mode's display draft and the studio's status
 * message. Slots count from 0 while the texts count from 1, so S::mode1 appears as "Mode 2".
 */
#include "StudioFixture.h"

#include "keyboard/OLEDFrameEncodingError.h"
#include "studio/StudioDisplayInspector.h"

#include <QImage>
#include <QThreadPool>

namespace {

using S = QivletModeSlot;

// Each test gets a fresh studio and an empty folder for its picture files.
class DisplayInspector : public StudioFixture {
protected:
    DisplayInspector()
    {
        // The studio must exist before its inspector can be fetched. A test that calls
        // makeStudio() again has to fetch the inspector anew, as this pointer belongs to the first
        // studio.
        makeStudio();
        inspector = studio->displayInspector();
    }

    QString file(const QString& name) const { return files.filePath(name); }
    // Writes the file on every call and returns its path, so using a name twice overwrites the
    // earlier file. A failed write is reported by the assertion inside writeGif, but the path is
    // still returned.
    QString gif(const QString& name, int frames) const
    {
        writeGif(file(name), frames);
        return file(name);
    }
    // Chooses the file and lets the check answer.
    void choose(const QString& path)
    {
        inspector->selectOLEDGIF(path);
        // ASSERT_TRUE leaves only this helper when the check never ends; the calling test goes on
        // with its own expectations.
        ASSERT_TRUE(runUntil([this] { return !inspector->isCheckingFile(); }));
    }
    // Reads by slot rather than by selection, so a test can look at a mode that is not the
    // selected one.
    QivletOLEDDraft display(S slot) const { return studio->studioDraft().draft(slot).oled; }

    QTemporaryDir files;
    StudioDisplayInspector* inspector = nullptr;
};

}  // namespace

TEST_F(DisplayInspector, AcceptsUpToSeventyFramesAndCountsStillImagesAsOne)
{
    studio->setSelectedMode(S::mode1);
    choose(gif("seventy.gif", 70));
    EXPECT_EQ(display(S::mode1).localAssetPath, file("seventy.gif"));
    EXPECT_EQ(display(S::mode1).statusLine, "已选 70 帧图片预览；写入时将上传到 Mode 2 固定分区。");
    EXPECT_EQ(studio->syncStatusMessage(), "已更新 Mode 2 的 LCD 预览；写入设备请使用底部通用按钮。");
    // Choosing a file leaves the mode's speed at its default of 12.
    EXPECT_EQ(display(S::mode1).framesPerSecond, 12);
    // canPreviewPlayback() and previewImageSource() take no slot and answer for the selected mode,
    // so it is selected again after choose() has run the clock.
    studio->setSelectedMode(S::mode1);
    EXPECT_TRUE(inspector->canPreviewPlayback());
    EXPECT_EQ(inspector->previewImageSource(), QUrl::fromLocalFile(file("seventy.gif")));
    EXPECT_TRUE(studio->partIsDirty(QivletStudioPart::oledDisplay));

    for (const char* format : {"png", "jpg", "tiff"}) {
        QImage still(32, 16, QImage::Format_RGB32);
        still.fill(Qt::red);
        const QString path = file(QStringLiteral("still.") + format);
        ASSERT_TRUE(still.save(path)) << format;
        // The keyboard follows the studio's mode a little later; the choice is the mode's at once.
        studio->setSelectedMode(S::mode0);
        choose(path);
        EXPECT_EQ(display(S::mode0).localAssetPath, path) << format;
        EXPECT_EQ(display(S::mode0).statusLine, "已选 1 帧图片预览；写入时将上传到 Mode 1 固定分区。") << format;
    }
}

TEST_F(DisplayInspector, RefusalsNameTheLimitAndKeepTheAcceptedFile)
{
    const QString accepted = gif("two.gif", 2);
    choose(accepted);
    // A speed other than the default 12 shows below that neither a new file nor a refusal resets
    // it.
    inspector->setOLEDFramesPerSecond(20);

    // Exactly the limit passes the size check; one byte more is refused before any reading.
    QFile exact(file("exact.gif"));
    ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
    QFile source(accepted);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    exact.write(source.readAll());
    // Growing the file pads it with zero bytes after the GIF data, so it has exactly the allowed
    // size and still reads as two frames.
    exact.resize(StudioDisplayInspector::kMaxSourceFileBytes);
    exact.close();
    choose(file("exact.gif"));
    EXPECT_EQ(display(S::mode0).localAssetPath, file("exact.gif"));

    QFile large(file("large.gif"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // The file holds no image at all. Had it been decoded first, the answer would be the
    // unreadable-file text, so the size text proves that the size is checked first.
    large.resize(StudioDisplayInspector::kMaxSourceFileBytes + 1);
    large.close();
    // The numbers are written out instead of using the constant: 2 × 1024 × 1024 = 2,097,152 bytes
    // is the limit, and the file has one more. A changed limit therefore shows up here.
    const QString tooLarge = OLEDFrameEncodingError::sourceFileTooLarge(2'097'153, 2'097'152).userText();
    ASSERT_TRUE(tooLarge.startsWith("图片源文件约 "));
    inspector->selectOLEDGIF(file("large.gif"));
    // The size refusal is given within the call itself, without any turn of the event loop.
    EXPECT_FALSE(inspector->isCheckingFile());

    const struct {
        QString path, text;
    } refusals[] = {
        {file("large.gif"), tooLarge},
        {gif("seventy-one.gif", 71), "当前动图共有 71 帧，超过单模式上限 70 帧。请减少帧数或缩短动图后再试。"},
        {file("missing.gif"), "无法读取 GIF 文件。"},
    };
    // A refusal replaces the status line but not the file or its speed. The refusals follow one
    // another without a reset, so each must also overwrite the text of the one before.
    for (const auto& r : refusals) {
        choose(r.path);
        EXPECT_EQ(studio->syncStatusMessage(), r.text);
        EXPECT_EQ(display(S::mode0).statusLine, r.text);
        EXPECT_EQ(display(S::mode0).localAssetPath, file("exact.gif"));
        EXPECT_EQ(display(S::mode0).framesPerSecond, 20);
    }

    // A cancelled dialog hands over nothing, and nothing changes.
    const QStringList before = *statusLines;
    const QivletStudioDraft draft = studio->studioDraft();
    inspector->selectOLEDGIF(QUrl());
    // The list grows with every change signal, so this also catches a message that was set and
    // then put back.
    EXPECT_EQ(*statusLines, before);
    EXPECT_EQ(studio->studioDraft(), draft);
}

TEST_F(DisplayInspector, ALaterChoiceSupersedesAPendingOneAndTheAnswerGoesToItsMode)
{
    const QString refused = gif("seventy-one.gif", 71);
    const QString two = gif("two.gif", 2);
    inspector->selectOLEDGIF(refused);
    // No events are processed between the two calls, so the first check cannot have delivered its
    // answer yet.
    inspector->selectOLEDGIF(two);
    // The mode changes while the check is on its way: the choice stays Mode 1's.
    studio->setSelectedMode(S::mode2);
    ASSERT_TRUE(runUntil([this] { return !inspector->isCheckingFile(); }));
    EXPECT_EQ(display(S::mode0).localAssetPath, two);
    EXPECT_EQ(display(S::mode0).statusLine, "已选 2 帧图片预览；写入时将上传到 Mode 1 固定分区。");
    // The refusal of the first file would name its 71 frames. Looking through all recorded
    // messages catches it even if the later answer has already replaced it.
    for (const QString& line : *statusLines)
        EXPECT_FALSE(line.contains("71")) << qPrintable(line);

    // Clear drops a check on its way too.
    studio->setSelectedMode(S::mode0);
    inspector->selectOLEDGIF(gif("three.gif", 3));
    inspector->clearCurrentOLED();
    EXPECT_FALSE(inspector->isCheckingFile());
    // Lets the abandoned job finish and delivers whatever it posted. Without these two steps the
    // last expectation could pass just because the answer had not arrived yet.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(display(S::mode0).localAssetPath, std::nullopt);
}

TEST_F(DisplayInspector, ClearAndRestoreTheFactoryAnimation)
{
    // Slot 0 has a factory animation and slot 3 has none, so restoring gives a path in one case
    // and leaves it empty in the other.
    const struct {
        S slot;
        QString clearLine, restoreMessage;
        std::optional<QString> restored;
    } cases[] = {
        {S::mode0, "Claude Code · 权限 ↵ / Esc。", "Mode 1 LCD 已恢复默认（claude_0.gif，12 FPS）；请点「写入键盘」同步到设备。",
         defaultAsset("claude_0")},
        {S::mode3, "自定义模式。", "Mode 4 LCD 已恢复默认（固件默认，12 FPS）；请点「写入键盘」同步到设备。", std::nullopt},
    };
    for (const auto& c : cases) {
        studio->setSelectedMode(c.slot);
        choose(gif("two.gif", 2));
        studio->setSelectedMode(c.slot);
        inspector->setOLEDFramesPerSecond(20);

        inspector->clearCurrentOLED();
        EXPECT_EQ(display(c.slot).localAssetPath, std::nullopt);
        EXPECT_EQ(display(c.slot).statusLine, c.clearLine);
        // Clearing removes the picture but keeps the chosen speed of 20; only restoring brings
        // back 12.
        EXPECT_EQ(display(c.slot).framesPerSecond, 20);
        EXPECT_FALSE(inspector->canPreviewPlayback());
        EXPECT_EQ(studio->syncStatusMessage(),
                  QStringLiteral("Mode %1 LCD 动图已清空；写入键盘后设备端才会更新。").arg(int(c.slot) + 1));

        inspector->restoreDefaultOLED();
        EXPECT_EQ(display(c.slot).localAssetPath, c.restored);
        // Restoring leaves the same line as clearing, because the mode's default text does not
        // depend on whether it has an animation.
        EXPECT_EQ(display(c.slot).statusLine, c.clearLine);
        EXPECT_EQ(display(c.slot).framesPerSecond, 12);
        EXPECT_EQ(inspector->canPreviewPlayback(), c.restored.has_value());
        EXPECT_EQ(studio->syncStatusMessage(), c.restoreMessage);
    }
}

TEST_F(DisplayInspector, SpeedIsClampedAndTextsFollowTheSelectedMode)
{
    // Pairs of requested and resulting speed. Values outside 1 to 30 move to the nearer end, so 0
    // and -5 become 1 and 45 becomes 30.
    const std::pair<int, int> speeds[] = {{0, 1}, {-5, 1}, {1, 1}, {17, 17}, {30, 30}, {45, 30}};
    const QString status = studio->syncStatusMessage();
    for (const auto& [in, out] : speeds) {
        inspector->setOLEDFramesPerSecond(in);
        EXPECT_EQ(inspector->oledFramesPerSecond(), out) << in;
    }
    // The title shows the clamped result of the last pair, 30, not the 45 that was asked for.
    EXPECT_EQ(inspector->framesPerSecondTitle(), "播放速度 30 FPS");
    EXPECT_EQ(studio->syncStatusMessage(), status);

    studio->setSelectedMode(S::mode3);
    EXPECT_EQ(inspector->targetTitle(), "当前目标：Mode 4");
    // The speed belongs to the mode: the loop left the first mode at 30, and this one still has
    // its own 12.
    EXPECT_EQ(inspector->oledFramesPerSecond(), 12);
    EXPECT_EQ(inspector->statusLine(), "自定义模式。");
    // A mode without a picture gives an invalid value rather than an empty path.
    EXPECT_FALSE(inspector->assetPathValue().isValid());

    inspector->showPlaybackPreview();
    EXPECT_TRUE(studio->showsOLEDPlaybackPreview());
}
