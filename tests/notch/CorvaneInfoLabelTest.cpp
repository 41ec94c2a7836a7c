// Info labels: when two styles are equal, the identity a label keeps through copies,
// and the items a label makes once and owns.

#include "notch/CorvaneInfoLabel.h"
#include "notch/CorvaneInfoLabels.h"
#include "notch/CorvaneInfoProgress.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// Makes a builder that counts how often it runs and returns a new item without a parent. The
// counter is captured by reference, so it must outlive any use of the builder.
CorvaneInfoLabelStyle::Builder counting(int& made)
{
    return [&made] {
        ++made;
        return new QQuickItem;
    };
}

}  // namespace

TEST(CorvaneInfoLabelStyle, Equality)
{
    // half and alsoHalf are two objects with one value, so a comparison of addresses would fail
    // the equal-ring cases.
    CorvaneInfoProgress half(0.5), alsoHalf(0.5), most(0.7);
    int made = 0;
    // Kept in a variable because both sides of the copy case must come from one making; two
    // customView calls give unequal styles even with the same builder code.
    const CorvaneInfoLabelStyle custom = CorvaneInfoLabelStyle::customView(counting(made));
    const QColor red(Qt::red);
    struct Case {
        const char* name;
        CorvaneInfoLabelStyle a, b;
        bool equal;
    };
    // Rings compare by value and colour and ignore their overlays, while custom views are equal
    // only when one is a copy of the other. The last case pairs an empty URL with an empty symbol
    // name, so that just the kind differs.
    const Case cases[] = {
        {"same symbol", CorvaneInfoLabelStyle::systemImage("bolt"), CorvaneInfoLabelStyle::systemImage("bolt"), true},
        {"other symbol", CorvaneInfoLabelStyle::systemImage("bolt"), CorvaneInfoLabelStyle::systemImage("clock"), false},
        {"absent against present colour", CorvaneInfoLabelStyle::systemImage("bolt"),
         CorvaneInfoLabelStyle::systemImage("bolt", QColor(Qt::white)), false},
        {"equal colours", CorvaneInfoLabelStyle::systemImage("bolt", red), CorvaneInfoLabelStyle::systemImage("bolt", red),
         true},
        {"same image URL", CorvaneInfoLabelStyle::image(QUrl("qrc:/a.png")),
         CorvaneInfoLabelStyle::image(QUrl("qrc:/a.png")), true},
        {"other image URL", CorvaneInfoLabelStyle::image(QUrl("qrc:/a.png")),
         CorvaneInfoLabelStyle::image(QUrl("qrc:/b.png")), false},
        {"rings reading equal values", CorvaneInfoLabelStyle::progress(&half), CorvaneInfoLabelStyle::progress(&alsoHalf),
         true},
        {"rings with different overlays", CorvaneInfoLabelStyle::progress(&half, std::nullopt, counting(made)),
         CorvaneInfoLabelStyle::progress(&alsoHalf, std::nullopt, counting(made)), true},
        {"rings reading different values", CorvaneInfoLabelStyle::progress(&half), CorvaneInfoLabelStyle::progress(&most),
         false},
        {"ring colours absent and present", CorvaneInfoLabelStyle::progress(&half, red),
         CorvaneInfoLabelStyle::progress(&alsoHalf), false},
        {"two custom views from the same content", CorvaneInfoLabelStyle::customView(counting(made)),
         CorvaneInfoLabelStyle::customView(counting(made)), false},
        {"a copy of a custom view", custom, custom, true},
        {"other kinds", CorvaneInfoLabelStyle::image(QUrl()), CorvaneInfoLabelStyle::systemImage(QString()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders are compared, since equality has to be symmetric.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }

    // A ring's equality reads the value now.
    const CorvaneInfoLabelStyle moving = CorvaneInfoLabelStyle::progress(&most);
    EXPECT_FALSE(moving == CorvaneInfoLabelStyle::progress(&half));
    // The style holds the progress object, not a snapshot: the same moving style turns equal when
    // 0.7 becomes 0.5. This comes after the loop because the cases need most at 0.7.
    most.setValue(0.5);
    EXPECT_TRUE(moving == CorvaneInfoLabelStyle::progress(&half));
}

TEST(CorvaneInfoLabel, EachMakingHasItsOwnIdAndCopiesKeepIt)
{
    const CorvaneInfoLabel first = CorvaneInfoLabel::systemImage(QStringLiteral("bolt"));
    const CorvaneInfoLabel second = CorvaneInfoLabel::systemImage(QStringLiteral("bolt"));
    EXPECT_FALSE(first.id().isNull());
    EXPECT_NE(first.id(), second.id()) << "equal styles, two identities";
    // The id takes no part in the style's equality, so equal styles say nothing about whether two
    // labels are the same one.
    EXPECT_TRUE(first.iconStyle() == second.iconStyle());

    const CorvaneInfoLabel copy = first;
    EXPECT_EQ(copy.id(), first.id());
    EXPECT_TRUE(copy.iconStyle() == first.iconStyle());
    // A label also travels inside a QVariant, and the round trip has to keep its id just as a
    // plain copy does.
    const QVariant held = QVariant::fromValue(first);
    EXPECT_EQ(held.value<CorvaneInfoLabel>().id(), first.id());
    EXPECT_EQ(held.value<CorvaneInfoLabel>().idText(), first.id().toString(QUuid::WithoutBraces));
}

TEST(CorvaneInfoLabel, ItemsAreMadeOnceAndGoWithTheLastCopy)
{
    int made = 0;
    // A QPointer turns null when its item is deleted, which lets the test see when the label lets
    // go of the item without owning it.
    QPointer<QQuickItem> item;
    {
        // The inner scope ends this label's life before the check that the item is gone.
        const CorvaneInfoLabel label = CorvaneInfoLabel::content(counting(made));
        EXPECT_EQ(made, 1) << "made when the label is";
        item = label.iconStyle().item();
        ASSERT_TRUE(item);
        std::optional<CorvaneInfoLabel> copy = label;
        // The copy shares the item and does not run the builder again, so the count stays at 1.
        EXPECT_EQ(copy->iconStyle().item(), item.data());
        EXPECT_EQ(made, 1);
        copy.reset();
        // Dropping one copy leaves the item alive because label still holds it.
        EXPECT_TRUE(item);
    }
    EXPECT_FALSE(item) << "deleted with the last copy";

    CorvaneInfoProgress progress(0.3);
    const CorvaneInfoLabel ring = CorvaneInfoLabel::progress(&progress, std::nullopt, counting(made));
    // One making for the content label and one for this overlay, which is built with the ring even
    // though nothing has shown it.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(ring.iconStyle().item());
    EXPECT_FALSE(CorvaneInfoLabel::progress(&progress).iconStyle().item()) << "no overlay";
    // A ring whose fraction has gone reads 0.
    std::optional<CorvaneInfoProgress> gone(0.8);
    // The optional lets the progress object be destroyed at a chosen point while the label that
    // points at it lives on.
    const CorvaneInfoLabel orphan = CorvaneInfoLabel::progress(&*gone);
    gone.reset();
    // The value was 0.8 while the object existed; afterwards the style falls back to 0 and does
    // not repeat the last value.
    EXPECT_EQ(orphan.iconStyle().progressValue(), 0);
}

TEST(CorvaneInfoLabels, ColoursFromQml)
{
    // An invalid variant, a null and a string that names no colour all give an empty result, so a
    // caller can tell no colour from a real one.
    EXPECT_FALSE(CorvaneInfoLabels::colorOf(QVariant()));
    EXPECT_FALSE(CorvaneInfoLabels::colorOf(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(CorvaneInfoLabels::colorOf(QStringLiteral("no colour")));
    EXPECT_EQ(CorvaneInfoLabels::colorOf(QStringLiteral("#ff0000")), QColor(Qt::red));
    EXPECT_EQ(CorvaneInfoLabels::colorOf(QColor(Qt::blue)), QColor(Qt::blue));
}
