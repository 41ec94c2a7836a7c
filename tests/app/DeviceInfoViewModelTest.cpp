#include "app/devices/DeviceInfoLabels.h"
#include "app/devices/DeviceInfoViewModel.h"
#include "app/agent/QivletAgentStatusPaneModel.h"

#include "RecordingAgentLinkControl.h"
#include "keyboard/SimulatedLink.h"
#include "foundation/Paths.h"
#include "keyboard/LightEffectStyle.h"
#include "keyboard/QivletLiveState.h"

#include <QDir>
#include <QFile>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Turns a frame into upper-case pairs with a blank between them, so the five bytes of a status
// query read "AA BB 00 CC DD" and a failed comparison can be read directly.
QString spacedHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The mark is the number of frames already received when the test took it, so mid(mark) leaves
// just the later ones in order of arrival. With a mark of 3 and five frames received, the result
// holds the fourth and fifth; if nothing arrived since, the list is empty, which is how tests show
// that no command went out.
QStringList framesSince(const SimulatedKeyboard& keyboard, qsizetype mark)
{
    QStringList frames;
    for (const auto& frame : keyboard.receivedFrames().mid(mark))
        frames << spacedHex(frame);
    return frames;
}

// A page on the simulated keyboard, connected and ready, over a recorded agent link
// that knows the application holds it.
struct InfoPage {
    // Declaration order matters here: link is initialised from sim.connected(), and model takes
    // the addresses of both link and agent. Members are destroyed in reverse, so the model goes
    // before the objects it points to.
    SimulatedLink sim;
    RecordingAgentLinkControl agent;
    QivletBLEManager& link = sim.connected();
    DeviceInfoViewModel model{&link, &agent, DeviceInfoChrome::settingsCards};
    // Runs after the model is built and without publish(), so no change is announced for it; tests
    // that need the announcement call publish() themselves.
    InfoPage() { agent.keyboard = KeyboardHolder::qivletStudio; }
};

}  // namespace

// Submitting trims both ends, but keeps the blank inside the name. The rename goes out first and
// the save follows as a separate, later command, which is why time is advanced in two stages.
TEST(DeviceInfoViewModel, RenameSendsTheTrimmedNameThenSavesAndClosesTheEditor)
{
    InfoPage page;
    page.model.beginNameEditing();
    ASSERT_TRUE(page.model.isEditingName());
    page.model.setEditableName(QStringLiteral("  Qivlet abc \n"));
    // Both marks come after the editor is open and filled, so whatever connecting or editing
    // caused is left out of the comparison.
    const auto logMark = page.sim.mark();
    const auto frameMark = page.sim.keyboard.receivedFrames().size();

    page.model.submitNameChange();
    EXPECT_FALSE(page.model.isEditingName());
    // The page shows the new name at once.
    EXPECT_EQ(page.model.deviceNameText(), QStringLiteral("Qivlet abc"));
    // Settling delivers the rename alone. The save frame is still absent at this point, and the
    // exact list comparison below would fail if both were sent together.
    page.sim.settle();
    EXPECT_EQ(page.sim.messagesSince(logMark).value(0), QStringLiteral("修改设备名: Qivlet abc"));
    // Between the opening AA BB 01 and the closing CC DD stand the ten bytes of "Qivlet abc": 51
    // 69 76 6C 65 74 is "Qivlet", 20 the inner blank, 61 62 63 "abc". The two leading blanks and
    // the trailing blank and newline are gone.
    const QString renamed = QStringLiteral("AA BB 01 51 69 76 6C 65 74 20 61 62 63 CC DD");
    EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList({renamed}));

    // The save needs simulated time to pass, not just a settled queue. The list is compared whole
    // again, so the rename must stay first and must not be sent twice.
    page.sim.run(std::chrono::milliseconds(100));
    EXPECT_TRUE(page.sim.messagesSince(logMark).contains(QStringLiteral("保存配置到设备…")));
    EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList({renamed, "AA BB 04 CC DD"}));
    EXPECT_EQ(page.model.deviceNameText(), QStringLiteral("Qivlet abc"));
}

// A name the agent, or a computer that never connected this keyboard, could not find
// is refused, with the reason under the field; a name too long is taken as the
// keyboard keeps it, and the field says so.
TEST(DeviceInfoViewModel, ANameAnotherStartCouldNotFindIsRefusedWithTheReason)
{
    const QString refusal = QStringLiteral("名称需以「Qivlet」或「nimbo code」开头：Agent 和没连过这把键盘的电脑只按这样的名字找键盘，"
                                           "改成别的名字它们就再也找不到它。");
    // The prefix is tested after trimming and without regard to case: "  qivlet walk " passes,
    // while "  My qivlet" fails because the word is not at the start. The long name takes 7 bytes
    // for "Qivlet " and 3 for each of eight characters, 31 in all; four characters reach 19 and a
    // fifth would make 22, so the notice shows four. A blank entry is neither refused nor given a
    // notice; submitting handles it.
    const struct {
        const char* typed;
        bool refused;
        QString notice;
    } cases[] = {
        {"Walk Board", true, refusal},
        {"  My qivlet", true, refusal},
        {"  qivlet walk ", false, {}},
        {"NIMBO CODE Desk", false, {}},
        {"Qivlet 一二三四五六七八", false, QStringLiteral("键盘只保留名称的前 21 个字节，将保存为「Qivlet 一二三四」。")},
        {" ", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        InfoPage page;
        page.model.beginNameEditing();
        EXPECT_EQ(page.model.nameNotice(), QString());  // the keyboard's own name
        page.model.setEditableName(QString::fromUtf8(c.typed));
        EXPECT_EQ(page.model.nameRefused(), c.refused);
        EXPECT_EQ(page.model.canSaveName(), !c.refused);
        EXPECT_EQ(page.model.nameNotice(), c.notice);
        // Accepted rows end here, since their frames are covered by the rename tests; only a
        // refused name is submitted, to show that the submit itself holds back and not just the
        // button state.
        if (!c.refused)
            continue;
        const auto frameMark = page.sim.keyboard.receivedFrames().size();
        page.model.submitNameChange();
        // Twice the time the successful rename test gives its save, so a rename or save that was
        // merely delayed would show up in the frame list.
        page.sim.run(std::chrono::milliseconds(200));
        EXPECT_TRUE(page.model.isEditingName());
        EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList());
        EXPECT_EQ(page.model.deviceNameText(), QStringLiteral("Qivlet Keyboard"));
    }
}

