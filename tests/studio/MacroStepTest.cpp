/*
 * Pins the behaviour of macro steps: action codes, the two bytes a step turns into, the summary
 * text, step identity, JSON, and edits of a step list. Most lists come from steps(), which gives
 * each step a new id. Since the id counts in equality, tests that compare lists keep the original
 * list instead of building it again.
 */
#include "foundation/Json.h"
#include "studio/MacroSteps.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using A = MacroAction;

namespace {

// Two calls with the same non-empty arguments give unequal lists, because each MacroStep made here
// gets its own id.
QList<MacroStep> steps(std::initializer_list<std::pair<A, quint8>> list)
{
    QList<MacroStep> out;
    for (const auto& [action, param] : list)
        out.append(MacroStep(action, param));
    return out;
}

// The reject macro of the first mode: down, down, Enter with pauses.
const std::initializer_list<std::pair<A, quint8>> kRejectMacro = {
    {A::downKey, 0x51}, {A::upKey, 0x51}, {A::delay, 5}, {A::downKey, 0x51},
    {A::upKey, 0x51},   {A::delay, 5},    {A::downKey, 0x28}, {A::upKey, 0x28},
};

}  // namespace

TEST(MacroAction, RawValuesAndKeyParameters)
{
    struct Row { A action; int raw; bool takesKey; };
    const Row rows[] = {
        {A::noOp, 0, false}, {A::downKey, 1, true}, {A::upKey, 2, true}, {A::delay, 3, false}, {A::upAllKeys, 4, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MacroActions::rawValue(r.action), r.raw);
        EXPECT_EQ(MacroActions::fromRaw(r.raw), r.action);
        EXPECT_EQ(MacroActions::takesKeycodeParam(r.action), r.takesKey);
    }
    // The codes run from 0 to 4, so 5 is the first value past the end and has no action.
    EXPECT_FALSE(MacroActions::fromRaw(5));
    EXPECT_FALSE(MacroActions::fromRaw(255));
}

TEST(MacroSteps, BytesAreActionThenParameter)
{
    // A delay's parameter goes out unscaled: 5 becomes the byte 05, although the summary shows it
    // as +15ms.
    EXPECT_EQ(MacroSteps::flattenedBytes(steps(kRejectMacro)).toHex(' ').toUpper(),
              "01 51 02 51 03 05 01 51 02 51 03 05 01 28 02 28");
    EXPECT_TRUE(MacroSteps::flattenedBytes({}).isEmpty());
    QList<MacroStep> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append(MacroStep(A::delay, quint8(i)));
    const QByteArray bytes = MacroSteps::flattenedBytes(fifty);
    // Two bytes a step make 100 for fifty steps. The last step, a delay of 49, fills offsets 98
    // and 99 with 3 and 49.
    EXPECT_EQ(bytes.size(), 100);
    EXPECT_EQ(quint8(bytes[98]), 3);
    EXPECT_EQ(quint8(bytes[99]), 49);
}

