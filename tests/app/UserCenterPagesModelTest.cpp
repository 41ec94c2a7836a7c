/*
 * Checks the content models behind four user centre pages with no view loaded: about, release
 * notes, usage data and help. The first two are built from bundle data alone. The usage data page
 * joins an account, which gives the quota rows, to a clean-up client, which gives the summary line
 * and is reread from a config file on appear(). The help page works on stored flags, a tip
 * controller and a voice relay whose clock the test moves by hand.
 */
#include "AccountPageFixture.h"
#include "VoicePaneFixture.h"

#include "app/usercenter/QivletUserCenterAboutContentModel.h"
#include "app/usercenter/QivletUserCenterHelpContentModel.h"
#include "app/usercenter/QivletUserCenterReleaseNotesContentModel.h"
#include "app/usercenter/QivletUserCenterUsageDataContentModel.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/UnifiedOnboardingStorage.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kPagesCompleted = QString::fromLatin1(UnifiedOnboardingStorage::completedKey);
const QString kCurrentStep = QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey);

// Pulls one field out of each row map, in row order. A row that lacks the key still gives an empty
// string, so the list keeps one entry per row and a missing field shows up as a mismatch.
QStringList values(const QVariantList& rows, const char* key)
{
    QStringList list;
    for (const QVariant& row : rows)
        list << row.toMap().value(QLatin1String(key)).toString();
    return list;
}

}  // namespace

TEST(AboutAndReleaseNotesPages, NameAndVersionTextsFallBackPerMissingValue)
{
    const QString studio = QStringLiteral("Qivlet Studio");
    struct Case {
        BundleInfo bundle;
        QString appName;
        QString aboutVersion;
        QString releaseVersion;
    };
    // Each missing value is filled on its own. In the first row the display name wins over
    // "QivletConfig"; in the third a build of 27 without a version still gives "—（27）", while the
    // release notes leave the build out and show only "—".
    const Case cases[] = {
        {{"Studio Display", "QivletConfig", "1.4.0", "27"}, "Studio Display", "1.4.0（27）", "1.4.0"},
        {{std::nullopt, "QivletConfig", "1.4.0", std::nullopt}, "QivletConfig", "1.4.0（—）", "1.4.0"},
        {{std::nullopt, std::nullopt, std::nullopt, "27"}, studio, "—（27）", "—"},
        {{}, studio, "—（—）", "—"},
    };
    for (const Case& c : cases) {
        const QivletUserCenterAboutContentModel about(c.bundle);
        EXPECT_EQ(about.appName(), c.appName);
        EXPECT_EQ(about.versionText(), c.aboutVersion);
        EXPECT_EQ(QivletUserCenterReleaseNotesContentModel(c.bundle).versionText(), c.releaseVersion) << c.aboutVersion.toStdString();
    }
    // The program's own: its display name and the project's version, with no build unless configured.
    const QivletUserCenterAboutContentModel running;
    EXPECT_EQ(running.appName(), studio);
    EXPECT_EQ(running.versionText(), QivletUserCenterAboutContentModel::versionTextOf(BundleInfo::main()));
    EXPECT_EQ(values(QivletUserCenterAboutContentModel::pillars(), "title"),
              (QStringList{"硬件与 Studio", "开源插件生态", "创造者工作流"}));
    EXPECT_FALSE(values(QivletUserCenterAboutContentModel::pillars(), "detail").join("").contains("macOS"));
}