// The limit counts UTF-8 bytes, not characters, and a character that does not fit whole is
// dropped. The cut applies to the frame alone: the log line carries the name as typed.
TEST(DeviceInfoViewModel, RenameKeepsTheWholeNameInTheLogAndTheKeyboardGetsAtMost21Bytes)
{
    // In the first row "Qivlet " takes 7 bytes, leaving room for the 14 letters a to n. In the
    // last, "Qivlet ab" takes 9 and four three-byte characters add 12, which again makes exactly
    // 21.
    const struct {
        QString name;
        QByteArray sent;
    } cases[] = {
        {QStringLiteral("Qivlet abcdefghijklmnopqrstuvwxyz"), QByteArray("Qivlet abcdefghijklmn")},
        // Five three-byte characters fill the 21 bytes; the sixth is left out whole.
        {QStringLiteral("Qivlet一二三四五六七"), QStringLiteral("Qivlet一二三四五").toUtf8()},
        {QStringLiteral("Qivlet ab一二三四五六七"), QStringLiteral("Qivlet ab一二三四").toUtf8()},
    };
    for (const auto& c : cases) {
        InfoPage page;
        page.model.beginNameEditing();
        page.model.setEditableName(c.name);
        const auto logMark = page.sim.mark();
        const auto frameMark = page.sim.keyboard.receivedFrames().size();
        page.model.submitNameChange();
        page.sim.settle();
        EXPECT_EQ(page.sim.messagesSince(logMark).value(0), QStringLiteral("修改设备名: ") + c.name);
        const auto frames = page.sim.keyboard.receivedFrames().mid(frameMark);
        // Stops the test if nothing arrived, because first() must not be called on an empty list.
        ASSERT_FALSE(frames.isEmpty());
        // Compares raw bytes rather than hex text so that the expected name can be joined in
        // directly. Just the first frame is checked; a save command behind it would not matter
        // here.
        EXPECT_EQ(frames.first(), QByteArray("\xAA\xBB\x01", 3) + c.sent + QByteArray("\xCC\xDD", 2))
            << c.name.toStdString();
    }
}

// Two separate reasons for a submit to do nothing: the text is blank once trimmed, or the link has
// no command channel. In both the editor stays open with the user's text.
TEST(DeviceInfoViewModel, BlankNameOrNoCommandChannelSendsNothingAndKeepsTheEditorOpen)
{
    {
        InfoPage page;
        page.model.beginNameEditing();
        // canSaveName() does not refuse a blank name, as the table of typed names shows, so this
        // guard has to sit in submitNameChange(). The field keeps its untrimmed text afterwards.
        page.model.setEditableName(QStringLiteral(" \t\n "));
        const auto logMark = page.sim.mark();
        const auto frameMark = page.sim.keyboard.receivedFrames().size();
        page.model.submitNameChange();
        page.sim.run(std::chrono::milliseconds(200));
        EXPECT_TRUE(page.model.isEditingName());
        EXPECT_EQ(page.model.editableName(), QStringLiteral(" \t\n "));
        EXPECT_FALSE(page.sim.messagesSince(logMark).contains(QStringLiteral("修改设备名:  \t\n ")));
        EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList());
    }
    {
        SimulatedLink sim;
        RecordingAgentLinkControl agent;
        QivletBLEManager& link = sim.create();  // not connected: no command channel
        DeviceInfoViewModel model(&link, &agent, DeviceInfoChrome::systemForm);
        // Missing the command channel is enough to make saving unavailable, before any text has
        // been typed.
        EXPECT_FALSE(model.canSaveName());
        model.beginNameEditing();
        EXPECT_EQ(model.editableName(), QString());  // no name yet: the field starts empty
        EXPECT_EQ(model.deviceNameText(), QStringLiteral("—"));
        model.setEditableName(QStringLiteral("Qivlet abc"));
        const auto logMark = sim.mark();
        // The name itself would be accepted, so the missing channel alone stops this submit. It
        // stops before the link is asked to rename, hence not even a log line appears.
        model.submitNameChange();
        EXPECT_TRUE(model.isEditingName());
        EXPECT_EQ(sim.messagesSince(logMark), QStringList());
    }
}

