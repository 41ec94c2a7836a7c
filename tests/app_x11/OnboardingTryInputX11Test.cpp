// The onboarding's try-input step on the X display: a dictation started and ended
// with the step's own button writes its text into the step's box, as it writes
// into any focused field, without the panel copying it there.

#include "app/onboarding/ContentViewModel.h"
#include "foundation/NotificationCenter.h"
#include "navigation/FeatureCoachTipController.h"
#include "platform/Clipboard.h"
#include "platform/FakeKeyEventTap.h"
#include "platform/FakeSystemSettingsOpener.h"
#include "platform/FocusedWindow.h"
#include "platform/PasteKeystroke.h"
#include "platform/PasteOffer.h"
#include "platform/SyntheticKeyLedger.h"
#include "platform/X11InputAccess.h"
#include "platform/XTestKeyPoster.h"
#include "support/QuickScene.h"
#include "support/SpeechServiceFixture.h"
#include "support/X11TestDisplay.h"
#include "voice/VoiceRelayService.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace std::chrono_literals;

TEST(OnboardingTryInputX11, ADictationByTheStepsButtonLandsInItsBox)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    SpeechServiceFixture f;
    // Typing uses the real X access, clipboard and focused window, while time comes from the
    // fixture's scheduler. Keys scheduled on it go out only when the test advances that clock.
    X11InputAccess access;
    XTestKeyPoster keys(f.scheduler, SyntheticKeyLedger::shared());
    f.typingAccess = &access;
    f.typingClipboard = &Clipboard::system();
    f.typingOffer = &PasteOffer::system();
    f.typingPaste = &PasteKeystroke::system();
    f.typingKeys = &keys;
    f.typingFocus = &FocusedWindow::system();
    f.defaults->setBool(NativeSpeechTranscriptionService::kShortPressQivTypeKey, false);
    NativeSpeechTranscriptionService& speech = f.makeService();
    speech.performPermissionRead(false);

    FakeKeyEventTap tap;
    NotificationCenter notifications;
    VoiceRelayService::Options relayOptions;
    relayOptions.tap = &tap;
    relayOptions.inputAccess = &f.inputAccess;
    relayOptions.notifications = &notifications;
    relayOptions.scheduler = &f.scheduler;
    relayOptions.defaults = f.defaults.get();
    relayOptions.logPath = f.home.file(QStringLiteral("voice-relay.log"));
    VoiceRelayService relay(relayOptions);
    FeatureCoachTipController tips(f.defaults.get());
    FakeSystemSettingsOpener opener;
    ContentViewModel content({relay, speech, *f.defaults, tips, opener, f.scheduler});

    QuickScene scene;
    QString error;
    QQuickItem* view = scene.load("import QtQuick\nimport QivletConfig\nUnifiedQivletOnboardingView { width: 1180; height: 680 }\n",
                                  QSize(1180, 680), &error);
    ASSERT_TRUE(view) << qPrintable(error);
    view->setProperty("content", QVariant::fromValue(&content));
    QObject* frame = view->property("model").value<QObject*>();
    ASSERT_TRUE(frame);
    // Called by name because the view hands out its model as a plain QObject. The argument type
    // has to match the method's int parameter for the call to be found.
    QMetaObject::invokeMethod(frame, "moveToStep", Q_ARG(int, 3));
    scene.window().setPosition(60, 60);
    // Server clicks land on whatever is at the given screen position, and keys go to the focused
    // window. So the window has to be exposed and active before either is sent.
    scene.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.window(), 20000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window(), 20000));

    QQuickItem* field = scene.findItem(QStringLiteral("tryInputField"));
    QQuickItem* toggle = scene.findItem(QStringLiteral("tryInputToggleButton"));
    ASSERT_TRUE(field && toggle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000)) << "the box holds the focus unclicked";
    ASSERT_TRUE(toggle->isEnabled()) << "voice ready";

    // Clicks through the server, as a user's arrive.
    Display* display = openX11TestDisplay();
    ASSERT_TRUE(display);
    const auto click = [&] {
        // The button's centre goes from item to scene to screen coordinates, since the server
        // knows nothing of the window's items.
        const QPoint at = scene.window().mapToGlobal(
            toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
        // Screen -1 means the screen the pointer is on, and CurrentTime as the delay means at
        // once. XSync then waits until the server has handled the requests, but not until Qt has
        // read the events, so callers still have to wait for the effect.
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    };
    // Chinese characters with a full-width comma, so the text cannot come out right merely because
    // the keyboard layout happens to have keys for it.
    const QString dictated = QString::fromUtf16(u"你好，键盘");
    click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return speech.isRecording(); }, 20000));
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("结束并写入"));
    // A partial result while recording. The final one, delivered after the second click, has an
    // empty text, so what lands in the box must be this partial, kept until the end.
    f.pocketsphinx->lastTask()->deliver({dictated, false});
    click();
    // Recording has to stop on the click alone, before the recognizer has delivered its final
    // result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !speech.isRecording(); }, 20000));
    f.pocketsphinx->lastTask()->deliver({QString(), true});
    // A millisecond a turn: each key's code stays mapped until the window has read it.
    const bool landed = QTest::qWaitFor(
        [&] {
            // The condition also drives the clock. qWaitFor runs the event loop between its calls,
            // so the field can read one key before the next is due; one large advance would send
            // them without that pause.
            f.scheduler.advance(1ms);
            return field->property("text").toString() == dictated;
        },
        20000);
    EXPECT_TRUE(landed) << qPrintable(field->property("text").toString());
    // The text also has to reach the step's model, not just the visible field.
    EXPECT_EQ(frame->property("tryInputFieldText").toString(), dictated);
    // Two clicks on the button must not have taken the focus from the box, or the typed keys would
    // have gone elsewhere.
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("开始试说"));
    // Runs whatever is still due within the next second while the key poster and the service
    // exist.
    f.scheduler.advance(1s);
    XCloseDisplay(display);
}