TEST(UsageDataPage, SignedInShowsEachPeriodsQuotaAndTheSummaryFollowsTheProfile)
{
    AccountPageFixture f(true);
    QivletUserCenterUsageDataContentModel page(f.account.get(), *f.optimizer);
    ASSERT_TRUE(page.isLoggedIn());
    // Before the first profile arrives every period has nothing to show.
    EXPECT_EQ(values(page.quotaRows(), "value"), (QStringList{"暂无", "暂无", "暂无"}));

    QSignalSpy changed(&page, &QivletUserCenterUsageDataContentModel::changed);
    // Each period covers another kind of input. 12 of 100 gives "12 / 100"; a weekly limit of 0
    // reads as no cap; the monthly "7" sent as text still counts as 7, but the limit "7.5" is no
    // whole number and also reads as no cap.
    f.account->applyProfile({{"phone", "13800138000"},
                             {"used_daily", 12},
                             {"limit_daily", 100},
                             {"used_weekly", 5},
                             {"limit_weekly", 0},
                             {"used_monthly", "7"},
                             {"limit_monthly", "7.5"}});
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(values(page.quotaRows(), "title"), (QStringList{"每日", "每周", "每月"}));
    EXPECT_EQ(values(page.quotaRows(), "value"), (QStringList{"12 / 100", "已用 5 · 无上限", "已用 7 · 无上限"}));
    EXPECT_EQ(page.quotaSummary(), f.optimizer->lastQuotaSummary());
    EXPECT_FALSE(page.quotaSummary().isEmpty());

    // Signing out hides the line without clearing it: the client keeps its last summary, and the
    // page answers with an empty string because nobody is signed in.
    f.account->logout();
    EXPECT_FALSE(page.isLoggedIn());
    EXPECT_EQ(page.quotaSummary(), "") << "signed out, no summary line even with one to show";
    EXPECT_FALSE(f.optimizer->lastQuotaSummary().isEmpty());
}

TEST(UsageDataPage, TheSummaryLineShowsOnlySignedInAndNotEmpty)
{
    EXPECT_EQ(QivletUserCenterUsageDataContentModel::quotaSummaryFor(true, "日 3/10"), "日 3/10");
    EXPECT_EQ(QivletUserCenterUsageDataContentModel::quotaSummaryFor(true, ""), "");
    EXPECT_EQ(QivletUserCenterUsageDataContentModel::quotaSummaryFor(false, "日 3/10"), "");

    // Without an account the page reads as signed out.
    AccountPageFixture f;
    // The account is passed as a pointer and may be null; the clean-up client is taken by
    // reference and has to exist.
    QivletUserCenterUsageDataContentModel page(nullptr, *f.optimizer);
    EXPECT_FALSE(page.isLoggedIn());
    EXPECT_EQ(values(page.quotaRows(), "value"), (QStringList{"暂无", "暂无", "暂无"}));
    EXPECT_EQ(values(QivletUserCenterUsageDataContentModel::unavailableActions(), "title"),
              (QStringList{"清除本地缓存", "导出使用数据"}));
}

TEST(UsageDataPage, EachShowingReloadsTheCleanupSwitchAndSummaryFromTheFile)
{
    AccountPageFixture f(true);
    QivletUserCenterUsageDataContentModel page(f.account.get(), *f.optimizer);
    struct Case {
        QJsonObject config;
        bool enabled;
        QString summary;
    };
    // One page and one client go through the rows in turn, so each showing must replace what the
    // row before left. The second row would fail if the first one's "日 3/10" were kept. A missing
    // switch reads as off.
    const Case cases[] = {
        {{{"typeless_enabled", "YES"}, {"used_daily", 3}, {"limit_daily", 10}}, true, "日 3/10"},
        {{{"typeless_enabled", "no"}}, false, "暂无配额信息。"},
        {{{"typeless_enabled", 0}}, false, "暂无配额信息。"},
        {{{"typeless_enabled", true}}, true, "暂无配额信息。"},
        {{}, false, "暂无配额信息。"},
    };
    for (const Case& c : cases) {
        f.writeConfig(c.config);
        page.appear();
        EXPECT_EQ(f.optimizer->isEnabled(), c.enabled) << c.summary.toStdString();
        EXPECT_EQ(page.quotaSummary(), c.summary);
    }
}

namespace {

// The help page over a voice relay on doubles and a tip controller of its own.
struct HelpPage : VoicePaneFixture {
    FeatureCoachTipController tips{defaults.get()};
    // Made after tips, which it is handed; the relay and the defaults come from the base and exist
    // before both.
    QivletUserCenterHelpContentModel model{{relay, *defaults, tips}};