// Each opening of the editor loads the link's current name afresh, so text left by a cancelled
// edit does not come back. Cancelling applies no name rule, even though "abandoned" would be
// refused on submit.
TEST(DeviceInfoViewModel, CancelClosesWithoutACommandAndReopeningShowsTheDeviceName)
{
    InfoPage page;
    const QString name = page.link.deviceNameText();
    page.model.beginNameEditing();
    EXPECT_EQ(page.model.editableName(), name);
    page.model.setEditableName(QStringLiteral("abandoned"));
    const auto frameMark = page.sim.keyboard.receivedFrames().size();
    page.model.cancelNameEditing();
    EXPECT_FALSE(page.model.isEditingName());
    EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList());
    page.model.beginNameEditing();
    EXPECT_EQ(page.model.editableName(), name);
}

TEST(DeviceInfoViewModel, QueryAndLightTestWriteTheirFramesAndLog)
{
    InfoPage page;
    auto logMark = page.sim.mark();
    auto frameMark = page.sim.keyboard.receivedFrames().size();
    page.model.queryDeviceStatus();
    page.sim.settle();
    // Just the first two lines are compared, since the keyboard's answer may add more to the log
    // after the query has been written.
    EXPECT_EQ(page.sim.messagesSince(logMark).mid(0, 2),
              QStringList({"查询设备状态…", "→ CMD 5B: AA BB 00 CC DD"}));
    EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList({"AA BB 00 CC DD"}));

    EXPECT_EQ(DeviceInfoViewModel::lightTestLabels().value(5), QStringLiteral("5 停止"));
    // A fresh mark drops the query frame checked above, so the list that follows holds light test
    // frames alone.
    frameMark = page.sim.keyboard.receivedFrames().size();
    page.model.sendLightTest(5);
    // The exact list with one frame proves that 9 is dropped: state 5 becomes the byte 05 after
    // 90, and nothing is sent for 9.
    page.model.sendLightTest(9);  // no such state
    page.sim.settle();
    EXPECT_EQ(framesSince(page.sim.keyboard, frameMark), QStringList({"AA BB 90 05 CC DD"}));

    // Without a command channel the link says so.
    SimulatedLink idle;
    RecordingAgentLinkControl agent;
    DeviceInfoViewModel offline(&idle.create(), &agent, DeviceInfoChrome::systemForm);
    logMark = idle.mark();
    offline.sendLightTest(5);
    EXPECT_EQ(idle.messagesSince(logMark), QStringList({"命令通道未就绪"}));
}

TEST(DeviceInfoViewModel, LabelTables)
{
    using namespace DeviceInfoLabels;
    // Modes 0 to 3 are shown counting from one with a name added, so 3 reads "Mode 4 / custom". A
    // value outside that range is shown as it came, so 4 reads plain "Mode 4" and -1 reads "Mode
    // -1".
    const std::pair<int, const char*> modes[] = {
        {0, "Mode 1 / Claude"}, {3, "Mode 4 / custom"}, {4, "Mode 4"}, {7, "Mode 7"}, {-1, "Mode -1"}};
    for (const auto& [mode, label] : modes)
        EXPECT_EQ(workModeName(mode), QString::fromUtf8(label)) << mode;
    // The effect byte the light bar shows, by the studio's name for it.
    const std::pair<int, const char*> lights[] = {{0, "关闭"}, {1, "来回流水"}, {5, "整条呼吸"}, {13, "蓝色思考"},
                                                  {0x10, "等待审批"}, {0x11, "灯效 #17"}, {-1, "灯效 #-1"}};
    for (const auto& [light, label] : lights)
        EXPECT_EQ(lightModeName(light), QString::fromUtf8(label)) << light;
    EXPECT_EQ(firmwareText(2, 10), QStringLiteral("v2.10"));
    EXPECT_EQ(signalText(-67), QStringLiteral("-67 dBm"));
    EXPECT_EQ(batteryText(100), QStringLiteral("100%"));
    // Zero alone means automatic approval; 1 and 2 both read as manual. No reading at all is a
    // third state with its own grey tone, so an unknown lever is not mistaken for a manual one.
    const std::tuple<std::optional<int>, const char*, const char*> levers[] = {
        {0, "自动批准", "green"}, {1, "手动批准", "indigo"}, {2, "手动批准", "indigo"}, {std::nullopt, "未知", "gray"}};
    for (const auto& [lever, text, tone] : levers) {
        EXPECT_EQ(leverText(lever), QString::fromUtf8(text));
        EXPECT_EQ(leverTone(lever), QString::fromUtf8(tone));
    }
}

// Running is what decides whether the Bluetooth hold counts. With the daemon stopped, the hold is
// ignored and the text depends on whether the agent is installed, which the last two rows check
// with the hold still set.
TEST(DeviceInfoViewModel, AgentStatusTexts)
{
    const struct {
        bool installed, running, held;
        const char* status;
        const char* shortLabel;
    } cases[] = {
        {true, true, true, "Agent 已连接蓝牙", "已连蓝牙"},
        {true, true, false, "Agent 运行中（BLE 未连接）", "BLE 未连接"},
        {true, false, false, "Agent 未运行", "未运行"},
        {false, false, false, "Agent 未运行（未安装）", "未装 Agent"},
        // A hold left over from the daemon's last status counts for nothing while it does not run.
        {true, false, true, "Agent 未运行", "未运行"},
        {false, false, true, "Agent 未运行（未安装）", "未装 Agent"},
    };
    for (const auto& c : cases) {
        RecordingAgentLinkControl agent;
        agent.installed = c.installed;
        agent.running = c.running;
        agent.agentBLEConnected = c.held;
        EXPECT_EQ(DeviceInfoLabels::agentBluetoothStatusText(agent), QString::fromUtf8(c.status));
        EXPECT_EQ(DeviceInfoLabels::agentBluetoothShortLabel(agent), QString::fromUtf8(c.shortLabel));
    }
}

