// Styles, hover options, and the environment entries that carry style and section down
// the item tree.

#include "NotchPrinters.h"
#include "notch/CorvaneEnvironment.h"
#include "notch/CorvaneHoverBehavior.h"
#include "notch/CorvaneStyle.h"
#include "support/QuickScene.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Imports the statically linked QML plugins so that the engine can resolve their modules, then
// tests two value types and one attached type. The style and hover tests compare plain values
// without a scene. The environment tests load an item tree through QuickScene, change a value or a
// parent in it, and read the result mainly from properties bound on the items below, so the
// updating of bindings is tested along with the lookup.
Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)

TEST(CorvaneStyle, EqualWhenTheSameCaseWithEqualPayloads)
{
    using S = CorvaneStyle;
    // The pairs cover default payloads, a single differing radius, and different cases that share
    // their numbers, such as floating(15) and notch(15, 0).
    const struct {
        S a;
        S b;
        bool equal;
    } cases[] = {
        {S::notch(15, 20), S::notch(), true},
        {S::notch(15, 21), S::notch(), false},
        {S::notch(16, 20), S::notch(), false},
        {S::floating(20), S::floating(), true},
        {S::floating(12), S::floating(), false},
        {S::automatic(), S(), true},
        {S::automatic(), S::notch(0, 0), false},
        {S::automatic(), S::floating(0), false},
        {S::floating(15), S::notch(15, 0), false},
    };
    // Comparing in both orders catches an operator that looks at the payload of one side only.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
        EXPECT_EQ(c.b == c.a, c.equal) << c.b.toString().toStdString() << " vs " << c.a.toString().toStdString();
    }
    EXPECT_EQ(S::notch().topCornerRadius(), 15);
    EXPECT_EQ(S::notch().bottomCornerRadius(), 20);
    EXPECT_EQ(S::floating().cornerRadius(), 20);
}

TEST(CorvaneHoverBehavior, BitsAndSetOperations)
{
    using H = CorvaneHoverBehavior;
    // 5 is 1 + 4, keepVisible and increaseShadow; hapticFeedback is the bit 2 between them.
    const H five(5);
    EXPECT_TRUE(five.contains(H::keepVisible()));
    EXPECT_TRUE(five.contains(H::increaseShadow()));
    EXPECT_FALSE(five.contains(H::hapticFeedback()));
    EXPECT_TRUE(five.keepsVisible() && five.increasesShadow() && !five.playsHapticFeedback());

    EXPECT_EQ(H::keepVisible().united(H::hapticFeedback()).united(H::increaseShadow()), H::all());
    EXPECT_EQ(H::all().rawValue(), 7);
    // In bits: 5 & 6 = 4, then 5 ^ 7 = 2, and 7 without 5 = 2.
    EXPECT_EQ(five.intersected(H(6)), H::increaseShadow());
    EXPECT_EQ(five.symmetricDifference(H::all()), H::hapticFeedback());
    EXPECT_EQ(H::all().subtracting(five), H::hapticFeedback());
    EXPECT_TRUE(five.isSubset(H::all()));
    EXPECT_FALSE(H::all().isSubset(five));
    EXPECT_TRUE(H::all().isSuperset(five));
    EXPECT_TRUE(five.isDisjoint(H::hapticFeedback()));
    EXPECT_TRUE(H().isEmpty());
    EXPECT_TRUE(H().isSubset(five));
    // A member of several bits is contained only whole.
    EXPECT_FALSE(five.contains(H(3)));

    H options;
    options.insert(H::hapticFeedback());
    // 8 has no named option: 2 | 8 gives 10, and taking away 7 clears just the 2.
    options.insert(H(8));
    EXPECT_EQ(options.rawValue(), 10);
    options.remove(H::all());
    EXPECT_EQ(options.rawValue(), 8) << "bits without a name are kept";
}

