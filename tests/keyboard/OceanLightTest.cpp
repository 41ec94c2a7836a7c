/*
 * Pins the preset table, the translation of a light configuration into keyboard commands and the
 * JSON form in which it is stored. A configuration keeps its preset id and brightness as given;
 * the fallback to the first preset and the limit of 1 to 100 % take effect when results or
 * commands are derived, not on loading. The store tests work on a defaults file in a temporary
 * home. Loading is all or nothing: a missing or mistyped field gives the complete default and
 * leaves the stored bytes in place.
 */
#include "foundation/UserDefaults.h"
#include "keyboard/OceanLightConfig.h"
#include "keyboard/OceanLightConfigStore.h"
#include "keyboard/OceanLightPreset.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Spaced upper-case hex makes a mismatch print as readable bytes and lets the expected frames be
// written as plain text.
std::vector<std::string> spaced(const QList<QByteArray>& frames)
{
    std::vector<std::string> out;
    for (const QByteArray& f : frames)
        out.push_back(f.toHex(' ').toUpper().toStdString());
    return out;
}

// The seven frames for effect byte e ("05") and brightness byte b ("55").
std::vector<std::string> expectedFrames(const std::string& e, const std::string& b)
{
    // Starts with one copy of the effect byte, so the loop adds eight to reach nine.
    std::string nine = e;
    for (int i = 1; i < 9; ++i)
        nine += " " + e;
    std::vector<std::string> out;
    for (const char* m : {"00", "01", "02", "03"})
        out.push_back(std::string("AA BB 84 ") + m + " " + nine + " CC DD");
    out.push_back("AA BB 85 " + b + " CC DD");
    out.push_back("AA BB 04 CC DD");
    out.push_back("AA BB 91 " + e + " CC DD");
    return out;
}

OceanLightConfig config(qint64 id, double brightness, bool power = true)
{
    OceanLightConfig c;
    c.selectedPresetId = id;
    c.brightness = brightness;
    c.powerSwitchEnabled = power;
    return c;
}

}  // namespace

TEST(OceanLightPreset, TableAndLookup)
{
    const auto& all = OceanLightPreset::all();
    ASSERT_EQ(all.size(), 10);
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, i + 1);
        EXPECT_EQ(all[i].previewColors.size(), 3);
    }
    const OceanLightPreset& ice = OceanLightPreset::preset(6);
    EXPECT_EQ(ice.name, QStringLiteral("冰洋"));
    EXPECT_EQ(ice.animationKind, OceanLightAnimationKind::wave);
    EXPECT_EQ(ice.previewColors[0], QColor(Qt::white));
    EXPECT_EQ(ice.previewColors[1], OceanLightPreset::preset(1).previewColors[0]);  // cyan
    EXPECT_EQ(ice.previewColors[2], OceanLightPreset::preset(1).previewColors[1]);  // blue
    // 0 and 11 lie just outside the table. An unknown id gives the first preset, not an error.
    for (qint64 unknown : {0, 11, -5, 42})
        EXPECT_EQ(OceanLightPreset::preset(unknown), all.front()) << unknown;

    EXPECT_EQ(OceanLightAnimationKinds::fromRawValue(u"sparkle"), OceanLightAnimationKind::sparkle);
    // Matching is case-sensitive, and a miss gives nullopt, unlike the preset lookup with its
    // fallback.
    EXPECT_EQ(OceanLightAnimationKinds::fromRawValue(u"Sparkle"), std::nullopt);
}