TEST(DeviceInfoViewModel, PageTextsFollowTheLinkAndTheLever)
{
    InfoPage page;
    // Changing the simulated firmware does not by itself update the page; the query below fetches
    // it, and settling lets the answer arrive.
    page.sim.keyboard.setFirmware(2, 10);
    page.model.queryDeviceStatus();
    page.sim.settle();
    EXPECT_EQ(page.model.firmwareText(), QStringLiteral("v2.10"));
    EXPECT_EQ(page.model.holderLine(), QStringLiteral("本 App 已连接 · Agent 未运行（未安装）"));
    // The lever needs no query: the keyboard reports the move on its own, and settling is enough
    // for the page text to follow.
    page.sim.keyboard.moveLever(0);
    page.sim.settle();
    EXPECT_EQ(page.model.leverText(), QStringLiteral("自动批准"));
    page.sim.keyboard.moveLever(1);
    page.sim.settle();
    EXPECT_EQ(page.model.leverText(), QStringLiteral("手动批准"));

    SimulatedLink idle;
    RecordingAgentLinkControl agent;
    DeviceInfoViewModel offline(&idle.create(), &agent, DeviceInfoChrome::settingsCards);
    EXPECT_EQ(offline.leverText(), QStringLiteral("未知"));
    EXPECT_EQ(offline.leverTone(), QStringLiteral("gray"));
    // With no name known, the cards layout falls back to "Qivlet", whereas the form layout shows
    // "—" in the same situation.
    EXPECT_EQ(offline.deviceNameText(), QStringLiteral("Qivlet"));
}

// Two conditions guard the owner choice. The daemon needs to be available, otherwise an alert is
// raised in place of a call, and the owner string must be a known one, otherwise nothing happens.
TEST(DeviceInfoViewModel, DaemonChosenWhileNotInstalledRaisesTheAlertOnly)
{
    InfoPage page;
    page.agent.owner = BluetoothConnectionOwner::qivletStudio;
    page.model.selectBluetoothOwner(QStringLiteral("agentDaemon"));
    EXPECT_TRUE(page.model.showAgentRequiredForAgentBLE());
    EXPECT_EQ(page.agent.calls, QStringList());
    EXPECT_EQ(page.agent.owner, BluetoothConnectionOwner::qivletStudio);
    // Entry 1 of the choices is the daemon. It is listed as disabled, yet selecting it is still
    // handled and explained by the alert.
    EXPECT_FALSE(page.model.ownerChoices().at(1).toMap().value("enabled").toBool());

    page.model.setShowAgentRequiredForAgentBLE(false);
    // Installing makes the same selection valid: publish() announces it, the choice becomes
    // enabled, and the next press reaches the agent.
    page.agent.installed = true;
    page.agent.publish();
    EXPECT_TRUE(page.model.ownerChoices().at(1).toMap().value("enabled").toBool());
    page.model.selectBluetoothOwner(QStringLiteral("agentDaemon"));
    // An unknown owner leaves no trace: no alert, and the recorded list below still holds the
    // daemon call alone.
    page.model.selectBluetoothOwner(QStringLiteral("nobody"));
    EXPECT_FALSE(page.model.showAgentRequiredForAgentBLE());
    EXPECT_EQ(page.agent.calls, QStringList({"setBluetoothConnectionOwner:agentDaemon"}));
}

// The owner choice goes both ways as the linkage page's does, also with a daemon run
// by hand and no unit installed.
TEST(DeviceInfoViewModel, OwnerChoiceGoesBothWaysWithADaemonRunByHand)
{
    InfoPage page;
    page.agent.running = true;
    // The recorder merely notes a call, so this handler plays the agent's part: it takes over the
    // requested owner and publishes. Without it the selected mark would never move and the checks
    // in the loop would fail.
    page.agent.onCall = [&](const QString& call) {
        if (call == QLatin1String("setBluetoothConnectionOwner:agentDaemon"))
            page.agent.owner = BluetoothConnectionOwner::agentDaemon;
        else if (call == QLatin1String("setBluetoothConnectionOwner:qivletStudio"))
            page.agent.owner = BluetoothConnectionOwner::qivletStudio;
        page.agent.publish();
    };
    // Reads the choices anew on each use, because the returned list is a snapshot. Index 0 is the
    // studio and index 1 the daemon.
    const auto selected = [&](int index) { return page.model.ownerChoices().at(index).toMap().value("selected").toBool(); };
    for (const char* owner : {"qivletStudio", "agentDaemon", "qivletStudio", "agentDaemon"}) {
        SCOPED_TRACE(owner);
        const bool toDaemon = QLatin1String(owner) == QLatin1String("agentDaemon");
        // The installed flag stays unset in this test, so the daemon entry is enabled here by the
        // running daemon alone.
        EXPECT_TRUE(page.model.ownerChoices().at(toDaemon ? 1 : 0).toMap().value("enabled").toBool());
        page.model.selectBluetoothOwner(QLatin1String(owner));
        EXPECT_FALSE(page.model.showAgentRequiredForAgentBLE());
        EXPECT_EQ(selected(1), toDaemon);
        EXPECT_EQ(selected(0), !toDaemon);
    }
    // One call for each of the four presses: none was swallowed and none was sent twice.
    EXPECT_EQ(page.agent.calls.size(), 4) << page.agent.calls.join(' ').toStdString();
}

