/*
 * Checks the text of the question and the decision to ask it. The first test gives the count and
 * the names directly; the second lets them be worked out from a saved draft and the record of what
 * was last written, with callbacks standing in for the alert and the quit.
 */
#include "app/QuitQuestion.h"
#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "foundation/UserDefaults.h"
#include "studio/QivletStudioStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

// The question before quitting names what the keyboard has not got (a few, then how
// many), and only then.
TEST(QuitQuestion, NamesTheUnwrittenChangesWhenThereAreAny)
{
    const QString closes = QStringLiteral("将关闭主窗口与灵动岛。");
    const QStringList three{QStringLiteral("Key 1 · Mode 1"), QStringLiteral("LCD 屏幕 · Mode 2"), QStringLiteral("海洋预设")};
    const QStringList five = three + QStringList{QStringLiteral("Key 2 · Mode 3"), QStringLiteral("灯条 · Mode 4")};
    // The count picks the sentence: 0 adds nothing, 3 names all parts, 5 names the first three and
    // then gives the total, and -1 stands for a count that is not known.
    const struct {
        int unwritten;
        QStringList parts;
        const char* message;
    } cases[] = {
        {0, {}, "将关闭主窗口与灵动岛。"},
        {3, three,
         "将关闭主窗口与灵动岛。还有 3 项更改没有写入键盘（Key 1 · Mode 1、LCD 屏幕 · Mode 2、海洋预设）；"
         "它们保留在本机，下次打开「硬件设备」后仍可写入。"},
        {5, five,
         "将关闭主窗口与灵动岛。还有 5 项更改没有写入键盘（Key 1 · Mode 1、LCD 屏幕 · Mode 2、海洋预设 等 5 项）；"
         "它们保留在本机，下次打开「硬件设备」后仍可写入。"},
        {-1, {}, "将关闭主窗口与灵动岛。无法确认键盘上是否已有全部更改；下次打开「硬件设备」后可再写入一次。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuitQuestion::message(closes, c.unwritten, c.parts), QString::fromUtf8(c.message)) << c.unwritten;
}

// A quit from a menu asks the island's question while something is unwritten, read from
// the stores with its parts named, and quits only on "退出"; with nothing unwritten it
// quits at once.
TEST(QuitQuestion, AMenuQuitAsksTheIslandsQuestionWhileSomethingIsUnwritten)
{
    TempHome home;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(home.file(QStringLiteral("defaults.json"))));
    const QivletStudioStore store(*defaults);
    const QivletStudioDraft written = QivletStudioDraft::defaultDraft();
    // Draft and sync record hold the same content, so nothing counts as unwritten until the draft
    // is saved again below.
    store.save(written);
    store.saveSyncRecord({written, {}, {}});
    using Island = NimboBarIslandExpandedViewModel;
    struct Run {
        QStringList asked;
        bool quit = false;
    };
    // The choice is the index of a button: 0 quits, 1 cancels, -1 is an alert closed without
    // either.
    const auto quitChoosing = [&](int choice) {
        Run run;
        QuitQuestion::quitAskingIfUnwritten(
            *defaults,
            [&](const QString& title, const QString& message, const QStringList& buttons) {
                run.asked = {title, message, buttons.join(u'|')};
                return choice;
            },
            [&] { run.quit = true; });
        return run;
    };
    // With 1 a question would have ended in a cancel, so the quit shows that none was asked.
    const Run nothingUnwritten = quitChoosing(1);
    EXPECT_TRUE(nothingUnwritten.asked.isEmpty());
    EXPECT_TRUE(nothingUnwritten.quit);

    QivletStudioDraft edited = written;
    // Mode and key are edited as copies, so each has to be put back into its owner before the
    // save, or the draft would stay equal to the record.
    QivletModeDraft mode = edited.draft(QivletModeSlot::mode0);
    QivletKeyDraft key = mode.key(QivletKeyRole::voice);
    key.description = QStringLiteral("Unwritten1");
    mode.updateKey(key);
    edited.updateMode(mode);
    store.save(edited);
    const Run cancelled = quitChoosing(1);
    EXPECT_FALSE(cancelled.quit);
    EXPECT_EQ(cancelled.asked,
              (QStringList{Island::kQuitTitle,
                           Island::kQuitMessage
                               + QStringLiteral("还有 1 项更改没有写入键盘（Key 1 · Mode 1）；它们保留在本机，下次打开「硬件设备」后仍可写入。"),
                           Island::kQuitButton + u'|' + Island::kCancelButton}));
    EXPECT_TRUE(quitChoosing(0).quit);
    EXPECT_FALSE(quitChoosing(-1).quit) << "an alert closed otherwise is a cancel";
}