TEST(OceanLightConfig, CompatibilityEffectPerPreset)
{
    // The last four ids are outside the table and repeat the values of preset 1. Presets 3 and 10
    // share effect 0x04, so an effect byte does not identify a preset.
    struct Case { qint64 id; quint8 effect; const char* effectName; const char* presetName; };
    const Case cases[] = {
        {1, 0x0D, "蓝色思考", "深海静流"}, {2, 0x10, "等待审批", "珊瑚脉冲"}, {3, 0x04, "彩虹慢波浪", "极光带"},
        {4, 0x07, "打字涟漪", "生物荧光"}, {5, 0x08, "彗星拖尾", "日落潮汐"}, {6, 0x05, "整条呼吸", "冰洋"},
        {7, 0x0B, "警告闪烁", "熔岩海"},   {8, 0x03, "彩虹波浪", "星云"},     {9, 0x0F, "充电流动", "翡翠池"},
        {10, 0x04, "彩虹慢波浪", "自定义"}, {0, 0x0D, "蓝色思考", "深海静流"}, {11, 0x0D, "蓝色思考", "深海静流"},
        {-5, 0x0D, "蓝色思考", "深海静流"}, {42, 0x0D, "蓝色思考", "深海静流"},
    };
    for (const Case& c : cases) {
        const OceanLightCompatibilityResult on = config(c.id, 0.85).compatibilityResult();
        EXPECT_EQ(on, (OceanLightCompatibilityResult{QString::fromUtf8(c.presetName), QString::fromUtf8(c.effectName),
                                                     c.effect, 85}))
            << c.id;
        // Switching the power off replaces the effect with 0 but keeps the preset name and the
        // brightness, here 50.
        const OceanLightCompatibilityResult off = config(c.id, 0.5, false).compatibilityResult();
        EXPECT_EQ(off, (OceanLightCompatibilityResult{QString::fromUtf8(c.presetName), QStringLiteral("关闭"), 0x00, 50}))
            << c.id;
    }
}

