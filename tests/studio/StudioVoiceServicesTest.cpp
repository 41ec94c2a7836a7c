/*
 * Runs a studio on fake voice services that append their calls to one shared log, and compares
 * that log with the exact sequence expected as the studio appears, simulated time passes,
 * permissions change and the draft is edited. Clearing the log between steps limits each check to
 * the calls made since. A separate table test covers how configuration values are read as flags.
 */
#include "FakeStudioVoice.h"
#include "StudioFixture.h"

#include "studio/StudioTextCleanup.h"

namespace {

using namespace std::chrono_literals;

class RecordingCleanup : public StudioTextCleanup {
public:
    explicit RecordingCleanup(VoiceLog& log) : m_log(log) {}
    QVariantMap config;
    bool isEnabled() const override { return false; }
    QVariantMap loadConfig() override { return config; }
    // The bool is formatted as a number, so true is logged as "cleanup.enabled=1".
    void setIsEnabled(bool e) override { m_log.calls << QStringLiteral("cleanup.enabled=%1").arg(e); }
    // Logged under its own word: the appearance test expects no "cleanup.store" entry, so applying
    // the loaded flag must not come through here.
    void setEnabled(bool e) override { m_log.calls << QStringLiteral("cleanup.store=%1").arg(e); }
    void updateStatus(const QVariantMap&) override { m_log.calls << QStringLiteral("cleanup.status"); }

private:
    VoiceLog& m_log;
};

class StudioVoiceServicesTest : public StudioFixture {
protected:
    QivletStudioViewModel& studioWithVoice()
    {
        // The final false leaves the studio unshown, so the test decides when appear() runs.
        return makeStudio(
            QivletStudioPresentation::embeddedClient,
            [this](QivletStudioViewModel::Services& services) {
                services.agent = nullptr;
                services.voiceRelay = &relay;
                services.speech = &speech;
                services.textCleanup = &cleanup;
                services.bindLeverNotifications = [this](QivletBLEManager&) { log.calls << QStringLiteral("lever.bind"); };
            },
            false);
    }

    // Declared before the fakes because they are constructed from it, and members are built in
    // declaration order.
    VoiceLog log;
    FakeRelay relay{log};
    FakeSpeech speech{log};
    RecordingCleanup cleanup{log};
};

}  // namespace

TEST_F(StudioVoiceServicesTest, AppearanceReadsPermissionsWithoutPromptingAndRereadsSpeechLater)
{
    cleanup.config = {{"typeless_enabled", "Yes"}};
    auto& studio = studioWithVoice();
    studio.appear();
    EXPECT_EQ(log.calls, (QStringList{"relay.read(0,0)", "cleanup.enabled=1", "cleanup.status", "speech.read(0)",
                                      "relay.routes", "lever.bind", "relay.onboarding=0", "relay.refresh(0,1)",
                                      "speech.summary=正在检查麦克风与语音转写权限…"}));
    // Not granted: a read after 0.45 s and one more 0.8 s later, then nothing.
    log.calls.clear();
    // The clock stops 1 ms short of the first re-read at 450 ms; the second falls at 450 + 800 =
    // 1250 ms.
    sim.run(449ms);
    EXPECT_TRUE(log.calls.filter("speech.read").isEmpty());
    sim.run(1ms);
    EXPECT_EQ(log.calls.filter("speech.read").size(), 1);
    sim.run(800ms);
    EXPECT_EQ(log.calls.filter("speech.read").size(), 2);
    sim.run(5s);
    EXPECT_EQ(log.calls.filter("speech.read").size(), 2);

    // Granted at the first re-read: no second one.
    speech.granted = true;
    studio.appear();
    // Cleared after appear() so that its immediate read is not counted; 2 s runs well past 1250
    // ms, where a second re-read would show.
    log.calls.clear();
    sim.run(2s);
    EXPECT_EQ(log.calls.filter("speech.read").size(), 1);

    // Any watched permission that changes hides the relay's onboarding.
    log.calls.clear();
    emit speech.dictationEnabledChanged();
    emit relay.accessibilityGrantedChanged();
    EXPECT_EQ(log.calls, (QStringList{"relay.onboarding=0", "relay.onboarding=0"}));

    // Every edit rebuilds the routes.
    log.calls.clear();
    QivletStudioDraft edited = studio.studioDraft();
    QivletModeDraft mode = edited.draft(QivletModeSlot::mode3);
    mode.lightBar.brightness = 50;
    edited.updateMode(mode);
    studio.setStudioDraft(edited);
    EXPECT_EQ(log.calls, QStringList{"relay.routes"});
}

TEST(StudioTextCleanup, ConfigurationFlags)
{
    // Numbers count as true when nonzero and text only when it is a known word in either case, so
    // "enabled" is false; a list is false even when it holds true.
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(true), true},  {QVariant(false), false}, {QVariant(2), true},         {QVariant(0.0), false},
        {QVariant("ON"), true},  {QVariant("1"), true},    {QVariant("enabled"), false}, {QVariant(), false},
        {QVariant(QVariantList{true}), false},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(StudioTextCleanup::boolValue(value), expected) << value.toString().toStdString();
}
