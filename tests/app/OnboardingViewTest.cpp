#include "SettingsRootScene.h"
#include "app/onboarding/OnboardingFirstFrameTexts.h"
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"
#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/QmlLoadCheck.h"
#include "support/ShownTextItems.h"
#include "voice/NativeSpeechTranscriptionService.h"
#include "voice/VoiceRelayService.h"

#include <QKeyEvent>
#include <QFont>

#include <algorithm>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString kViewCompleted = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);
const QString kViewStep = QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey);

// The main window's content at the window's least size on a fresh store, the
// onboarding pending.
struct ViewGate : SettingsRootScene {
    UserDefaults& defaults = UserDefaults::standard();

    explicit ViewGate(QSize size = {1180, 680}, std::optional<int> step = std::nullopt)
    {
        defaults.remove(kViewCompleted);
        defaults.remove(kViewStep);
        if (step)
            defaults.setInteger(kViewStep, *step);
        // The permissions read as the application reads them at launch, before a
        // press: the showing's own re-read (on real timers) then brings no change,
        // and so no advance out of the System Settings step in the middle of a walk.
        VoiceRelayService::shared().performPermissionRead(false, false);
        NativeSpeechTranscriptionService::shared().performPermissionRead(false);
        QCoreApplication::processEvents();
        load(size, {}, QStringLiteral("ContentView"));
    }
    ~ViewGate()
    {
        defaults.remove(kViewCompleted);
        defaults.remove(kViewStep);
    }
    QQuickItem* workspace() { return item(QStringLiteral("workspace"), false); }
    QObject* frame()
    {
        QQuickItem* view = item(QStringLiteral("unifiedOnboardingView"));
        return view ? view->property("model").value<QObject*>() : nullptr;
    }
};

}  // namespace

TEST(OnboardingView, EveryOnboardingFileLoadsWithoutWarnings)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/onboarding"));
    ASSERT_GE(files.size(), 9);
    for (const QString& file : files)
        EXPECT_TRUE(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "onboarding/" + file)).isEmpty())
            << file.toStdString();
}

// On the onboarding's first steps the workspace is not built yet. From the last step
// (whose primary button enters it) it waits behind the opaque overlay, hidden (so out
// of the accessibility tree) and disabled: a click on it reaches nothing.
TEST(OnboardingView, WhilePendingTheWorkspaceIsHiddenAndTakesNoClick)
{
    ViewGate g;
    ASSERT_TRUE(g.item(QStringLiteral("unifiedOnboardingView")));
    EXPECT_FALSE(g.workspace()) << "built before it is needed";
    g.click(g.item(QStringLiteral("onboardingStepTab_2")));
    EXPECT_FALSE(g.workspace()) << "built before the last step";
    g.click(g.item(QStringLiteral("onboardingStepTab_3")));
    g.settle();
    ASSERT_TRUE(g.workspace());
    EXPECT_FALSE(g.workspace()->isVisible());
    EXPECT_FALSE(g.workspace()->isEnabled());
    QObject* rootModel = g.workspace()->property("model").value<QObject*>();
    const QString before = rootModel->property("selectedTab").toString();
    QQuickItem* agentTab = g.item(QStringLiteral("tabRow_agent"), false);
    ASSERT_TRUE(agentTab);
    g.click(agentTab);
    EXPECT_EQ(rootModel->property("selectedTab").toString(), before);

    // Each showing of the window holds the relay's prompt back while pending.
    VoiceRelayService& relay = VoiceRelayService::shared();
    g.window.hide();
    relay.setSuppressPermissionOnboardingUntil(std::nullopt);
    g.window.show();
    g.settle();
    EXPECT_TRUE(relay.isPermissionOnboardingSuppressed());

    // Skip: the workspace is the user's at once, while the overlay still fades.
    g.click(g.item(QStringLiteral("onboardingSkipButton")));
    EXPECT_EQ(g.defaults.boolValue(kViewCompleted), true);
    EXPECT_TRUE(g.workspace()->isVisible());
    EXPECT_TRUE(g.workspace()->isEnabled());
    g.click(agentTab);
    EXPECT_EQ(rootModel->property("selectedTab").toString(), QStringLiteral("agent"));

    // Removing the key brings the onboarding back on welcome.
    g.defaults.remove(kViewCompleted);
    g.settle();
    EXPECT_FALSE(g.workspace()->isEnabled());
    QObject* frame = g.frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->property("step").toInt(), 0);
}

