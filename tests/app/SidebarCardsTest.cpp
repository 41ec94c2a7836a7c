/*
 * Checks the text and state that the two sidebar cards derive from their sources: a keyboard link
 * for the device card, an account for the user card. Fakes hold plain values and a changed signal;
 * a test sets the values, lets the signal fire and reads the card again. Both cards must also work
 * with no source attached, and the device card must survive the loss of its link.
 */
#include "app/settings/QivletSettingsSidebarDeviceCardModel.h"
#include "app/settings/QivletSettingsSidebarUserCardModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A link with no name at all is distinct from one with an empty name: the card shows a dash for
// the first and nothing for the second.
struct FakeLink final : KeyboardLinkStatus {
    bool connected = false;
    std::optional<QString> name;
    int battery = 0;
    bool isConnected() const override { return connected; }
    std::optional<QString> deviceName() const override { return name; }
    int batteryLevel() const override { return battery; }
    void set(bool c, std::optional<QString> n, int b)
    {
        connected = c;
        name = std::move(n);
        battery = b;
        // Emitted once, after all three values are stored, so a card that reads the link during
        // the signal never sees a half-made change.
        emit changed();
    }
};

// Unlike the link, this has no setter: a test changes the fields and then emits changed itself.
struct FakeAccount final : CloudAccountSummary {
    bool loggedIn = false;
    QString title = "Qivlet 用户";
    QString initial = "Q";
    bool isLoggedIn() const override { return loggedIn; }
    QString sidebarTitle() const override { return title; }
    QString avatarInitial() const override { return initial; }
};

// Joins the card's five texts into one line, so a case checks them together. The colour word
// stands for the connected flag: a connected K1 at 80 gives "Qivlet
// K1|green|已连接|battery.75percent|80%".
QString shown(const QivletSettingsSidebarDeviceCardModel& m)
{
    return QStringList{m.nameText(), m.connected() ? "green" : "orange", m.connectionText(), m.batterySymbol(),
                       m.batteryText()}
        .join('|');
}

}  // namespace

TEST(SidebarDeviceCard, ShowsNameConnectionAndBatteryOfTheLink)
{
    struct Case {
        const char* what;
        bool connected;
        std::optional<QString> name;
        int battery;
        const char* holder;  // the agent manager's answer; "": none given
        QString expected;
    };
    // A holder, when given, overrides the link's own flag: agentDaemon turns an unconnected card
    // green, and nobody turns a connected one orange and hides its 60%. The battery shows a
    // percentage, 0% included, when the link is connected and not overruled; otherwise it is a
    // dash. The symbol is the same at every level.
    const Case cases[] = {
        {"never connected", false, std::nullopt, 0, "", "—|orange|未连接|battery.75percent|—"},
        {"connected, no battery report yet", true, "Qivlet K1", 0, "", "Qivlet K1|green|已连接|battery.75percent|0%"},
        {"full battery, same symbol", true, "Qivlet K1", 100, "", "Qivlet K1|green|已连接|battery.75percent|100%"},
        {"low battery", true, "Qivlet K1", 5, "", "Qivlet K1|green|已连接|battery.75percent|5%"},
        {"after a disconnection the name stays", false, "Qivlet K1", 80, "", "Qivlet K1|orange|未连接|battery.75percent|—"},
        {"empty name is shown empty", true, QString(""), 42, "", "|green|已连接|battery.75percent|42%"},
        {"the daemon holds the keyboard", false, std::nullopt, 0, "agentDaemon", "—|green|Agent 已连接|battery.75percent|—"},
        {"the studio holds it", true, "Qivlet K1", 60, "qivletStudio", "Qivlet K1|green|已连接|battery.75percent|60%"},
        {"nobody, whatever the link last said", true, "Qivlet K1", 60, "nobody", "Qivlet K1|orange|未连接|battery.75percent|—"},
    };
    for (const Case& c : cases) {
        FakeLink link;
        // Filled before the link is attached, so the card must read the current values on
        // attaching rather than wait for a signal.
        link.set(c.connected, c.name, c.battery);
        QivletSettingsSidebarDeviceCardModel model;
        model.setLink(&link);
        model.setKeyboardHolderText(QString::fromLatin1(c.holder));
        EXPECT_EQ(shown(model), c.expected) << c.what;
    }
}

TEST(SidebarDeviceCard, FollowsEveryChangeOfTheLinkAndWorksWithoutOne)
{
    QivletSettingsSidebarDeviceCardModel model;
    EXPECT_EQ(shown(model), "—|orange|未连接|battery.75percent|—");
    EXPECT_EQ(model.helpText(), "打开我的设备");

    FakeLink link;
    model.setLink(&link);
    // Created after the link is attached, so the count starts at zero and covers the link's own
    // changes alone.
    QSignalSpy changed(&model, &QivletSettingsSidebarDeviceCardModel::changed);
    link.set(true, "Qivlet K1", 80);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shown(model), "Qivlet K1|green|已连接|battery.75percent|80%");
    link.set(false, "Qivlet K1", 80);
    EXPECT_EQ(shown(model), "Qivlet K1|orange|未连接|battery.75percent|—");

    // A link that goes away leaves a card of a keyboard that never connected.
    {
        // Replaces the first link and is destroyed at the end of this block while still attached.
        // The card must then fall back to its empty state, not to the earlier link or to the last
        // values it saw.
        FakeLink shortLived;
        model.setLink(&shortLived);
        shortLived.set(true, "gone", 10);
    }
    EXPECT_EQ(shown(model), "—|orange|未连接|battery.75percent|—");
}

TEST(SidebarUserCard, ShowsTheAccountSignedInOrOut)
{
    QivletSettingsSidebarUserCardModel model;
    // Without an account client the card is the signed-out account.
    EXPECT_FALSE(model.loggedIn());
    EXPECT_EQ(model.title(), "Qivlet 用户");
    EXPECT_EQ(model.subtitle(), "点击登录");
    EXPECT_EQ(model.avatarInitial(), "Q");

    FakeAccount account;
    model.setAccount(&account);
    // Attached after the account, so the one signal counted below comes from the account's change.
    QSignalSpy changed(&model, &QivletSettingsSidebarUserCardModel::changed);
    account.loggedIn = true;
    account.title = "138****5678";
    account.initial = "8";
    emit account.changed();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.title(), "138****5678");
    EXPECT_EQ(model.subtitle(), "账户管理");
    EXPECT_EQ(model.avatarInitial(), "8");

    // The initial is left at "8" on purpose: signed out, the card still takes its title from the
    // account but shows "Q" as the avatar.
    account.loggedIn = false;
    account.title = "Qivlet 用户";
    emit account.changed();
    EXPECT_EQ(model.subtitle(), "点击登录");
    EXPECT_EQ(model.title(), "Qivlet 用户");
    // A phone typed for a sign-in that failed is nobody's: the avatar stays the product's letter.
    EXPECT_EQ(model.avatarInitial(), "Q");
}