TEST(DeviceInfoViewModel, ConnectButtonByOwnerAndScanPerLayout)
{
    const QString cardsHelp = QStringLiteral("当前由 Agent 占用蓝牙。请先在「蓝牙连接」切到 Qivlet Studio。");
    const QString formHelp = QStringLiteral("当前选择由 qivletconfig-agent 占用蓝牙。请先在上方「蓝牙连接」切到 Qivlet Studio，"
                                            "或点击顶栏「设备信息 · Agent」切换。");
    // The daemon owns the keyboard, but none runs and nobody holds it: the application's own connect works.
    const QString nobodyHelp = QStringLiteral("Agent 没有运行，键盘现在没人连接：点「连接设备」先由本 App 连上；"
                                              "Agent 运行后，在「蓝牙连接」里选 qivletconfig-agent 交回给它。");
    // Connecting is blocked in just one combination, the daemon chosen as owner and actually
    // running. The layout changes the wording of that refusal but not whether the button works,
    // and the other two help texts are the same in both layouts.
    const struct {
        DeviceInfoChrome chrome;
        BluetoothConnectionOwner owner;
        bool daemonRuns;
        bool enabled;
        QString help;
    } cases[] = {
        {DeviceInfoChrome::settingsCards, BluetoothConnectionOwner::qivletStudio, true, true, QStringLiteral("本 App 主动连接键盘。")},
        {DeviceInfoChrome::settingsCards, BluetoothConnectionOwner::agentDaemon, true, false, cardsHelp},
        {DeviceInfoChrome::settingsCards, BluetoothConnectionOwner::agentDaemon, false, true, nobodyHelp},
        {DeviceInfoChrome::systemForm, BluetoothConnectionOwner::qivletStudio, true, true, QStringLiteral("本 App 主动连接键盘。")},
        {DeviceInfoChrome::systemForm, BluetoothConnectionOwner::agentDaemon, true, false, formHelp},
        {DeviceInfoChrome::systemForm, BluetoothConnectionOwner::agentDaemon, false, true, nobodyHelp},
    };
    for (const auto& c : cases) {
        SimulatedLink sim;
        RecordingAgentLinkControl agent;
        agent.owner = c.owner;
        agent.running = c.daemonRuns;
        DeviceInfoViewModel model(&sim.create(), &agent, c.chrome);
        EXPECT_EQ(model.connectEnabled(), c.enabled);
        EXPECT_EQ(model.connectHelp(), c.help);
        EXPECT_EQ(model.connectButtonTitle(), QStringLiteral("连接设备"));
    }

    // During a scan: "扫描中…" and disabled whatever the owner.
    SimulatedLink sim;
    // A keyboard that does not advertise cannot be found, so the scan started below is still going
    // when the title is read. Otherwise it could connect first and the scanning state would be
    // missed.
    sim.keyboard.setAdvertising(false);
    RecordingAgentLinkControl agent;
    DeviceInfoViewModel model(&sim.create(), &agent, DeviceInfoChrome::settingsCards);
    sim.settle();
    model.connectKeyboard();
    sim.settle();
    // The texts below mean something only during a scan, so the test stops here if none is
    // running.
    ASSERT_TRUE(sim.link->isScanning());
    EXPECT_EQ(model.connectButtonTitle(), QStringLiteral("扫描中…"));
    EXPECT_FALSE(model.connectEnabled());
}

// The recorder does not change its own state after a call, so the test sets each field by hand
// between presses and checks that the next press acts on the new value.
TEST(DeviceInfoViewModel, AgentActionsReadTheStateAtThePress)
{
    InfoPage page;
    QSignalSpy changed(&page.model, &DeviceInfoViewModel::changed);
    page.agent.installed = true;
    page.agent.owner = BluetoothConnectionOwner::qivletStudio;
    page.agent.publish();
    // At least one signal is required, not exactly one, so the model stays free to announce a
    // published change more than once.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(page.model.startStopTitle(), QStringLiteral("启动"));
    EXPECT_FALSE(page.model.startStopEnabled());
    // No publish() follows, yet the button becomes enabled: the model reads the owner from the
    // agent when asked instead of keeping a copy.
    page.agent.owner = BluetoothConnectionOwner::agentDaemon;
    EXPECT_TRUE(page.model.startStopEnabled());

    page.model.toggleAgentRunning();
    // Stands for the start having worked. The same toggle recorded "start" while this was false
    // and records "stop" now.
    page.agent.running = true;
    page.model.toggleAgentRunning();
    page.model.uninstallAgent();
    EXPECT_TRUE(page.model.confirmingUninstall()) << "卸载 asks first";
    EXPECT_EQ(page.model.uninstallConfirmationMessage(), QivletAgentStatusPaneModel(&page.agent, nullptr).uninstallConfirmationMessage())
        << "the same question as on the linkage page";
    // The uninstall call is made by this answer, not by the button. The second round is answered
    // with no, which is why "uninstall" appears just once in the recorded list.
    page.model.answerUninstall(true);
    EXPECT_FALSE(page.model.confirmingUninstall());
    page.model.uninstallAgent();
    page.model.answerUninstall(false);
    page.model.installAgent();
    // Each toggle turns on the hook state at that moment: claude and kimi have hooks and get a
    // removal, cursor has none and gets an install. An unknown tool such as "vim" records nothing.
    page.agent.claudeHooks = true;
    page.model.toggleHooks(QStringLiteral("claude"));
    page.model.toggleHooks(QStringLiteral("cursor"));
    page.agent.kimiHooks = true;
    page.model.toggleHooks(QStringLiteral("kimi"));
    page.model.toggleHooks(QStringLiteral("vim"));
    EXPECT_EQ(page.agent.calls, QStringList({"start", "stop", "uninstall", "install", "removeToolHooks:claude",
                                             "installToolHooks:cursor", "removeToolHooks:kimi"}));

    const auto tools = page.model.hookTools();
    QStringList titles;
    // The titles follow the same flags as the toggles, in the fixed order Claude, Cursor, Codex,
    // Kimi; Codex was not touched and still offers an install.
    for (const auto& tool : tools)
        titles << tool.toMap().value("buttonTitle").toString();
    EXPECT_EQ(titles, QStringList({"移除 Claude Hooks", "安装 Cursor Hooks", "安装 Codex Hooks", "移除 Kimi Hooks"}));
}