namespace {

class Environment : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use root without
    // checking it.
    void SetUp() override
    {
        QString error;
        // Style and section are set on different levels, and `plain`, between them and the reader,
        // sets neither, so a lookup has to climb past items that hold one value or none.
        root = scene.load(R"(
import QtQuick
import CorvaneKit
Item {
    property alias reader: reader
    Item {
        objectName: "notchScope"
        CorvaneEnvironment.notchStyle: CorvaneStyles.notch(15, 20)
        Item {
            objectName: "sectionScope"
            CorvaneEnvironment.notchSection: CorvaneSection.CompactLeading
            Item {
                objectName: "plain"
                Item {
                    id: reader
                    objectName: "reader"
                    property string style: CorvaneEnvironment.notchStyle.toString()
                    property bool white: CorvaneEnvironment.notchStyle.isNotch
                    property int section: CorvaneEnvironment.notchSection
                }
            }
        }
    }
    Item {
        objectName: "floatingScope"
        CorvaneEnvironment.notchStyle: CorvaneStyles.floating()
    }
    Item {
        objectName: "outside"
        property string style: CorvaneEnvironment.notchStyle.toString()
        property int section: CorvaneEnvironment.notchSection
    }
}
)",
                          QSize(100, 100), &error);
        ASSERT_TRUE(root) << qPrintable(error);
    }

    QQuickItem* item(const char* name) const { return scene.find(QString::fromLatin1(name)); }
    QString style(const char* name) const { return item(name)->property("style").toString(); }
    int section(const char* name) const { return item(name)->property("section").toInt(); }

    QuickScene scene;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(Environment, ValuesHoldBelowWhereTheyAreSetAndDefaultElsewhere)
{
    EXPECT_EQ(style("outside"), "auto");
    EXPECT_EQ(section("outside"), CorvaneSection::Expanded);
    EXPECT_EQ(style("reader"), "notch(15, 20)");
    EXPECT_TRUE(item("reader")->property("white").toBool());
    EXPECT_EQ(section("reader"), CorvaneSection::CompactLeading);
    EXPECT_EQ(CorvaneEnvironment::notchStyleAt(item("plain")), CorvaneStyle::notch());
    // The section is set further down, and a value does not travel up.
    EXPECT_EQ(CorvaneEnvironment::notchSectionAt(item("notchScope")), CorvaneSection::Expanded);
    EXPECT_EQ(CorvaneEnvironment::notchStyleAt(nullptr), CorvaneStyle::automatic());
}

TEST_F(Environment, AChangeAboveReachesTheBindingsBelow)
{
    // With false, no attached object is created: the one found is the one the QML made.
    auto* scope = qobject_cast<CorvaneEnvironment*>(
        qmlAttachedPropertiesObject<CorvaneEnvironment>(item("notchScope"), false));
    ASSERT_TRUE(scope);
    // 6 and 14 differ from the default radii, so the string cannot come from a fallback. No events
    // are processed before it is read, so the binding has to update within the call.
    scope->setNotchStyle(CorvaneStyle::notch(6, 14));
    EXPECT_EQ(style("reader"), "notch(6, 14)");
    // No item higher up sets a style, so the reset leaves the default.
    scope->resetNotchStyle();
    EXPECT_EQ(style("reader"), "auto");
}

TEST_F(Environment, MovingAnAncestorResolvesTheValuesAgain)
{
    // The moved item has no environment of its own; the reader two levels down follows.
    item("plain")->setParentItem(item("floatingScope"));
    // The new chain sets only a style, so the section falls back to its default.
    EXPECT_EQ(style("reader"), "floating(20)");
    EXPECT_EQ(section("reader"), CorvaneSection::Expanded);

    item("plain")->setParentItem(item("sectionScope"));
    EXPECT_EQ(style("reader"), "notch(15, 20)");
    EXPECT_EQ(section("reader"), CorvaneSection::CompactLeading);

    // And after that move, the new chain is the one followed.
    item("sectionScope")->setParentItem(root);
    // sectionScope carries its own section along but leaves notchScope, from which the style came.
    EXPECT_EQ(style("reader"), "auto");
    EXPECT_EQ(section("reader"), CorvaneSection::CompactLeading);

    // This clears the visual parent only; the item lives on under its QObject parent, and its
    // bindings resolve to the defaults.
    item("reader")->setParentItem(nullptr);
    EXPECT_EQ(style("reader"), "auto");
    EXPECT_EQ(section("reader"), CorvaneSection::Expanded);
}
