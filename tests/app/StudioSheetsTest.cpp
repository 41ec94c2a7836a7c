// The studio's device-information, user-centre and display animation preview
// sheets, and the pannable picture of the preview.
#include "AccountPageFixture.h"
#include "RecordingAgentLinkControl.h"
#include "StudioViewFixture.h"

#include "GifWriter.h"
#include "app/studio/DraggableAnimatedGIFPreviewModel.h"
#include "support/WaitUntil.h"
#include "support/WarningLog.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <memory>

// QtGui's entry for synthetic input, which QtTest's mouse functions use.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace {

// A GIF of one frame of `width` × `height` pixels.
void writeGifOfSize(const QString& path, int width, int height)
{
    GifWriter writer(width, height, {0x202020, 0xE0E0E0});
    GifWriter::Frame frame;
    frame.width = width;
    frame.height = height;
    // Each pixel holds index 1, so the frame is filled with the second of the two colours. The
    // buffer must hold width × height entries to match the frame's stated size.
    frame.pixels.assign(std::size_t(width) * std::size_t(height), 1);
    writer.addFrame(frame);
    const auto bytes = writer.finish();
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test goes on and would then fail on
    // the picture it cannot read.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

}  // namespace

// Each axis is held on its own to half of what the image exceeds the stage by, and to 0 where it
// does not exceed it. An image 800 × 600 on a stage of 600 × 400 may move 100 either way; one of
// 900 × 200 may move 150 sideways, and not at all up or down.
TEST(DraggableAnimatedGIFPreviewModel, TheOffsetIsTheCandidateHeldWithinHalfTheExcess)
{
    struct Case {
        const char* what;
        QSizeF image;
        QPointF candidate;
        QPointF offset;
    };
    const QSizeF stage(600, 400);
    const Case cases[] = {
        {"the display's own size never moves", {160, 80}, {250, -120}, {0, 0}},
        {"as large as the stage never moves", {600, 400}, {30, 30}, {0, 0}},
        {"larger on both axes: within the excess", {800, 600}, {40, -60}, {40, -60}},
        {"larger on both axes: stops at half the excess", {800, 600}, {500, -500}, {100, -100}},
        {"wider only moves only sideways", {900, 200}, {-400, 90}, {-150, 0}},
        {"taller only moves only up and down", {300, 700}, {70, 400}, {0, 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggableAnimatedGIFPreviewModel::clampedOffset(c.candidate, c.image, stage), c.offset) << c.what;
}

TEST(DraggableAnimatedGIFPreviewModel, ImageSizeIsTheFilesWhenBothSidesExceedZero)
{
    QTemporaryDir dir;
    // The space, "#" and "?" are deliberate: in a URL put together as plain text, "#" would begin
    // a fragment and "?" a query, cutting the path short. The round trip through toLocalFile()
    // below depends on them.
    const QString gif = dir.filePath(QStringLiteral("mode 1 #a?.gif"));
    writeGifOfSize(gif, 160, 80);
    const QString still = dir.filePath(QStringLiteral("still.png"));
    QImage(300, 200, QImage::Format_RGB32).save(still);
    const QString empty = dir.filePath(QStringLiteral("empty.gif"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, leaving a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString text = dir.filePath(QStringLiteral("notes.gif"));
    {
        // The inner block closes the file, so its bytes are on disk before the model reads it.
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
    }
    // A GIF whose screen says it is 0 pixels wide.
    const QString zeroWide = dir.filePath(QStringLiteral("zero.gif"));
    writeGifOfSize(zeroWide, 4, 4);
    {
        QFile file(zeroWide);
        file.open(QIODevice::ReadWrite);
        QByteArray bytes = file.readAll();
        // The GIF header's six signature bytes come first, then the screen width as two bytes, low
        // byte first. Clearing both makes the width 0 and leaves the height at 4.
        bytes[6] = 0;
        bytes[7] = 0;
        // And the frame's own width.
        const qsizetype frame = bytes.indexOf(QByteArray("\x2C\0\0\0\0\x04\0\x04\0", 9));
        // The pattern is the image separator, left and top at 0, then width 4 and height 4, two
        // bytes each. Not finding it gives -1, which would turn the next write into a change at
        // the wrong place.
        ASSERT_GT(frame, 0);
        // The width's low byte comes after the separator and four bytes of position. Its high byte
        // is 0 already, so this one write takes the width from 4 to 0.
        bytes[frame + 5] = 0;
        // Reading to the end left the position there; without going back the changed bytes would
        // be appended. The length is unchanged, so they cover the old ones exactly.
        file.seek(0);
        file.write(bytes);
    }
    struct Case {
        const char* what;
        QString path;
        QSizeF size;
        bool shown;
    };
    // Whatever cannot be read as a picture still has a size, this one, so a layout never gets an
    // empty one. The missing source, not the size, tells that there is nothing to show.
    const QSizeF fallback(480, 240);
    const Case cases[] = {
        {"a GIF", gif, {160, 80}, true},
        {"a still picture", still, {300, 200}, true},
        {"a missing file", dir.filePath(QStringLiteral("gone.gif")), fallback, false},
        {"an empty file", empty, fallback, false},
        {"a file that holds no picture", text, fallback, false},
        {"a zero-wide GIF", zeroWide, fallback, false},
        {"no path", QString(), fallback, false},
    };
    for (const Case& c : cases) {
        // The static function and a model given the same path must agree, so the size is checked
        // through both.
        EXPECT_EQ(DraggableAnimatedGIFPreviewModel::imageSizeOf(c.path), c.size) << c.what;
        DraggableAnimatedGIFPreviewModel model;
        model.setPath(c.path);
        EXPECT_EQ(model.imageSize(), c.size) << c.what;
        // Only a picture is handed on, by a URL that keeps every character of its path.
        EXPECT_EQ(model.imageSource(), c.shown ? QUrl::fromLocalFile(c.path) : QUrl()) << c.what;
        if (c.shown) {
            EXPECT_EQ(model.imageSource().toLocalFile(), c.path) << c.what;
        }
    }
}

// The offset is the start of the drag plus the distance since its press, held within the limits.
// Ending a drag makes the held offset the next start, and a new path sets both back to zero.
TEST(DraggableAnimatedGIFPreviewModel, ASecondDragContinuesWhereTheFirstEndedAndANewPathRecentres)
{
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.gif"));
    writeGifOfSize(large, 800, 600);
    DraggableAnimatedGIFPreviewModel model;
    // With the picture of 800 × 600 this leaves an excess of 200 on each axis, so the offset may
    // reach 100 in each direction.
    model.setContainerSize({600, 400});
    model.setPath(large);
    model.dragChanged(30, 10);
    // Distances count from the press and are not steps to add up: 30 and then 60 gives 60, not 90.
    model.dragChanged(60, -20);
    EXPECT_EQ(model.offset(), QPointF(60, -20));
    model.dragEnded();
    model.dragChanged(20, 0);
    // The second drag starts from the 60 kept by dragEnded(): 60 + 20 = 80.
    EXPECT_EQ(model.offset(), QPointF(80, -20));
    // Past the limit it stays there, and the next drag starts from the limit.
    model.dragChanged(400, -400);
    // Unheld this would be 60 + 400 = 460 and -20 - 400 = -420.
    EXPECT_EQ(model.offset(), QPointF(100, -100));
    model.dragEnded();
    // Starting from the held 100 gives 70 at once. Had the unheld 460 been kept, the picture would
    // seem stuck until the pointer had come back 360 pixels.
    model.dragChanged(-30, 0);
    EXPECT_EQ(model.offset(), QPointF(70, -100));
    model.dragEnded();

    const QString other = dir.filePath(QStringLiteral("other.gif"));
    writeGifOfSize(other, 700, 500);
    model.setPath(other);
    EXPECT_EQ(model.imageSize(), QSizeF(700, 500));
    EXPECT_EQ(model.offset(), QPointF(0, 0));
    EXPECT_EQ(model.dragStartOffset(), QPointF(0, 0));
    // The new picture exceeds the stage by 100 on each axis, so 10 lies well within its limit of
    // 50. The result shows that nothing of the earlier (70, -100) is carried over.
    model.dragChanged(10, 0);
    EXPECT_EQ(model.offset(), QPointF(10, 0));
}

namespace {

// The standalone studio on the simulated keyboard, handed the keyboard's link and an
// agent link, with an account on secrets in memory for the user centre.
class StudioSheetsTest : public StudioViewFixture {
protected:
    // `firstModePicture`: the first mode's chosen picture.
    void open(const QString& firstModePicture = {})
    {
        // The generation and the stored configuration are set before makeStudio(), so the studio
        // begins with them and the picture is already chosen when the view loads.
        setGeneration(QStringLiteral("zv2"));
        if (!firstModePicture.isEmpty()) {
            QivletStudioDraft draft = defaultConfiguration();
            // The mode is a copy: changing it leaves the draft as it was until updateMode() puts
            // it back.
            QivletModeDraft mode = draft.draft(QivletModeSlot(0));
            mode.oled.localAssetPath = firstModePicture;
            draft.updateMode(mode);
            storeConfiguration(draft);
        }
        sim.connected();
        makeStudio(QivletStudioPresentation::standalone);
        QQmlContext* context = scene.engine().rootContext();
        // These names must exist before the load, since the QML text below refers to them. The
        // context keeps plain pointers and takes no ownership, so the fixture has to keep all
        // three objects alive while the view uses them.
        context->setContextProperty(QStringLiteral("testStudio"), studio.get());
        context->setContextProperty(QStringLiteral("testLink"), sim.link.get());
        context->setContextProperty(QStringLiteral("testAgent"), &agentLink);
        QString error;
        ASSERT_TRUE(scene.load("import QtQuick\nimport QivletConfig\n"
                               "QivletStudioView { width: 1180; height: 680; studio: testStudio; bleManager: testLink;"
                               " agentLink: testAgent }\n",
                               QSize(1180, 680), &error))
            << qPrintable(error);
        activate(scene.window());
        settle();
    }
    static void activate(QWindow& window)
    {
        window.requestActivate();
        // Focus arrives with events, so it is waited for, at most 50 rounds of up to 10 ms each.
        // Running out is no failure here; a test that depends on the focus has to check it itself.
        for (int i = 0; i < 50 && QGuiApplication::focusWindow() != &window; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void TearDown() override
    {
        // The base goes first so that warnings logged while it tears down count too. Any warning
        // left fails the test, so one that is expected must be removed from the list beforehand.
        StudioViewFixture::TearDown();
        EXPECT_EQ(warnings.lines.join('\n').toStdString(), "");
    }
    // Popups are objects but not items, so they are looked for in the object tree. Null means that
    // the popup has not been made yet or is gone, which isOpen() takes as closed.
    QObject* popup(const QString& name) const { return scene.root()->findChild<QObject*>(name); }
    static bool isOpen(QObject* popup) { return popup && popup->property("visible").toBool(); }
    // The popup's frame in the window.
    static QRectF frameOf(QObject* popup)
    {
        // A popup has no geometry in the scene of its own; the item around its content has. That
        // item includes the padding, so its size is the whole sheet's.
        auto* content = popup->property("contentItem").value<QQuickItem*>();
        auto* frame = content ? content->parentItem() : nullptr;
        return frame ? frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())) : QRectF();
    }
    QQuickItem* flickableOf(const QString& scrollView)
    {
        // The content item of a ScrollView is the Flickable that does the scrolling, where
        // contentY and contentHeight are read.
        QQuickItem* scroll = item(scrollView);
        return scroll ? scroll->property("contentItem").value<QQuickItem*>() : nullptr;
    }
    void selectMode(int slot)
    {
        studio->setSelectedModeValue(slot);
        settle();
    }
    // Through the window system's input, as QtTest's mouse functions send it, so that
    // each move knows where its press was.
    void pointer(QEvent::Type type, QPoint at)
    {
        // A move names no button as its cause but still reports the left one as held; a release
        // reports none held. Moves sent from here are therefore always part of a drag.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // Time must go forward from event to event, so the count lives in the fixture and runs on
        // through every drag of a test.
        m_timestamp += 20;
        qt_handleMouseEvent(&scene.window(), at, scene.window().mapToGlobal(QPointF(at)), held, button, type, {}, m_timestamp);
        QCoreApplication::processEvents();
    }
    void press(QPoint at) { pointer(QEvent::MouseButtonPress, at); }
    void moveBy(QPoint from, QPoint by)
    {
        // Several small moves let the drag pass its threshold on the way, as a hand would.
        // Multiplying before dividing makes the eighth step land exactly on the full distance: -40
        // goes by -5 at a time and ends at -40.
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, from + by * step / 8);
    }
    void release(QPoint at)
    {
        pointer(QEvent::MouseButtonRelease, at);
        settle();
    }
    void drag(QPoint from, QPoint by)
    {
        press(from);
        moveBy(from, by);
        release(from + by);
    }
    QObject* previewModel()
    {
        // Null at any link of this chain gives null, which the tests read as no picture being
        // shown.
        QQuickItem* picture = item(QStringLiteral("oledPreviewPicture"));
        auto* view = picture ? picture->property("item").value<QQuickItem*>() : nullptr;
        return view ? view->property("model").value<QObject*>() : nullptr;
    }

    int m_timestamp = 0;
    // A member, so that it listens from before open() until after the base's teardown.
    WarningLog warnings;
    AccountPageFixture account;
    RecordingAgentLinkControl agentLink;
};

}  // namespace

TEST_F(StudioSheetsTest, EachSheetOpensWithItsFlagInsideTheWindowAndItsCloseClearsIt)
{
    open();
    struct Case {
        const char* flag;
        const char* sheet;
        const char* closeButton;
        QSizeF size;
        bool escapeCloses;
    };
    // The main window's minimum size leaves the sheets of 720 and 680 a margin of 12.
    const Case cases[] = {
        {"showsDeviceInfo", "deviceInfoSheet", "deviceInfoCloseButton", {720, 656}, true},
        {"showsCloudAccount", "cloudAccountSheet", "cloudAccountCloseButton", {560, 656}, false},
        {"showsOLEDPlaybackPreview", "oledPreviewSheet", "oledPreviewCloseButton", {760, 580}, true},
    };
    const QRectF window(0, 0, 1180, 680);
    for (const Case& c : cases) {
        // Each is made when first wanted.
        EXPECT_FALSE(popup(QString::fromLatin1(c.sheet))) << c.sheet;
        // Set by name through the property system, so one loop can serve all three sheets.
        studio->setProperty(c.flag, true);
        settle();
        QObject* sheet = popup(QString::fromLatin1(c.sheet));
        ASSERT_TRUE(sheet) << c.sheet;
        ASSERT_TRUE(isOpen(sheet)) << c.sheet;
        const QRectF frame = frameOf(sheet);
        EXPECT_EQ(frame.size(), c.size) << c.sheet;
        EXPECT_TRUE(window.contains(frame)) << c.sheet;

        key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(isOpen(sheet), !c.escapeCloses) << c.sheet;
        EXPECT_EQ(studio->property(c.flag).toBool(), !c.escapeCloses) << c.sheet;
        // Escape must leave the account sheet and its flag alone, so its button closes it here.
        // Every sheet is then closed before the next round, and setting the flag again is a real
        // change.
        if (!c.escapeCloses) {
            click(QString::fromLatin1(c.closeButton));
            EXPECT_FALSE(isOpen(sheet)) << c.sheet;
            EXPECT_FALSE(studio->property(c.flag).toBool()) << c.sheet;
        }
        // Its close button closes it as well; so does the flag cleared elsewhere.
        studio->setProperty(c.flag, true);
        settle();
        click(QString::fromLatin1(c.closeButton));
        EXPECT_FALSE(isOpen(sheet)) << c.sheet;
        EXPECT_FALSE(studio->property(c.flag).toBool()) << c.sheet;
        studio->setProperty(c.flag, true);
        settle();
        // Clearing the flag from outside must close the popup too: the two are tied in both
        // directions.
        studio->setProperty(c.flag, false);
        settle();
        EXPECT_FALSE(isOpen(sheet)) << c.sheet;
    }
    // With every sheet closed, the title is not in the scene at all, and text() answers with a
    // placeholder holding the name.
    EXPECT_EQ(text(QStringLiteral("deviceInfoTitle")), QStringLiteral("<missing deviceInfoTitle>"));
    studio->setShowsDeviceInfo(true);
    studio->setShowsCloudAccount(false);
    settle();
    EXPECT_EQ(text(QStringLiteral("deviceInfoTitle")), QStringLiteral("设备信息 · Agent"));
    studio->setShowsDeviceInfo(false);
    studio->setShowsCloudAccount(true);
    settle();
    EXPECT_EQ(text(QStringLiteral("cloudAccountTitle")), QStringLiteral("用户中心"));
    EXPECT_TRUE(item(QStringLiteral("accountCard_hero"))) << "the account page shows its hero";
}

TEST_F(StudioSheetsTest, TheDevicePageScrollsInsideTheSheetUnderItsTitleBar)
{
    agentLink.installed = true;
    agentLink.running = true;
    open();
    studio->setShowsDeviceInfo(true);
    settle();
    QQuickItem* flickable = flickableOf(QStringLiteral("deviceInfoScroll"));
    ASSERT_TRUE(flickable);
    QQuickItem* page = item(QStringLiteral("deviceInfoPage"))->property("item").value<QQuickItem*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("bleManager").value<QObject*>(), sim.link.get());
    EXPECT_EQ(page->property("agentLink").value<QObject*>(), &agentLink);
    EXPECT_EQ(page->property("chrome").toString(), QStringLiteral("systemForm"));
    // The page is laid out whole, so that the sheet, not the page, scrolls.
    QQuickItem* form = item(QStringLiteral("formBody"));
    ASSERT_TRUE(form);
    EXPECT_GE(form->height(), form->property("contentHeight").toReal());
    // This is also the furthest contentY can go. If it were 0, the checks on scrolling below would
    // prove nothing.
    const qreal overflow = flickable->property("contentHeight").toReal() - flickable->height();
    ASSERT_GT(overflow, 0) << "the page fits the sheet: nothing to scroll";
    // The wheel over the page scrolls the sheet: nothing inside the page takes it.
    const QPointF overPage = page->mapToScene(QPointF(page->width() / 2, 120));
    // An angle of -120 is one notch of an ordinary wheel towards the user, which moves the content
    // up and contentY above 0. The move may take several frames, hence the wait after it.
    QWheelEvent wheel(overPage, scene.window().mapToGlobal(overPage), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&scene.window(), &wheel);
    ASSERT_TRUE(waitForEvents([&] { return flickable->property("contentY").toReal() > 0; }, std::chrono::seconds(3)))
        << "a turn of the wheel over the page leaves the sheet where it was";
    flickable->setProperty("contentY", 0);
    settle();
    // The bar shows before any scrolling.
    QQuickItem* bar = item(QStringLiteral("deviceInfoScrollBar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->property("policy").toInt(), 2) << "ScrollBar.AlwaysOn";
    EXPECT_GT(bar->property("opacity").toReal(), 0);
    // The size is the visible share of the content, so less than 1 means there is more to scroll
    // to.
    EXPECT_LT(bar->property("size").toReal(), 1);
    QQuickItem* title = item(QStringLiteral("deviceInfoTitleChrome"));
    const qreal titleY = title->mapToScene(QPointF(0, 0)).y();
    flickable->setProperty("contentY", overflow);
    settle();
    EXPECT_EQ(title->mapToScene(QPointF(0, 0)).y(), titleY);
    // Scrolled to its end, the last section lies inside the sheet.
    QQuickItem* last = item(QStringLiteral("section_log"));
    ASSERT_TRUE(last);
    const QRectF shown = flickable->mapRectToScene(QRectF(0, 0, flickable->width(), flickable->height()));
    const QRectF lastFrame = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
    // The two checks belong together: the first says the section's end is not cut off below, the
    // second that it has not been scrolled out above.
    EXPECT_LE(lastFrame.bottom(), shown.bottom());
    EXPECT_GE(lastFrame.bottom(), shown.top());
}

TEST_F(StudioSheetsTest, TheDeviceSheetBringsItsWindowToTheKeyboard)
{
    open();
    // Another window has to hold the focus first. open() already activated the studio's, so
    // without this the last check would pass even if the sheet did nothing.
    QWindow other;
    other.resize(200, 100);
    other.show();
    activate(other);
    ASSERT_EQ(QGuiApplication::focusWindow(), &other);
    studio->setShowsDeviceInfo(true);
    settle();
    for (int i = 0; i < 50 && QGuiApplication::focusWindow() != &scene.window(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(QGuiApplication::focusWindow(), &scene.window());
    // The window system here cannot raise a window, and says so.
    warnings.lines.removeAll(QStringLiteral("This plugin does not support raise()"));
}

TEST_F(StudioSheetsTest, OnlyOneAgentAlertShowsOverTheDevicePageAndItStaysWhenTheSheetCloses)
{
    // Both report the agent manager's one alert; answering either answers both.
    const auto raise = [&](const QString& text) {
        // Both copies are filled before either one signals, so whoever reacts to the first signal
        // finds the second copy in agreement.
        agent.alert = text;
        agentLink.alert = text;
        emit agent.agentUserAlertChanged();
        agentLink.publish();
        settle();
    };
    // Dismissing on the page goes to the link alone, so this hook passes it on to the studio's
    // agent, as one shared manager would. Otherwise the studio would raise the answered alert
    // again once the sheet closed.
    agentLink.onCall = [&](const QString& call) {
        if (call == QLatin1String("dismissAgentUserAlert")) {
            agentLink.alert.reset();
            agent.clearAgentUserAlert();
            agentLink.publish();
        }
    };
    open();
    for (const bool answered : {false, true}) {
        studio->setShowsDeviceInfo(true);
        settle();
        raise(QStringLiteral("Agent 已安装但未能启动。"));
        // Looked up anew in each round, since the page of the round before has been deleted
        // together with its alert.
        QObject* pageAlert = popup(QStringLiteral("agentUserAlert"));
        ASSERT_TRUE(isOpen(pageAlert)) << answered;
        EXPECT_FALSE(isOpen(popup(QStringLiteral("agentAlert")))) << answered;
        if (answered) {
            click(QStringLiteral("alertButton_好"));
            EXPECT_FALSE(isOpen(pageAlert));
        }
        studio->setShowsDeviceInfo(false);
        settle();
        // The page let go is gone, as the event loop would have it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Not answered on the page, the studio shows it once the sheet has gone.
        EXPECT_EQ(isOpen(popup(QStringLiteral("agentAlert"))), !answered) << answered;
        // Answering in the studio clears only the agent's copy. The link's is cleared by hand, or
        // the next round would open its page with the old alert already up.
        if (!answered) {
            click(QStringLiteral("alertButton_好"));
            EXPECT_FALSE(studio->hasAgentUserAlert());
            agentLink.alert.reset();
        }
    }
}

TEST_F(StudioSheetsTest, ThePreviewShowsTheModeAsItWasWhenTheSheetOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("first.gif"));
    writeGifOfSize(path, 160, 80);
    open(path);
    // The fourth mode holds no picture of its own.
    selectMode(3);
    ASSERT_TRUE(studio->oledPreviewAssetPath().isEmpty());
    studio->setShowsOLEDPlaybackPreview(true);
    settle();
    EXPECT_EQ(text(QStringLiteral("oledPreviewTitle")), QStringLiteral("Mode 4 动图预览"));
    EXPECT_EQ(text(QStringLiteral("oledPreviewExplanation")), QStringLiteral("这里展示的是你刚选中的 GIF 动图文件。"));
    EXPECT_TRUE(item(QStringLiteral("oledPreviewEmpty")));
    EXPECT_FALSE(previewModel());
    // The stage keeps within its bounds, clipping what is dragged.
    QQuickItem* stage = item(QStringLiteral("oledPreviewStage"));
    EXPECT_TRUE(stage->clip());
    EXPECT_GE(stage->height(), 240);
    EXPECT_LE(stage->height(), 460);

    // A mode key moved the mode while it shows: the sheet keeps what it opened with.
    selectMode(0);
    EXPECT_EQ(text(QStringLiteral("oledPreviewTitle")), QStringLiteral("Mode 4 动图预览"));
    key(Qt::Key_Escape);
    settle();
    studio->setShowsOLEDPlaybackPreview(true);
    settle();
    EXPECT_EQ(text(QStringLiteral("oledPreviewTitle")), QStringLiteral("Mode 1 动图预览"));
    EXPECT_FALSE(item(QStringLiteral("oledPreviewEmpty")));
    ASSERT_TRUE(previewModel());
    EXPECT_EQ(previewModel()->property("imageSource").toUrl(), QUrl::fromLocalFile(path));
    EXPECT_EQ(previewModel()->property("imageSize").toSizeF(), QSizeF(160, 80));
}

TEST_F(StudioSheetsTest, ADragPansALargePictureAndAFileReplacedMeanwhileShowsAtTheNextOpening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mine.gif"));
    writeGifOfSize(path, 1000, 700);
    open(path);
    ASSERT_EQ(studio->oledPreviewAssetPath(), path);
    studio->setShowsOLEDPlaybackPreview(true);
    settle();
    QObject* model = previewModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->property("imageSize").toSizeF(), QSizeF(1000, 700));
    QQuickItem* picture = item(QStringLiteral("animatedGIFPreview"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(QSizeF(picture->width(), picture->height()), QSizeF(1000, 700));
    // The container is read from the model, so the limits follow the sheet's real layout and not a
    // number fixed here. They use the same rule of half the excess as clampedOffset().
    const QSizeF container = model->property("containerSize").toSizeF();
    const QPointF limit((1000 - container.width()) / 2, (700 - container.height()) / 2);
    // Both must be above 0, or the picture could not move on that axis and the drags below would
    // show nothing.
    ASSERT_GT(limit.x(), 0);
    ASSERT_GT(limit.y(), 0);
    const QPoint middle = centre(item(QStringLiteral("oledPreviewStage")));
    // The scene position of the picture's own centre while the offset is zero; later positions are
    // measured from it.
    const QPointF centred = picture->mapToScene(QPointF(500, 350));

    // Short of the drag's 10 px nothing moves.
    drag(middle, {6, 0});
    EXPECT_EQ(model->property("offset").toPointF(), QPointF(0, 0));
    // Further than the excess allows, it stops where its edge meets the stage's.
    drag(middle, {600, -600});
    // A drag of 600 passes the limit whatever the stage's size: half the excess is below 500
    // across and below 350 down. Dragging upwards makes the vertical offset negative.
    EXPECT_EQ(model->property("offset").toPointF(), QPointF(limit.x(), -limit.y()));
    EXPECT_EQ(picture->mapToScene(QPointF(500, 350)), centred + QPointF(limit.x(), -limit.y()));
    // The next drag goes on from there; the file replaced meanwhile changes nothing.
    press(middle);
    // Written between press and move, while the drag is under way: a picture read again now would
    // drop to 160 × 80 and lose its offset.
    writeGifOfSize(path, 160, 80);
    moveBy(middle, {-40, 0});
    release(middle + QPoint(-40, 0));
    // All 40 pixels count, though a drag only begins after 10: once begun, the distance is taken
    // from the press.
    EXPECT_EQ(model->property("offset").toPointF(), QPointF(limit.x() - 40, -limit.y()));
    EXPECT_EQ(model->property("imageSize").toSizeF(), QSizeF(1000, 700));

    // Opened again, it shows the file as it is now, centred, and a picture that fits stays put.
    click(QStringLiteral("oledPreviewCloseButton"));
    studio->setShowsOLEDPlaybackPreview(true);
    settle();
    // Fetched again because the earlier pointer belongs to the closed sheet's picture and must not
    // be used any more.
    model = previewModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->property("imageSize").toSizeF(), QSizeF(160, 80));
    EXPECT_EQ(model->property("offset").toPointF(), QPointF(0, 0));
    drag(middle, {120, 80});
    EXPECT_EQ(model->property("offset").toPointF(), QPointF(0, 0));
    picture = item(QStringLiteral("animatedGIFPreview"));
    // The small picture's centre, (80, 40), falls on the same point as the large one's (500, 350)
    // did: both are centred on the stage.
    EXPECT_EQ(picture->mapToScene(QPointF(80, 40)), QPointF(centred));
    // Closed while the window draws, so the picture's frame is let go with it.
    click(QStringLiteral("oledPreviewCloseButton"));
}