TEST(DeviceInfoViewModel, AlertsLogSheetAndFooter)
{
    InfoPage page;
    page.agent.alert = QStringLiteral("尚未安装 Agent 的 systemd 用户单元。请先点「安装并启用」。");
    // Clears the alert as the agent would on dismissal. Without this the alert would remain, and
    // the second dismissal would be recorded as well.
    page.agent.onCall = [&](const QString& call) {
        if (call == "dismissAgentUserAlert")
            page.agent.alert.reset();
    };
    EXPECT_TRUE(page.model.hasAgentUserAlert());
    EXPECT_EQ(page.model.agentUserAlertText(), *page.agent.alert);
    page.model.dismissAgentUserAlert();
    page.model.dismissAgentUserAlert();  // a second close after the first cleared it does nothing
    EXPECT_EQ(page.agent.calls, QStringList({"dismissAgentUserAlert"}));

    // The panel is chosen before the sheet opens and outlasts closing and reopening.
    page.model.setAgentLogPanel(5);
    page.model.openAgentLog();
    page.model.setShowAgentLog(false);
    page.model.openAgentLog();
    EXPECT_EQ(page.model.agentLogPanel(), 5);
    // Valid panels run from 0 to 6, so 7 is ignored and the choice stays at 5 instead of being
    // clamped to the last one.
    page.model.setAgentLogPanel(7);
    EXPECT_EQ(page.model.agentLogPanel(), 5);
    page.model.toggleAgentLog();
    EXPECT_FALSE(page.model.showAgentLog());
    page.model.refreshLogPanel();
    // The tick is 1 after a single refresh, so opening the sheet and changing panels did not raise
    // it. The refresh also asks the agent to read its state again.
    EXPECT_EQ(page.model.logPanelContentTick(), 1);
    EXPECT_EQ(page.agent.calls.last(), QStringLiteral("refresh"));

    page.agent.installed = true;
    EXPECT_EQ(page.model.agentFooterNote(),
              QStringLiteral("已由本 App 占用蓝牙：要让 Agent 接管，请将「蓝牙连接」选为 qivletconfig-agent。"));
    EXPECT_EQ(page.model.missingExecutableText(), QString());
    // A missing executable outranks the ownership hint: the footer switches from the note above to
    // the warning although the agent still counts as installed.
    page.agent.executablePresent = false;
    EXPECT_TRUE(page.model.agentFooterIsWarning());
    EXPECT_TRUE(page.model.agentFooterNote().startsWith(QStringLiteral("发版包内未包含")));
    EXPECT_EQ(page.model.missingExecutableText(), QStringLiteral("发版包内未包含 qivletconfig-agent，无法使用守护进程。"));
}

// The panel number picks title and source by position, so both lists must keep the same order. The
// merge applies to panel 3, the Cursor command line configuration, and its button is shown there
// alone.
TEST(DeviceInfoViewModel, LogSheetPanelsSourcesAndTheMerge)
{
    InfoPage page;
    EXPECT_EQ(page.model.logPanelTitles(),
              QStringList({"qivletconfig-agent 主日志", "工具批准（permission-request.log）", "~/.cursor/hooks.json",
                           "~/.cursor/cli-config.json", "~/.codex/config.toml", "Codex Hook（codex-hook.log）",
                           "~/.kimi/config.toml"}));
    // Nothing is read while the sheet is closed.
    EXPECT_EQ(page.model.logPanelSource(), "");
    page.model.openAgentLog();
    const char* sources[] = {"agentLog", "permissionRequestLog", "cursorHooks", "cursorCliConfig",
                             "codexConfig", "codexHookLog", "kimiConfig"};
    for (int panel = 0; panel < 7; ++panel) {
        page.model.setAgentLogPanel(panel);
        EXPECT_EQ(page.model.logPanelSource(), sources[panel]);
        EXPECT_EQ(page.model.showsMergeButton(), panel == 3) << panel;
    }

    page.agent.cliMergeReply = QStringLiteral("已写回：cli");
    page.agent.permissionsMergeReply = QStringLiteral("无法写回：permissions");
    // Drops whatever opening the sheet and switching panels recorded, so the list below starts
    // with the merge.
    page.agent.calls.clear();
    // Both files are merged even if one fails, and their replies are joined into one alert, here a
    // success and a failure with a dash line between them. The sheet stays open on panel 6, where
    // the loop left it.
    page.model.mergeCursorAllowLists();
    EXPECT_EQ(page.agent.calls, QStringList({"mergeUserCursorCliConfigForShellAutoApprove",
                                             "mergeUserCursorPermissionsJsonForAgentTUI", "presentAgentUserAlert"}));
    EXPECT_EQ(page.agent.alert.value_or(QString()).toStdString(), "已写回：cli\n\n——\n\n无法写回：permissions");
    EXPECT_TRUE(page.model.showAgentLog());
    EXPECT_EQ(page.model.agentLogPanel(), 6);
}