    void run(std::chrono::milliseconds by)
    {
        scheduler.advance(by);
        QCoreApplication::processEvents();
    }
    // A permission read that finds input monitoring missing.
    bool promptAfterARead()
    {
        inputAccess.listen = false;
        // The read is followed by a pass of the event loop, as the relay publishes some of its
        // state through the queue.
        relay.performPermissionRead(false, false);
        QCoreApplication::processEvents();
        return relay.showsPermissionOnboarding();
    }
};

}  // namespace

TEST(HelpPage, ReplayResetsTheOnboardingAndEveryTipHoldsThePromptBackAMinuteAndAsksToClose)
{
    HelpPage h;
    h.defaults->setBool(kPagesCompleted, true);
    h.defaults->setInteger(kCurrentStep, 2);
    // The tip is put up before the loop below marks every tip as seen, so the replay has both a
    // tip on show and stored seen flags to clear.
    h.tips.request(FeatureCoachTipID::deviceConnect);
    ASSERT_TRUE(h.tips.presented().has_value());
    for (const auto& [tip, raw] : RawValueTable<FeatureCoachTipID>::entries)
        FeatureCoachTipStore::markSeen(tip, *h.defaults);
    EXPECT_EQ(h.model.replayDetail(), "将再次走全屏权限引导，并重置各功能页的一次性气泡提示。");
    h.relay.setShowsPermissionOnboarding(true);
    h.model.setShowsHelpDocsDetail(true);
    // The spies are made after the set-up writes, so that they count only what the replay causes.
    QSignalSpy close(&h.model, &QivletUserCenterHelpContentModel::closeUserCenterRequested);
    QSignalSpy completedChanged(&h.model, &QivletUserCenterHelpContentModel::onboardingCompletedChanged);

    h.model.replayOnboarding();
    EXPECT_EQ(h.defaults->boolValue(kPagesCompleted), std::optional<bool>(false));
    EXPECT_FALSE(h.defaults->contains(kCurrentStep));
    for (const auto& [tip, raw] : RawValueTable<FeatureCoachTipID>::entries)
        EXPECT_FALSE(h.defaults->contains(FeatureCoachTipStore::seenKey(tip))) << raw;
    EXPECT_FALSE(h.tips.presented().has_value());
    EXPECT_FALSE(h.relay.showsPermissionOnboarding());
    EXPECT_FALSE(h.model.showsHelpDocsDetail());
    EXPECT_FALSE(h.model.onboardingCompleted());
    EXPECT_EQ(completedChanged.count(), 1);
    EXPECT_EQ(h.model.replayDetail(), "首次使用引导尚未完成，点此继续。");
    EXPECT_EQ(close.count(), 1);

    // For a minute a read that finds a permission missing raises no prompt; then it does again.
    h.run(59s);
    EXPECT_FALSE(h.promptAfterARead());
    // 59 s and 999 ms make 59.999 s, when the prompt is still held back. The last millisecond
    // reaches 60 s exactly, and the hold is over at that moment, not one step later.
    h.run(999ms);
    EXPECT_TRUE(h.relay.isPermissionOnboardingSuppressed());
    h.run(1ms);
    EXPECT_TRUE(h.promptAfterARead());
}

TEST(HelpPage, TheFirstRowFollowsTheStoredFlagWhoeverWritesIt)
{
    HelpPage h;
    EXPECT_FALSE(h.model.onboardingCompleted()) << "absent reads as not completed";
    QSignalSpy changed(&h.model, &QivletUserCenterHelpContentModel::onboardingCompletedChanged);
    // Written straight to the store and not through the model, which has to notice by itself.
    // Removing the key counts as a second change, since absent reads as not completed.
    h.defaults->setBool(kPagesCompleted, true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(h.model.replayDetail(), "将再次走全屏权限引导，并重置各功能页的一次性气泡提示。");
    h.defaults->remove(kPagesCompleted);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(h.model.replayDetail(), "首次使用引导尚未完成，点此继续。");
}