TEST(OceanLightConfig, CompatibilityBrightnessRoundsHalvesUpAndClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double brightness; int percent; };
    // 0.125 gives 12.5 and must become 13, where rounding to even would give 12. 0.004 rounds to 0
    // and is lifted to 1. NaN compares false with any number, so a plain clamp would pass it on to
    // the integer conversion; it has to come out as 1.
    const Case cases[] = {{0.85, 85}, {0.1, 10},  {0.125, 13}, {0.855, 86}, {0.004, 1}, {0.005, 1}, {0.0, 1},
                          {-3.0, 1},  {1.0, 100}, {1.004, 100}, {7.5, 100}, {inf, 100}, {-inf, 1},  {nan, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(config(1, c.brightness).firmwareCompatibilityBrightness(), c.percent) << c.brightness;
}

TEST(OceanLightConfig, CompatibilityCommandsCarryEffectAndBrightness)
{
    struct Case { OceanLightConfig config; const char* effect; const char* brightness; };
    // The brightness byte is the rounded percentage: 0.85 is 85 = 0x55 and 0.125 is 13 = 0x0D. Id
    // 42 takes the effect of preset 1, and 0.0 is lifted to 1.
    const Case cases[] = {
        {config(6, 0.85), "05", "55"},
        {config(2, 1.0), "10", "64"},
        {config(42, 0.0), "0D", "01"},
        {config(8, 0.125), "03", "0D"},
        {config(6, 0.85, false), "00", "55"},  // power switch off: brightness still sent
        {config(10, 0.3, false), "00", "1E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spaced(c.config.compatibilityCommands()), expectedFrames(c.effect, c.brightness))
            << c.config.selectedPresetId << " " << c.config.brightness;
}

class OceanLightConfigStoreTest : public ::testing::Test {
protected:
    // The unique_ptr takes over the object from atPath. home is declared before defaults and so
    // outlives it, as the defaults file lies inside.
    void SetUp() override { defaults.reset(UserDefaults::atPath(home.file(QStringLiteral("defaults.json")))); }

    // Goes around the store's save to plant bytes that it would not write itself.
    void store(const QByteArray& bytes) { defaults->setData(OceanLightConfigStore::kKey, bytes); }

    // Each value differs from its default, so a field taken over from a partly valid object would
    // show in the comparison with OceanLightConfig{}.
    static QJsonObject fullObject()
    {
        return {{"selectedPresetId", 4}, {"brightness", 0.4}, {"marqueeText", "潮 tide"}, {"imuEnabled", false},
                {"powerSwitchEnabled", false}};
    }

    TempHome home;
    std::unique_ptr<UserDefaults> defaults;
};

TEST_F(OceanLightConfigStoreTest, NothingStoredGivesTheDefault)
{
    const OceanLightConfig loaded = OceanLightConfigStore(*defaults).load();
    EXPECT_EQ(loaded, (OceanLightConfig{1, 0.85, QString(), true, true}));
    // Loading returns the default without writing it back.
    EXPECT_FALSE(defaults->contains(OceanLightConfigStore::kKey));
}

TEST_F(OceanLightConfigStoreTest, SaveWritesCompactJsonInFieldOrderAndLoadsItBack)
{
    OceanLightConfigStore storeUnderTest(*defaults);
    storeUnderTest.save(OceanLightConfig{});
    // The order of the fields is part of the check. QJsonObject keeps its keys sorted and would
    // put brightness first, so this text cannot come from serialising one directly.
    EXPECT_EQ(defaults->data(OceanLightConfigStore::kKey),
              QByteArray(R"({"selectedPresetId":1,"brightness":0.85,"marqueeText":"","imuEnabled":true,"powerSwitchEnabled":true})"));

    // The quotes, the newline and the non-ASCII text test the escaping and encoding on the way out
    // and back.
    const OceanLightConfig edited{9, 0.37, QStringLiteral("“深海” \"quoted\"\n"), false, false};
    storeUnderTest.save(edited);
    EXPECT_EQ(storeUnderTest.load(), edited);
    // A second store on the same file reads the same value.
    std::unique_ptr<UserDefaults> other(UserDefaults::atPath(home.file(QStringLiteral("defaults.json"))));
    // defaults is still alive here, so save must already have reached the file.
    EXPECT_EQ(OceanLightConfigStore(*other).load(), edited);
}

TEST_F(OceanLightConfigStoreTest, UnreadableOrIncompleteValuesLoadAsTheDefaultAndStayStored)
{
    struct Case { const char* what; QByteArray bytes; };
    std::vector<Case> cases{{"not JSON", "{\"selectedPresetId\":"}, {"an array", "[1]"}};
    // Removes one field at a time; the four valid ones that remain must not be loaded on their
    // own.
    for (const char* key : {"selectedPresetId", "brightness", "marqueeText", "imuEnabled", "powerSwitchEnabled"}) {
        QJsonObject o = fullObject();
        o.remove(QLatin1StringView(key));
        cases.push_back({key, QJsonDocument(o).toJson()});
    }
    // Types are strict: 1.5 is no id, 1 is no boolean, and a quoted number is no number.
    // QJsonValue() is a JSON null and is refused too.
    const std::pair<const char*, QJsonValue> wrongTypes[] = {
        {"selectedPresetId", 1.5}, {"selectedPresetId", "4"}, {"brightness", "0.4"}, {"brightness", QJsonValue()},
        {"marqueeText", 3},        {"imuEnabled", 1},         {"powerSwitchEnabled", "true"}};
    for (const auto& [key, value] : wrongTypes) {
        QJsonObject o = fullObject();
        o.insert(QLatin1StringView(key), value);
        cases.push_back({key, QJsonDocument(o).toJson()});
    }
    for (const Case& c : cases) {
        store(c.bytes);
        EXPECT_EQ(OceanLightConfigStore(*defaults).load(), OceanLightConfig{}) << c.what << ": " << c.bytes.toStdString();
        // An unreadable value must not be overwritten by loading it.
        EXPECT_EQ(defaults->data(OceanLightConfigStore::kKey), c.bytes) << c.what;
    }
    // A value of another type than data.
    defaults->setString(OceanLightConfigStore::kKey, QString::fromUtf8(QJsonDocument(fullObject()).toJson()));
    EXPECT_EQ(OceanLightConfigStore(*defaults).load(), OceanLightConfig{});
}

TEST_F(OceanLightConfigStoreTest, StoredValuesLoadUncheckedWithExtraKeysIgnored)
{
    QJsonObject o = fullObject();
    // 42 is not in the preset table and the brightness of 3 is above the range, yet both load as
    // stored.
    o.insert("selectedPresetId", 42);
    o.insert("brightness", 3);  // a whole number is a number too
    o.insert("futureKey", QJsonObject{{"x", 1}});
    store(QJsonDocument(o).toJson());
    const OceanLightConfig loaded = OceanLightConfigStore(*defaults).load();
    EXPECT_EQ(loaded, (OceanLightConfig{42, 3.0, QStringLiteral("潮 tide"), false, false}));
    // The limit applies on use: 3.0 would be 300 % and is cut to 100.
    EXPECT_EQ(loaded.firmwareCompatibilityBrightness(), 100);
}

TEST_F(OceanLightConfigStoreTest, BrightnessWithoutJsonFormKeepsTheStoredValue)
{
    OceanLightConfigStore storeUnderTest(*defaults);
    const OceanLightConfig kept{3, 0.5, QString(), true, true};
    storeUnderTest.save(kept);
    // JSON has no NaN, so save drops the whole configuration; not even the valid id 5 replaces the
    // stored 3.
    storeUnderTest.save(config(5, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(storeUnderTest.load(), kept);
}
