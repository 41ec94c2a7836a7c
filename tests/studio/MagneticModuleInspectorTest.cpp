/*
 * Exercises the inspector of the magnetic module, the geometry of the joystick pad and the column
 * count of the card grid. The fixture tests act through the inspector, then check the state held
 * by the studio, the signals sent and the JSON left in the user defaults. makeStudio() has to run
 * before inspector() or state(), since both reach through the studio. The last test fills the
 * store before it creates the link, because the link loads the state when it is made.
 */
#include "StudioFixture.h"

#include "keyboard/MagneticModuleStateStore.h"
#include "studio/JoystickPadModel.h"
#include "studio/MagneticModuleInspectorViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

using Module = MagneticModuleType;

class MagneticModuleInspectorTest : public StudioFixture {
protected:
    MagneticModuleInspectorViewModel& inspector() { return *studio->magneticModuleInspector(); }
    // A reference to the live state, not a snapshot. Tests that edit it take a copy first and hand
    // that back through setMagneticModuleState().
    const MagneticModuleState& state() { return studio->magneticModuleState(); }
    QJsonObject stored() const
    {
        // A missing or unparsable entry ends up as an empty object, so lookups in it give their
        // defaults and do not fail here.
        return QJsonDocument::fromJson(sim.defaults->data(MagneticModuleStateStore::kKey).value_or(QByteArray())).object();
    }
    QList<bool> highlighted()
    {
        // One mark for each card, in card order, so a comparison also shows that no second card is
        // highlighted.
        QList<bool> marks;
        for (const QVariant& card : inspector().moduleCards())
            marks << card.toMap().value("attached").toBool();
        return marks;
    }
};

TEST_F(MagneticModuleInspectorTest, AttachingSwitchingAndClearingKeepEveryReading)
{
    makeStudio();
    EXPECT_TRUE(inspector().showsEmptyNotice());
    EXPECT_FALSE(inspector().clearEnabled());
    EXPECT_EQ(inspector().controlsKind(), QString());
    EXPECT_EQ(highlighted(), QList<bool>(5, false));
    QStringList names;
    for (const QVariant& card : inspector().moduleCards())
        names << card.toMap().value("name").toString() + "/" + card.toMap().value("symbol").toString();
    EXPECT_EQ(names, (QStringList{"拨杆/switch.2", "摇杆/plus.circle", "旋钮/dial.medium", "滚轮/scroll", "十字键/dpad"}));

    inspector().attach(MagneticModuleTypes::rawValue(Module::knob));
    EXPECT_FALSE(inspector().showsEmptyNotice());
    EXPECT_TRUE(inspector().clearEnabled());
    EXPECT_EQ(inspector().controlsKind(), QStringLiteral("knob"));
    EXPECT_EQ(inspector().controlSectionTitle(), QStringLiteral("旋钮 模拟"));
    EXPECT_EQ(highlighted(), (QList<bool>{false, false, true, false, false}));
    for (int i = 0; i < 5; ++i)
        inspector().stepKnob(1);
    inspector().attach(MagneticModuleTypes::rawValue(Module::joystick));
    // On a 200 by 140 pad the centre is (100, 70), so the pointer is 27 right of it and 54 above.
    // With a travel radius of 54 that reads X 50, Y 100.
    inspector().dragJoystick(200, 140, 127, 16);
    inspector().attach(MagneticModuleTypes::rawValue(Module::knob));
    // The five knob steps survive the switch to the joystick and back, since attaching changes the
    // module and not the readings.
    EXPECT_EQ(inspector().knobTitle(), QStringLiteral("累计增量：5"));

    inspector().clear();
    EXPECT_TRUE(inspector().showsEmptyNotice());
    EXPECT_EQ(state().knobDelta, 5);
    EXPECT_EQ(state().joystickX, 50);
    // Stored with an empty port, whatever is attached; the readings kept.
    inspector().attach(MagneticModuleTypes::rawValue(Module::dpad));
    // The default of -1 tells a stored 0 from a missing entry, which would otherwise read as 0 and
    // pass.
    EXPECT_EQ(stored().value("attachedType").toInt(-1), 0);
    EXPECT_EQ(stored().value("knobDelta").toInt(), 5);
    inspector().attach(42);  // not a module
    EXPECT_EQ(state().attachedType, Module::dpad);
}