TEST(DeviceInfoViewModel, FormInfoCellsHolderLineAndStartStopHelp)
{
    {
        SimulatedLink sim;
        RecordingAgentLinkControl agent;
        DeviceInfoViewModel form(&sim.create(), &agent, DeviceInfoChrome::systemForm);
        // Before any keyboard has reported: "—" for the missing name and for every reading
        // that only a keyboard gives; none is made up.
        EXPECT_EQ(QStringList({form.deviceNameText(), form.batteryText(), form.firmwareText(), form.workModeText(),
                               form.lightModeText(), form.signalText()}),
                  QStringList({"—", "—", "—", "—", "—", "—"}));
        EXPECT_EQ(form.appHolderText() + " · " + form.agentBluetoothStatusText(), "本 App 未连接 · Agent 未运行（未安装）");
        agent.installed = true;
        agent.running = true;
        agent.publish();
        EXPECT_EQ(form.agentBluetoothStatusText(), "Agent 运行中（BLE 未连接）");
        EXPECT_EQ(form.startStopHelp(), "当前由本 App 占用蓝牙，Agent 应处于未加载。请先在「蓝牙连接」中选中 Agent 后再启停守护进程。");
        // The help text follows the chosen owner: as long as the studio is chosen it says to
        // switch first, and with the daemon chosen it explains what start and stop do.
        agent.owner = BluetoothConnectionOwner::agentDaemon;
        agent.agentBLEConnected = true;
        agent.publish();
        EXPECT_EQ(form.startStopHelp(), "用 systemctl --user 启动/停止 Agent 的 systemd 用户单元（停止后下次登录仍会启动）。");
        EXPECT_EQ(form.agentBluetoothStatusText(), "Agent 已连接蓝牙");
    }
    SimulatedLink sim;
    // Set before connecting, so the first readings the page gets already carry these values and no
    // query is needed.
    sim.keyboard.setBattery(80);
    sim.keyboard.setRssi(-67);
    RecordingAgentLinkControl agent;
    agent.keyboard = KeyboardHolder::qivletStudio;
    DeviceInfoViewModel form(&sim.connected(), &agent, DeviceInfoChrome::systemForm);
    ASSERT_TRUE(form.isConnected());
    EXPECT_EQ(form.batteryText(), "80%");
    EXPECT_EQ(form.signalText(), "-67 dBm");
    EXPECT_EQ(form.deviceNameText(), sim.keyboard.name());
    // The form layout words the holder line differently from the cards layout: it names Bluetooth
    // for this application and puts no blanks around the dot.
    EXPECT_EQ(form.holderLine(), "本 App 已连接蓝牙·Agent 未运行（未安装）");
    // Gone, its readings go with it.
    form.disconnectKeyboard();
    sim.settle();
    ASSERT_FALSE(form.isConnected());
    EXPECT_EQ(form.batteryText(), "—");
    EXPECT_EQ(form.signalText(), "—");
}

// The owner chosen on the page, not who holds the keyboard now: with Qivlet Studio
// chosen nothing serves the AI tools once it is closed, and the page says so.
TEST(DeviceInfoViewModel, StudioChosenAsOwnerSaysTheToolsReachNoKeyboardWhileItIsClosed)
{
    InfoPage page;
    page.agent.owner = BluetoothConnectionOwner::qivletStudio;
    page.agent.publish();
    EXPECT_EQ(page.model.studioOwnerNote(),
              "选了 Qivlet Studio：它关着的时候没有谁连着键盘，AI 工具的事件到不了键盘（灯条不亮、拨杆不起作用）。");
    // The owner is still the studio here; the loan alone removes the note.
    page.agent.lent = true;
    page.agent.publish();
    EXPECT_EQ(page.model.studioOwnerNote(), "") << "lent for an edit, it goes back to the daemon on its own";
    page.agent.lent = false;
    page.agent.owner = BluetoothConnectionOwner::agentDaemon;
    // The holder disagrees with the owner on purpose: a note based on who holds the keyboard would
    // still appear, one based on the choice does not.
    page.agent.holder = BluetoothConnectionOwner::qivletStudio;  // a hand-over that fell back
    page.agent.publish();
    EXPECT_EQ(page.model.studioOwnerNote(), "") << "the daemon is the choice; it serves once it runs";
}