// Skip from the welcome step builds the workspace there and then: it is the user's at once.
TEST(OnboardingView, SkipBeforeTheLastStepGivesTheWorkspaceAtOnce)
{
    ViewGate g;
    EXPECT_FALSE(g.workspace());
    g.click(g.item(QStringLiteral("onboardingSkipButton")));
    ASSERT_TRUE(g.workspace());
    EXPECT_TRUE(g.workspace()->isVisible());
    EXPECT_TRUE(g.workspace()->isEnabled());
    QObject* rootModel = g.workspace()->property("model").value<QObject*>();
    g.click(g.item(QStringLiteral("tabRow_agent")));
    EXPECT_EQ(rootModel->property("selectedTab").toString(), QStringLiteral("agent"));
}

TEST(OnboardingView, TheStepperTheButtonsAndBothLayoutsDriveTheFrame)
{
    ViewGate g({1180, 680}, 3);
    QObject* frame = g.frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->property("step").toInt(), 3) << "resumed";
    ASSERT_TRUE(g.item(QStringLiteral("onboardingWideBody")));
    QQuickItem* column = g.item(QStringLiteral("onboardingMainColumn"));
    ASSERT_TRUE(column);
    EXPECT_DOUBLE_EQ(column->width(), UnifiedQivletOnboardingViewModel::mainColumnWidth(1180));
    EXPECT_GE(g.item(QStringLiteral("onboardingWideBody"))->height(), 680 - 116);

    g.click(g.item(QStringLiteral("onboardingStepTab_1")));
    EXPECT_EQ(frame->property("step").toInt(), 1);
    EXPECT_EQ(g.defaults.integer(kViewStep), 1);
    g.click(g.item(QStringLiteral("onboardingBackButton")));
    EXPECT_EQ(frame->property("step").toInt(), 0);
    EXPECT_FALSE(g.item(QStringLiteral("onboardingBackButton"))) << "no Back on welcome";
    for (const int next : {1, 2, 3}) {
        g.click(g.item(QStringLiteral("onboardingPrimaryButton")));
        EXPECT_EQ(frame->property("step").toInt(), next);
    }
    g.click(g.item(QStringLiteral("onboardingPrimaryButton")));
    EXPECT_EQ(g.defaults.boolValue(kViewCompleted), true) << "进入工作台";

    ViewGate narrow({979, 680});
    EXPECT_TRUE(narrow.item(QStringLiteral("onboardingCompactBody")));
    EXPECT_FALSE(narrow.item(QStringLiteral("onboardingWideBody")));
}

// A view made before its window lays it out (as its loader makes it) has no width yet:
// it builds its body once it has one, and only the body of that width, never the
// narrow one on the way.
TEST(OnboardingView, ItsBodyIsBuiltOnceItHasItsWidth)
{
    SettingsRootScene scene;
    scene.load({0, 680}, {}, QStringLiteral("UnifiedQivletOnboardingView"));
    ASSERT_TRUE(scene.root);
    EXPECT_FALSE(scene.item(QStringLiteral("onboardingCompactBody"), false));
    EXPECT_FALSE(scene.item(QStringLiteral("onboardingWideBody"), false));

    scene.window.resize(1180, 680);
    scene.root->setWidth(1180);
    scene.settle();
    EXPECT_TRUE(scene.item(QStringLiteral("onboardingWideBody")));
    EXPECT_FALSE(scene.item(QStringLiteral("onboardingCompactBody"), false));
}

namespace {

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

void typeText(QQuickWindow& window, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&window, &release);
    }
}

}  // namespace