TEST_F(MagneticModuleInspectorTest, TogglePositionNamesAndTheVirtualLeverButton)
{
    makeStudio();
    struct Case {
        qint64 position;
        const char* text;
        int pickerIndex;
    };
    // Positions 7 and -1 lie outside the three named ones. They show the text of position 1, while
    // the picker index becomes -1 and not 1, so the text and the picker have to be worked out
    // separately.
    for (const Case& c : {Case{0, "当前：自动批准", 0}, Case{1, "当前：手动批准", 1}, Case{2, "当前：中间档", 2},
                          Case{7, "当前：手动批准", -1}, Case{-1, "当前：手动批准", -1}}) {
        MagneticModuleState s = state();
        s.togglePosition = c.position;
        studio->setMagneticModuleState(s);
        EXPECT_EQ(inspector().togglePositionText(), QString::fromUtf8(c.text)) << c.position;
        EXPECT_EQ(inspector().togglePickerIndex(), c.pickerIndex) << c.position;
    }
    inspector().setTogglePosition(2);
    EXPECT_EQ(state().togglePosition, 2);
    EXPECT_EQ(inspector().togglePositionNames(), (QStringList{"自动批准", "手动批准", "中间档"}));

    // The studio's inspector flips the virtual lever and leaves the module's position.
    ASSERT_TRUE(inspector().showsSyncButton());
    // Drops the calls logged during set-up, so that the count below covers this one press.
    agent.calls.clear();
    inspector().syncVirtualSwitch();
    EXPECT_EQ(agent.calls.filter("override=").size(), 1);
    EXPECT_EQ(state().togglePosition, 2);

    int calls = 0;
    // syncVirtualSwitch() runs the action given to the constructor. With an empty action, as in
    // the next inspector, the button is hidden and the call does nothing.
    MagneticModuleInspectorViewModel withAction(*studio, [&] { ++calls; });
    withAction.syncVirtualSwitch();
    EXPECT_EQ(calls, 1);
    MagneticModuleInspectorViewModel without(*studio, {});
    EXPECT_FALSE(without.showsSyncButton());
    without.syncVirtualSwitch();
    EXPECT_EQ(state().togglePosition, 2);
}

TEST(JoystickPadModel, PointerToReadings)
{
    const QSizeF pad(200, 140);
    // The 54 fits half the shorter side, 70, less 16. By the same sum the 32 by 40 pad below has a
    // radius of 0 and the 10 by 10 pad one of -11.
    EXPECT_EQ(JoystickPadModel::travelRadius(pad), 54);
    const QPointF c = JoystickPadModel::centre(pad);
    struct Case {
        QPointF offset;  // from the centre, y down
        JoystickPadModel::Readings readings;
    };
    // A reading is the offset as a percentage of the radius, with y turned so that up is positive:
    // 27 of 54 gives 50, and -54 gives 100. It is cut toward zero, so 53.9, or 99.8 percent, reads
    // 99 and -53.9 reads -99. Each axis is limited on its own: in the fourth case y stops at -100
    // while x stays at -99.
    for (const Case& k : {Case{{27, -54}, {50, 100}}, Case{{-200, 0}, {-100, 0}}, Case{{53.9, 0}, {99, 0}},
                          Case{{-53.9, 80}, {-99, -100}}, Case{{0, 0}, {0, 0}}})
        EXPECT_EQ(JoystickPadModel::readings(pad, c + k.offset), k.readings) << k.offset.x() << "," << k.offset.y();
    // The way back from readings to a position: 50 percent of 54 is 27 to the right, and a Y of
    // 100 is 54 upward, hence the minus sign.
    EXPECT_EQ(JoystickPadModel::stickCentre(pad, 50, 100), c + QPointF(27, -54));

    // A pad too small to travel (R zero or negative) stays within ±100; 0 / 0 reads 100.
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    for (const QSizeF tiny : {QSizeF(32, 40), QSizeF(10, 10), QSizeF(0, 0)}) {
        // The NaN pointer has to end within the range as well. Comparisons with NaN are false, so
        // a plain limit check can let it through, and converting it to an integer is undefined in
        // C++.
        for (const QPointF at : {QPointF(0, 0), QPointF(3, 1), QPointF(40, 40), QPointF(nan, 5)}) {
            const auto r = JoystickPadModel::readings(tiny, at);
            EXPECT_TRUE(r.x >= -100 && r.x <= 100 && r.y >= -100 && r.y <= 100) << tiny.width() << " " << at.x();
        }
    }
    EXPECT_EQ(JoystickPadModel::reading(0, 0), 100);
    // Without a radius the sign of the offset decides: 5 goes to 100 and -5 to -100.
    EXPECT_EQ(JoystickPadModel::reading(5, 0), 100);
    EXPECT_EQ(JoystickPadModel::reading(-5, 0), -100);
}

