/*
 * Checks how keyboard module state passes through a JSON record held in a defaults file. The
 * fixture writes raw bytes under the store's key and reads them back through a new
 * MagneticModuleStateStore, so load() meets hand-made JSON as well as what save() wrote. Together
 * the tests pin down that readings survive, that the attached module comes back as none, and that
 * one bad value discards the whole record while leaving its bytes in place.
 */
#include "foundation/UserDefaults.h"
#include "keyboard/MagneticModuleStateStore.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class MagneticModuleStoreTest : public ::testing::Test {
protected:
    // Bypasses save() so that malformed records can be stored too.
    void store(const QByteArray& bytes) { defaults->setData(MagneticModuleStateStore::kKey, bytes); }
    MagneticModuleState load() const { return MagneticModuleStateStore(*defaults).load(); }

    // Every value here differs from the default state, togglePosition included (0 against 1), so a
    // reading that load() dropped would show up in a comparison.
    static QJsonObject fullObject()
    {
        return {{"attachedType", 3}, {"togglePosition", 0}, {"joystickX", -4}, {"joystickY", 9},
                {"knobDelta", 7},    {"scrollDelta", -2}};
    }
    static QByteArray bytes(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

    // Must stay declared before defaults: members are initialised in declaration order, and the
    // defaults path comes from home.
    TempHome home;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(home.file(QStringLiteral("defaults.json")))};
};

}  // namespace

TEST(MagneticModuleType, CasesAndRawValues)
{
    EXPECT_EQ(MagneticModuleTypes::fromRaw(5), MagneticModuleType::dpad);
    // Raw values run up to 5, so 6 and -1 fall just outside the range and give nullopt instead of
    // a clamped type.
    EXPECT_EQ(MagneticModuleTypes::fromRaw(6), std::nullopt);
    EXPECT_EQ(MagneticModuleTypes::fromRaw(-1), std::nullopt);
    EXPECT_EQ(MagneticModuleTypes::attachableCases.size(), 5u);
    for (auto type : MagneticModuleTypes::attachableCases)
        EXPECT_NE(type, MagneticModuleType::none);
    EXPECT_EQ(DPadDirections::fromRawValue(u"center"), DPadDirection::center);
    EXPECT_EQ(DPadDirections::fromRawValue(u"Center"), std::nullopt);
}

TEST_F(MagneticModuleStoreTest, NothingStoredGivesTheEmptyPort)
{
    EXPECT_EQ(load(), MagneticModuleState{});
    EXPECT_EQ(load().togglePosition, 1);
    EXPECT_FALSE(load().dpadDirection);
}

TEST_F(MagneticModuleStoreTest, LoadKeepsTheReadingsButNeverTheAttachedModule)
{
    store(bytes(fullObject()));
    // attachedType stays at its default here although the record holds a valid 3.
    MagneticModuleState expected;
    expected.togglePosition = 0;
    expected.joystickX = -4;
    expected.joystickY = 9;
    expected.knobDelta = 7;
    expected.scrollDelta = -2;
    EXPECT_EQ(load(), expected);

    QJsonObject withDirection = fullObject();
    withDirection.insert("dpadDirection", "center");
    // An unknown key is ignored and does not spoil the record.
    withDirection.insert("laterKey", true);
    store(bytes(withDirection));
    expected.dpadDirection = DPadDirection::center;
    EXPECT_EQ(load(), expected);
}

TEST_F(MagneticModuleStoreTest, AnyBadValueLoadsTheDefaultAndStaysStored)
{
    std::vector<QByteArray> cases{"not json", "[1]"};
    // Drops each required key in turn; dpadDirection is not in the list because a record without
    // it is valid.
    for (const char* key : {"attachedType", "togglePosition", "joystickX", "joystickY", "knobDelta", "scrollDelta"}) {
        QJsonObject o = fullObject();
        o.remove(QLatin1StringView(key));
        cases.push_back(bytes(o));
    }
    // Covers out-of-range types, a fraction, a number given as text, wrong letter case and a wrong
    // JSON type. The last entry is an explicit null, which is rejected even though an absent
    // dpadDirection is accepted.
    const std::pair<const char*, QJsonValue> wrong[] = {
        {"attachedType", 9}, {"attachedType", -1}, {"knobDelta", 1.5}, {"scrollDelta", "2"},
        {"dpadDirection", "Center"}, {"dpadDirection", 1}, {"dpadDirection", QJsonValue()}};
    for (const auto& [key, value] : wrong) {
        QJsonObject o = fullObject();
        o.insert(QLatin1StringView(key), value);
        cases.push_back(bytes(o));
    }
    for (const QByteArray& c : cases) {
        store(c);
        EXPECT_EQ(load(), MagneticModuleState{}) << c.toStdString();
        // A failed load must neither delete nor rewrite the record.
        EXPECT_EQ(defaults->data(MagneticModuleStateStore::kKey), c);
    }
}

TEST_F(MagneticModuleStoreTest, SaveStoresAnEmptyPortAndLeavesOutAnAbsentDirection)
{
    MagneticModuleState state;
    state.attachedType = MagneticModuleType::joystick;
    state.joystickX = 12;
    MagneticModuleStateStore(*defaults).save(state);
    const auto stored = QJsonDocument::fromJson(*defaults->data(MagneticModuleStateStore::kKey)).object();
    // The joystick type set above is written as 0, so the module is already dropped on saving, not
    // just on loading.
    EXPECT_EQ(stored.value("attachedType"), 0);
    EXPECT_EQ(stored.value("joystickX"), 12);
    EXPECT_FALSE(stored.contains("dpadDirection"));

    state.dpadDirection = DPadDirection::up;
    MagneticModuleStateStore(*defaults).save(state);
    MagneticModuleState expected = state;
    expected.attachedType = MagneticModuleType::none;
    EXPECT_EQ(load(), expected);
    // load() answers a rejected record with the default state, so this shows that the saved one
    // was really accepted.
    EXPECT_NE(load(), MagneticModuleState{});
}