TEST(MacroSteps, Summaries)
{
    struct Case { QList<MacroStep> macro; const char* summary; };
    // A key-down directly followed by the key-up of the same key shrinks to the key's name;
    // otherwise each half keeps its arrow. Down A, down A, up A thus reads "↓A → A", as the first
    // press has no release right behind it. Delays count 3 ms a unit, so 255 gives +765ms. The
    // parameters of noOp and upAllKeys are not shown, and a key without a name, such as 0x64,
    // appears in hex.
    const Case cases[] = {
        {steps(kRejectMacro), "↓ → +15ms → ↓ → +15ms → Enter"},
        {steps({{A::downKey, 0x04}}), "↓A"},
        {steps({{A::downKey, 0x04}, {A::upKey, 0x05}}), "↓A → ↑B"},
        {steps({{A::downKey, 0x04}, {A::downKey, 0x04}, {A::upKey, 0x04}}), "↓A → A"},
        {steps({{A::upKey, 0x04}, {A::downKey, 0x04}}), "↑A → ↓A"},
        {steps({{A::delay, 0}, {A::delay, 1}, {A::delay, 255}}), "+0ms → +3ms → +765ms"},
        {steps({{A::noOp, 7}, {A::upAllKeys, 9}}), "no-op → ↑ALL"},
        {steps({{A::downKey, 0xE3}, {A::downKey, 0x64}, {A::upKey, 0x64}, {A::upAllKeys, 0}}), "↓Left Super → 0x64 → ↑ALL"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacroSteps::displaySummary(c.macro).toStdString(), c.summary);
}

TEST(MacroStep, IdentityCountsInEquality)
{
    const MacroStep a(A::downKey, 0x04);
    const MacroStep b(A::downKey, 0x04);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    MacroStep copy = a;
    // A copy takes the id along and so equals its source until it is given another one.
    EXPECT_EQ(copy, a);
    copy.id = QUuid::createUuid();
    EXPECT_NE(copy, a);
}

TEST(MacroStep, JsonRoundTripAndDefaults)
{
    const QList<MacroStep> macro = steps(kRejectMacro);
    const QJsonArray json = MacroSteps::toJson(macro);
    const QRegularExpression upperUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QJsonObject first = json[0].toObject();
    EXPECT_TRUE(upperUuid.match(first.value("id").toString()).hasMatch()) << first.value("id").toString().toStdString();
    EXPECT_EQ(first.value("action"), 1);
    EXPECT_EQ(first.value("param"), 0x51);
    // This holds only if the ids survive the round trip along with action and parameter.
    EXPECT_EQ(MacroSteps::fromJson(json), macro);

    // A lower-case id reads as the same identity and is written back in upper case.
    const char* lower = R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","action":3,"param":5}])";
    const auto read = MacroSteps::fromJson(Json::parse(lower).value());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first().idText(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(read->first().action, A::delay);

    // Without an id every reading gets a new identity; without a param it is 0.
    const QJsonValue bare = Json::parse(R"([{"action":1}])").value();
    const auto once = MacroSteps::fromJson(bare);
    const auto twice = MacroSteps::fromJson(bare);
    ASSERT_TRUE(once && twice);
    EXPECT_NE(once, twice);
    EXPECT_EQ(once->first().param, 0);
    EXPECT_FALSE(once->first().id.isNull());
}

TEST(MacroStep, JsonRejections)
{
    // One bad step rejects the whole list, as in the case where a valid action 1 is followed by 9.
    // Values are not rounded, converted or clipped: 1.5, "1" and 256 all fail. An id may be
    // missing, but if present it must be UUID text with hyphens and without braces.
    const char* bad[] = {
        R"([{"param":4}])",
        R"([{"action":5}])",
        R"([{"action":-1}])",
        R"([{"action":1.5}])",
        R"([{"action":"1"}])",
        R"([{"action":null}])",
        R"([{"action":1,"param":256}])",
        R"([{"action":1,"param":"4"}])",
        R"([{"action":1,"id":"not-a-uuid"}])",
        R"([{"action":1,"id":"{0f8fad5b-d9cb-469f-a165-70867728950e}"}])",
        R"([{"action":1,"id":"0f8fad5bd9cb469fa16570867728950e"}])",
        R"([{"action":1,"id":7}])",
        R"([{"action":1},{"action":9}])",
        R"([4])",
        R"({"action":1})",
    };
    for (const char* text : bad) {
        QString error;
        EXPECT_FALSE(MacroSteps::fromJson(Json::parse(text).value(), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(MacroSteps, EditsByIdentityAndPosition)
{
    using A = MacroAction;
    QList<MacroStep> steps{MacroStep(A::downKey, 4), MacroStep(A::delay, 5), MacroStep(A::upKey, 4)};
    const QList<MacroStep> original = steps;

    // Only the first step with the identity changes; an unknown one changes nothing.
    QList<MacroStep> twins{steps[0], steps[0]};
    EXPECT_TRUE(MacroSteps::updateStep(twins, steps[0].id, [](MacroStep& s) { s.param = 9; }));
    EXPECT_EQ(twins[0].param, 9);
    EXPECT_EQ(twins[1].param, 4);
    EXPECT_FALSE(MacroSteps::updateStep(steps, QUuid::createUuid(), [](MacroStep& s) { s.param = 9; }));

    // Each of these moves must leave the list alone. {0,-1}, {2,1} and {1,2} start inside the
    // three steps but end outside. {-1,1} and {3,-1} would end on the valid positions 0 and 2 but
    // start outside, so checking the target alone is not enough.
    for (const auto& [from, by] : {std::pair{0, -1}, {2, 1}, {-1, 1}, {3, -1}, {1, 2}})
        MacroSteps::moveStep(steps, from, by);
    MacroSteps::removeStep(steps, 3);
    MacroSteps::removeStep(steps, -1);
    EXPECT_EQ(steps, original);

    // A move swaps the two positions and does not slide the steps between them: moving 2 by -2
    // turns 0,1,2 into 2,1,0, where sliding would give 2,0,1.
    MacroSteps::moveStep(steps, 2, -2);
    EXPECT_EQ(steps, (QList<MacroStep>{original[2], original[1], original[0]}));
    MacroSteps::removeStep(steps, 1);
    EXPECT_EQ(steps, (QList<MacroStep>{original[2], original[0]}));

    const MacroStep added = MacroSteps::newStep();
    EXPECT_EQ(added.action, A::downKey);
    EXPECT_EQ(added.param, 0x28);
    EXPECT_NE(added.id, MacroSteps::newStep().id);
    EXPECT_FALSE(MacroSteps::exceedsLimit(49));
    // True at 50 itself, not first at 51. flattenedBytes() does not apply this limit, as its
    // fifty-step case shows.
    EXPECT_TRUE(MacroSteps::exceedsLimit(50));
}