TEST_F(MagneticModuleInspectorTest, ADragIsOneNewStateAndOneSaveAndStaysAfterRelease)
{
    makeStudio();
    // X and Y must be set in one state change. Setting them one after the other would give two
    // signals and two saves for a single drag.
    QSignalSpy changed(studio.get(), &QivletStudioViewModel::magneticModuleStateChanged);
    QSignalSpy saved(sim.defaults.get(), &UserDefaults::changed);
    inspector().dragJoystick(200, 140, 100 + 27, 70 - 54);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(inspector().joystickReadout(), QStringLiteral("X: 50  Y: 100"));
    inspector().dragJoystick(200, 140, 100 - 200, 70);
    EXPECT_EQ(inspector().joystickReadout(), QStringLiteral("X: -100  Y: 0"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(MagneticModuleInspectorTest, SteppersStopAtTheirBoundsAndResetToZero)
{
    makeStudio();
    MagneticModuleState s = state();
    // Starts at the bounds directly. A step outward must then change nothing, while a step inward
    // still works, taking 999 to 998.
    s.knobDelta = 999;
    s.scrollDelta = -999;
    studio->setMagneticModuleState(s);
    inspector().stepKnob(1);
    inspector().stepScroll(-1);
    EXPECT_EQ(inspector().knobTitle(), QStringLiteral("累计增量：999"));
    EXPECT_EQ(inspector().scrollTitle(), QStringLiteral("滚动增量：-999"));
    inspector().stepKnob(-1);
    EXPECT_EQ(state().knobDelta, 998);
    inspector().resetKnob();
    inspector().resetScroll();
    EXPECT_EQ(state().knobDelta, 0);
    EXPECT_EQ(state().scrollDelta, 0);
}

TEST_F(MagneticModuleInspectorTest, TheDirectionPadKeepsThePressedDirection)
{
    makeStudio();
    inspector().attach(MagneticModuleTypes::rawValue(Module::dpad));
    // Attaching the pad does not choose a direction; both texts stay empty until the first press.
    EXPECT_EQ(inspector().dpadDirectionText(), QString());
    EXPECT_EQ(inspector().dpadDirectionLine(), QString());
    inspector().pressDPad("center");
    EXPECT_EQ(inspector().dpadDirectionText(), QStringLiteral("center"));
    EXPECT_EQ(inspector().dpadDirectionLine(), QStringLiteral("当前方向：●"));
    inspector().pressDPad("Up");  // not a direction
    inspector().pressDPad("left");
    EXPECT_EQ(inspector().dpadDirectionLine(), QStringLiteral("当前方向：←"));
    // The store gets the direction's name, not the arrow shown in the line above.
    EXPECT_EQ(stored().value("dpadDirection").toString(), QStringLiteral("left"));
    EXPECT_EQ(inspector().dpadSymbolFor("up") + inspector().dpadSymbolFor("down") + inspector().dpadSymbolFor("right"),
              QStringLiteral("↑↓→"));
}

TEST(MagneticModuleInspectorGrid, FitsAsManyColumnsAsTheWidthAllows)
{
    struct Case {
        qreal width;
        int columns;
    };
    // The widths fit cells of 72 with gaps of 8, so n columns need 80n - 8: two need 152, four 312
    // and five 392. One unit less drops a column, but the count does not fall below 1, even at
    // width 0.
    for (const Case& c : {Case{0, 1}, Case{71, 1}, Case{151, 1}, Case{152, 2}, Case{312, 4}, Case{391, 4}, Case{392, 5}})
        EXPECT_EQ(MagneticModuleInspectorViewModel::columnCount(c.width), c.columns) << c.width;
}

}  // namespace

// The link holds the one module state: what was stored is what the link and the
// inspector show once the application starts, and an edit in the inspector is the
// link's (and the store's) at once, as a change made for the link is the inspector's.
TEST_F(MagneticModuleInspectorTest, TheLinkAndTheInspectorShowOneState)
{
    MagneticModuleState saved;
    saved.knobDelta = 7;
    saved.dpadDirection = DPadDirection::left;
    MagneticModuleStateStore(*sim.defaults).save(saved);
    QivletBLEManager& link = sim.create();
    EXPECT_EQ(link.magneticModuleState(), saved) << "loaded when the link is made";
    EXPECT_EQ(link.magneticModuleStateValue().value("knobDelta"), 7);
    makeStudio();
    // Compares addresses, so an equal copy would not pass.
    EXPECT_EQ(&state(), &link.magneticModuleState()) << "one value, not a copy";
    EXPECT_EQ(inspector().knobDelta(), 7);
    EXPECT_EQ(inspector().dpadDirectionText(), "left");

    QSignalSpy linkChanged(&link, &QivletBLEManager::magneticModuleStateChanged);
    QSignalSpy inspectorChanged(&inspector(), &MagneticModuleInspectorViewModel::changed);
    inspector().attach(int(Module::knob));
    inspector().stepKnob(1);
    // One signal for attach() and one for stepKnob().
    EXPECT_EQ(linkChanged.count(), 2);
    EXPECT_EQ(link.magneticModuleState().attachedType, Module::knob);
    EXPECT_EQ(link.magneticModuleState().knobDelta, 8);
    EXPECT_EQ(stored().value("knobDelta").toInt(), 8);
    EXPECT_EQ(stored().value("attachedType").toInt(), 0) << "the store never keeps the module";

    // The setter takes the whole state, so the other fields are carried along by starting from a
    // copy of the current one.
    MagneticModuleState fromTheLink = link.magneticModuleState();
    fromTheLink.scrollDelta = -3;
    link.setMagneticModuleState(fromTheLink);
    // The two edits above and the link's change make three; the check leaves room for further
    // signals from the inspector.
    EXPECT_GE(inspectorChanged.count(), 3);
    EXPECT_EQ(inspector().scrollDelta(), -3);
}