// Each reading of the page comes from a keyboard somebody reads: this copy's link, or the
// daemon that holds it (its live state). The copy without the keyboard (another copy
// holds the claim) shows none, not even what its link read before, names the keyboard
// only as last read, and says who holds it in the word the sidebar's card uses.
TEST(DeviceInfoViewModel, TheCopyWithoutTheKeyboardShowsNoReadingItDidNotMake)
{
    InfoPage page;
    // Gives the link real readings, v2.10 and the automatic lever, so the later rows can show that
    // they disappear instead of lingering after the link is gone.
    page.sim.keyboard.setFirmware(2, 10);
    page.sim.keyboard.moveLever(0);
    page.model.queryDeviceStatus();
    page.sim.settle();
    struct Row {
        const char* state;
        KeyboardHolder holder;
        bool claimedElsewhere;
        // name, firmware, work mode, light mode, lever, connection word; whether the dot is green
        QStringList shows;
        bool held;
    };
    // Taken while the link is connected, because the later rows expect this same name after the
    // disconnect.
    const QString name = page.link.deviceName().value_or(QString());
    const QString breathing = LightEffectStyles::title(LightEffectStyle::breathing);
    // The rows depend on their order. The first needs the link still connected, and the second
    // ends that connection for good. The live state file written for the daemon row stays on disk,
    // so the last two rows also show that it is not used when the daemon is not the holder.
    const Row rows[] = {
        {"this copy holds it", KeyboardHolder::qivletStudio, false, {name, "v2.10", "Mode 1 / Claude", "关闭", "自动批准", "已连接"}, true},
        {"the daemon holds it", KeyboardHolder::agentDaemon, false, {name, "—", "Mode 3 / Codex", breathing, "手动批准", "Agent 已连接"}, true},
        {"another copy holds it", KeyboardHolder::anotherCopy, true, {name, "—", "—", "—", "未知", "另一窗口已连接"}, true},
        {"the claim cannot be used", KeyboardHolder::nobody, true, {name, "—", "—", "—", "未知", "未连接"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // Disconnects once, on the first row where another holder takes over; for later rows the
        // link is already down.
        if (row.holder != KeyboardHolder::qivletStudio && page.link.isConnected()) {
            page.link.disconnect();
            page.sim.settle();
        }
        page.link.setHeldByAnotherCopy(row.claimedElsewhere);
        if (row.holder == KeyboardHolder::agentDaemon) {
            // The daemon's live state: the Codex mode, the breathing light, the manual lever.
            QDir().mkpath(Paths::applicationState());
            QFile file(Paths::liveStateFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The time comes from the simulated clock, not the real one, so it agrees with the
            // clock this test runs on. Milliseconds become seconds with three decimals: 1500 is
            // written as 1.500.
            const double now = double(page.sim.scheduler.now().toMSecsSinceEpoch()) / 1000.0;
            // Work mode 2 appears as "Mode 3 / Codex", counted from one, and switch state 1 as the
            // manual lever. There is no firmware field, hence the "—" expected for firmware in the
            // daemon row.
            file.write(QStringLiteral(R"({"switchState":1,"lightMode":%1,"workMode":2,"ts":%2})")
                           .arg(int(LightEffectStyles::firmwareEffectByte(LightEffectStyle::breathing)))
                           .arg(now, 0, 'f', 3)
                           .toUtf8());
            // Closing flushes the buffered text to disk; polling before that could read an empty
            // or partial file.
            file.close();
            // Polls directly, so the new state is in place before the page texts are read below.
            page.link.liveState()->pollIDEStateFile();
        }
        page.agent.keyboard = row.holder;
        page.agent.publish();
        EXPECT_EQ(QStringList({page.model.deviceNameText(), page.model.firmwareText(), page.model.workModeText(),
                               page.model.lightModeText(), page.model.leverText(), page.model.connectionStatusText()}),
                  row.shows);
        EXPECT_EQ(page.model.keyboardHeld(), row.held);
        // Index 4 of the expected texts is the lever. The comparison works both ways: grey exactly
        // when the lever is unknown, another tone whenever it is known.
        EXPECT_EQ(page.model.leverTone() == QStringLiteral("gray"), row.shows[4] == QStringLiteral("未知"));
    }
}

// The device page's hook marks say what the linkage page says: Codex's installed hooks
// that it has not trusted yet are marked "待信任".
TEST(DeviceInfoViewModel, HookMarksSayTrustPendingAsTheLinkagePageDoes)
{
    InfoPage page;
    page.agent.codexHooks = true;
    page.agent.codexTrusted = false;
    page.agent.publish();
    // Fetches the list on each call, since an entry kept from before publish() would still show
    // the old state. Index 2 is Codex.
    const auto codex = [&] { return page.model.hookTools().at(2).toMap(); };
    EXPECT_FALSE(codex().value("installed").toBool()) << "not yet run by Codex";
    EXPECT_EQ(codex().value("suffix").toString(), " · 待信任");
    // The button and the mark follow different facts: hooks that are present can be removed even
    // while they wait for trust and do not yet count as installed.
    EXPECT_EQ(codex().value("buttonTitle").toString(), "移除 Codex Hooks");
    page.agent.codexTrusted = true;
    page.agent.publish();
    EXPECT_TRUE(codex().value("installed").toBool());
    EXPECT_EQ(codex().value("suffix").toString(), "");

    // A tool not on this machine: "未安装", and no install offered.
    page.agent.kimiThere = false;
    page.agent.publish();
    const QVariantMap kimi = page.model.hookTools().at(3).toMap();
    EXPECT_EQ(kimi.value("suffix").toString(), " · 未安装");
    EXPECT_FALSE(kimi.value("buttonShown").toBool());
    EXPECT_TRUE(page.model.hookTools().at(0).toMap().value("buttonShown").toBool());
}
