#include "SettingsRootScene.h"
#include "app/onboarding/UnifiedQivletOnboardingViewModel.h"
#include "foundation/UserDefaults.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "support/QmlLoadCheck.h"
#include "voice/VoiceRelayService.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)

namespace {

const QString kCompleted = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);
const QString kStep = QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey);

// The main window's content at the window's least size on a fresh store, the
// onboarding pending.
struct Gate : SettingsRootScene {
    UserDefaults& defaults = UserDefaults::standard();

    explicit Gate(QSize size = {1180, 680}, std::optional<int> step = std::nullopt)
    {
        defaults.remove(kCompleted);
        defaults.remove(kStep);
        if (step)
            defaults.setInteger(kStep, *step);
        load(size, {}, QStringLiteral("ContentView"));
    }
    ~Gate()
    {
        defaults.remove(kCompleted);
        defaults.remove(kStep);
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
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/qml/onboarding"));
    ASSERT_GE(files.size(), 9);
    for (const QString& file : files)
        EXPECT_TRUE(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "qml/onboarding/" + file)).isEmpty())
            << file.toStdString();
}

// While pending the workspace stays loaded behind the opaque overlay, hidden (so
// out of the accessibility tree) and disabled: a click on it reaches nothing.
TEST(OnboardingView, WhilePendingTheWorkspaceIsHiddenAndTakesNoClick)
{
    Gate g;
    ASSERT_TRUE(g.item(QStringLiteral("unifiedOnboardingView")));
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
    EXPECT_EQ(g.defaults.boolValue(kCompleted), true);
    EXPECT_TRUE(g.workspace()->isVisible());
    EXPECT_TRUE(g.workspace()->isEnabled());
    g.click(agentTab);
    EXPECT_EQ(rootModel->property("selectedTab").toString(), QStringLiteral("agent"));

    // Removing the key brings the onboarding back on welcome.
    g.defaults.remove(kCompleted);
    g.settle();
    EXPECT_FALSE(g.workspace()->isEnabled());
    QObject* frame = g.frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->property("step").toInt(), 0);
}

TEST(OnboardingView, TheStepperTheButtonsAndBothLayoutsDriveTheFrame)
{
    Gate g({1180, 680}, 3);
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
    EXPECT_EQ(g.defaults.integer(kStep), 1);
    g.click(g.item(QStringLiteral("onboardingBackButton")));
    EXPECT_EQ(frame->property("step").toInt(), 0);
    EXPECT_FALSE(g.item(QStringLiteral("onboardingBackButton"))) << "no Back on welcome";
    for (const int next : {1, 2, 3}) {
        g.click(g.item(QStringLiteral("onboardingPrimaryButton")));
        EXPECT_EQ(frame->property("step").toInt(), next);
    }
    g.click(g.item(QStringLiteral("onboardingPrimaryButton")));
    EXPECT_EQ(g.defaults.boolValue(kCompleted), true) << "进入工作台";

    Gate narrow({979, 680});
    EXPECT_TRUE(narrow.item(QStringLiteral("onboardingCompactBody")));
    EXPECT_FALSE(narrow.item(QStringLiteral("onboardingWideBody")));
}