// Each showing of the try-input step puts the cursor in its box without a click;
// its buttons leave the focus there; typed text survives a trip to another step
// and is gone with the onboarding view.
TEST(OnboardingView, TheTryInputBoxTakesTheFocusOnEachShowingAndKeepsItsText)
{
    ViewGate g({1180, 680}, 3);
    QQuickItem* field = g.item(QStringLiteral("tryInputField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(g.item(QStringLiteral("tryInputPlaceholder")));
    typeText(g.window, QStringLiteral("a"));
    g.settle();
    EXPECT_EQ(textOf(field), QStringLiteral("a"));
    EXPECT_FALSE(g.item(QStringLiteral("tryInputPlaceholder"))) << "one character hides the placeholder";
    EXPECT_EQ(g.frame()->property("tryInputFieldText").toString(), QStringLiteral("a"));

    g.click(g.item(QStringLiteral("tryInputRecheckButton")));
    EXPECT_TRUE(field->hasActiveFocus()) << "the step's buttons take no focus";
    typeText(g.window, QStringLiteral("b"));
    EXPECT_EQ(textOf(field), QStringLiteral("ab"));

    g.click(g.item(QStringLiteral("onboardingStepTab_1")));
    EXPECT_FALSE(g.item(QStringLiteral("tryInputField")));
    g.click(g.item(QStringLiteral("onboardingStepTab_3")));
    field = g.item(QStringLiteral("tryInputField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus()) << "again on coming back";
    EXPECT_EQ(textOf(field), QStringLiteral("ab"));
    EXPECT_FALSE(g.item(QStringLiteral("tryInputPlaceholder")));

    // Deleting every character shows the placeholder again.
    field->setProperty("text", QString());
    g.settle();
    EXPECT_TRUE(g.item(QStringLiteral("tryInputPlaceholder")));
    typeText(g.window, QStringLiteral("c"));

    // Another onboarding view starts empty.
    g.click(g.item(QStringLiteral("onboardingSkipButton")));
    g.defaults.setInteger(kViewStep, 3);
    g.defaults.remove(kViewCompleted);
    g.settle();
    field = g.item(QStringLiteral("tryInputField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(textOf(field), QString());
    EXPECT_TRUE(field->hasActiveFocus());
}

TEST(OnboardingView, EachStepShowsItsPanelAndTheGuideFollowsIt)
{
    ViewGate g;
    EXPECT_TRUE(g.item(QStringLiteral("onboardingWelcomePanel")));
    for (const char* symbol : {"keyboard", "lock.shield", "mic"})
        EXPECT_TRUE(g.item(QStringLiteral("onboardingCard_") + QLatin1String(symbol))) << symbol;
    EXPECT_EQ(textOf(g.item(QStringLiteral("onboardingGuideHeading"))), QStringLiteral("设置路线"));

    const std::pair<int, QStringList> steps[] = {
        {1, {"bluetooth", "microphone", "speechRecognition"}},
        {2, {"accessibility", "inputMonitoring"}},
    };
    for (const auto& [step, kinds] : steps) {
        g.click(g.item(QStringLiteral("onboardingStepTab_%1").arg(step)));
        EXPECT_FALSE(g.item(QStringLiteral("onboardingWelcomePanel")));
        for (const QString& kind : kinds)
            EXPECT_TRUE(g.item(QStringLiteral("permissionRow_") + kind)) << kind.toStdString();
        EXPECT_TRUE(g.item(QStringLiteral("onboardingRecheckButton")));
        EXPECT_TRUE(g.item(QStringLiteral("onboardingGuideGroup_%1").arg(step - 1))->property("isHighlighted").toBool());
    }
    EXPECT_FALSE(g.item(QStringLiteral("permissionRow_bluetooth"))) << "the dialog step's rows are gone";
    EXPECT_EQ(textOf(g.item(QStringLiteral("onboardingGuideHeading"))), QStringLiteral("再确认按键权限"));

    // The compact layout stacks the same panel over the guide.
    ViewGate narrow({979, 680}, 3);
    QQuickItem* panel = narrow.item(QStringLiteral("onboardingTryInputPanel"));
    QQuickItem* guide = narrow.item(QStringLiteral("onboardingGuidePanel"));
    ASSERT_TRUE(panel && guide);
    EXPECT_LE(SettingsRootScene::sceneRect(panel).bottom(), SettingsRootScene::sceneRect(guide).top());
}

namespace {

// A text as drawn: its font's families, size and weight, and the text.
using DrawnText = std::tuple<QStringList, int, int, QString>;

DrawnText drawn(const QFont& font, const QString& text)
{
    return {font.families(), font.pixelSize(), font.weight(), text};
}

}  // namespace

// The glyphs warmed while the main window's file is read are the ones the onboarding
// draws first, in the fonts it draws them with: on the welcome step (where a first
// start opens) every text, on the later steps (a start that resumes one) texts it shows.
TEST(OnboardingView, TheTextsWarmedForItsFirstFrameAreTheOnesItDraws)
{
    for (const int step : {0, 1, 2, 3}) {
        SCOPED_TRACE(step);
        ViewGate g({1180, 680}, step);
        auto* frame = qobject_cast<UnifiedQivletOnboardingViewModel*>(g.frame());
        ASSERT_TRUE(frame);
        std::vector<DrawnText> shown;
        for (QQuickItem* text : shownTextItems(g.window.contentItem()))
            if (!text->property("text").toString().isEmpty())
                shown.push_back(drawn(text->property("font").value<QFont>(), text->property("text").toString()));
        std::vector<DrawnText> warmed;
        for (const GlyphWarmup::Text& text : OnboardingFirstFrameTexts::of(*frame))
            if (!text.text.isEmpty())
                warmed.push_back(drawn(text.font, text.text));
        std::sort(shown.begin(), shown.end());
        std::sort(warmed.begin(), warmed.end());
        if (step == 0) {
            EXPECT_EQ(warmed, shown);
        } else {
            EXPECT_TRUE(std::includes(shown.begin(), shown.end(), warmed.begin(), warmed.end()));
        }
    }
}
