// Dictated text typed into a field of a window on the X display: through the
// clipboard offered by this process and the paste shortcut, and key by key when
// the shortcut fails.

#include "platform/Clipboard.h"
#include "platform/FocusedWindow.h"
#include "platform/PasteKeystroke.h"
#include "platform/PasteOffer.h"
#include "platform/SyntheticKeyLedger.h"
#include "platform/X11InputAccess.h"
#include "platform/XTestKeyPoster.h"
#include "support/QuickScene.h"
#include "support/SpeechServiceFixture.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(TextInjectionX11, PasteAndFallbackReachTheFocusedField)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    QuickScene scene;
    QString error;
    QQuickItem* field = scene.load("import QtQuick\nTextInput { objectName: \"field\"; focus: true }\n",
                                   QSize(320, 60), &error);
    ASSERT_TRUE(field) << qPrintable(error);
    scene.window().setPosition(60, 60);
    scene.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.window(), 20000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window(), 20000));
    field->forceActiveFocus();

    const QString dictated = QString::fromUtf16(u"你好\U0001F600");
    for (const bool paste : {true, false}) {
        SCOPED_TRACE(paste ? "paste" : "key by key");
        field->setProperty("text", QString());
        SpeechServiceFixture f;
        X11InputAccess access;
        FakePasteKeystroke refused;
        refused.setAnswer(false);
        XTestKeyPoster keys(f.scheduler, SyntheticKeyLedger::shared());
        f.typingAccess = &access;
        f.typingClipboard = &Clipboard::system();
        f.typingOffer = &PasteOffer::system();
        f.typingPaste = paste ? &PasteKeystroke::system() : &refused;
        f.typingKeys = &keys;
        f.typingFocus = &FocusedWindow::system();
        f.defaults->setBool(NativeSpeechTranscriptionService::kShortPressQivTypeKey, false);
        NativeSpeechTranscriptionService& service = f.makeService();
        service.performPermissionRead(false);

        service.toggleRecordingFromVoiceKey();
        f.pocketsphinx->lastTask()->deliver({dictated, false});
        service.toggleRecordingFromVoiceKey();
        f.pocketsphinx->lastTask()->deliver({QString(), true});
        // A millisecond a turn: each key's code stays mapped until the window has read it.
        const bool typed = QTest::qWaitFor(
            [&] {
                f.scheduler.advance(1ms);
                return field->property("text").toString() == dictated;
            },
            20000);
        EXPECT_TRUE(typed) << qPrintable(field->property("text").toString());
        // The field's asking for the text is what tells the service it arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return service.statusMessage() == QStringLiteral("已写入：") + dictated; }, 5000))
            << qPrintable(service.statusMessage());
        f.scheduler.advance(1s);
    }
}
