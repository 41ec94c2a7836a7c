// The notch views' geometry without drawing: the notch view's two geometries and its
// legacy compact sides, the root's shadow, and the floating card.

#include "NotchPrinters.h"
#include "notch/NotchContentViewModel.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchlessViewModel.h"

#include <gtest/gtest.h>

inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << s.width() << " × " << s.height(); }

// A shell width together with leading content selects the capsule layout. Later steps build on the
// sizes and state set by earlier ones.
TEST(NotchViewModel, ShellCapsule)
{
    NotchViewModel model;
    model.setNotchSize({300, 32});
    model.setIslandShellWidth(450);
    model.setStyle(CorvaneStyle::notch(15, 20));
    model.setLeadingContentSize({120, 20});
    model.setExpandedContentSize({420, 200});

    model.setState(CorvaneState::Compact);
    EXPECT_TRUE(model.showsShellLeading());
    EXPECT_EQ(model.compactLayerSize(), QSizeF(450, 50));
    // The content is wider than its layer by the top radius on both sides: 450 + 2 × 25 = 500. The
    // radius of 25 is half the height of 50.
    EXPECT_EQ(model.contentSize(), QSizeF(500, 50)) << "the capsule";
    EXPECT_EQ(model.maskSize(), QSizeF(500, 50));
    EXPECT_EQ(model.topCornerRadius(), 25);
    EXPECT_EQ(model.bottomCornerRadius(), 25);
    EXPECT_EQ(model.xOffset(), 0);
    // The expanded size is already set, but it takes no room until the state is Expanded.
    EXPECT_EQ(model.expandedLayerSize(), QSizeF(0, 0));
    EXPECT_FALSE(model.reportsHover());

    model.setState(CorvaneState::Expanded);
    // The top inset is 0.35 of the notch height, 32 × 0.35 = 11.2, and at least 8; a height of 20
    // would give 7 and so gets 8.
    EXPECT_DOUBLE_EQ(model.expandedTopInset(), 11.2);
    EXPECT_EQ(model.expandedBottomInset(), 6);
    EXPECT_EQ(model.expandedSideInset(), 4);
    // 420 + 2 × 4 = 428 is less than the shell's 450, so the shell width holds. Content 600 wide
    // gives 608 and passes it.
    EXPECT_EQ(model.expandedLayerSize().width(), 450) << "at least the shell width";
    EXPECT_DOUBLE_EQ(model.expandedLayerSize().height(), 200 + 11.2 + 6);
    EXPECT_EQ(model.animation(), CorvaneSpring(0.38, 0.7));
    EXPECT_FALSE(model.showsShellLeading());

    model.setExpandedContentSize({600, 100});
    EXPECT_EQ(model.expandedLayerSize().width(), 608);
    // The flares still add 25 on each side: 608 + 50.
    EXPECT_EQ(model.contentSize().width(), 658);

    model.setNotchSize({300, 20});
    EXPECT_EQ(model.expandedTopInset(), 8) << "not 7";

    // With the leading side disabled the legacy layout takes its place.
    model.setState(CorvaneState::Compact);
    model.setDisableCompactLeading(true);
    EXPECT_FALSE(model.showsShellLeading());
    EXPECT_FALSE(model.showsLegacyLeading());
    EXPECT_TRUE(model.showsLegacyTrailing());

    // The shell width alone changing moves on the widths' spring.
    model.setIslandShellWidth(300);
    EXPECT_EQ(model.animation(), CorvaneSpring(0.5, 1.0));
}

// No shell width is set here, so the model uses the legacy layout throughout, with the style's
// radii for the expanded state.
TEST(NotchViewModel, NotchGeometry)
{
    NotchViewModel model;
    model.setNotchSize({200, 32});
    model.setMenubarHeight(24);
    model.setStyle(CorvaneStyle::notch(15, 20));

    // Hidden: only the mask around the notch, at the top centre.
    EXPECT_EQ(model.maskSize(), QSizeF(212, 32));
    EXPECT_EQ(model.topCornerRadius(), 6);
    EXPECT_EQ(model.bottomCornerRadius(), 14);
    EXPECT_EQ(model.compactLayerSize(), QSizeF(200, 32)) << "the legacy layout's bare gap";
    EXPECT_TRUE(model.reportsHover());

    model.setExpandedContentSize({300, 100});
    model.setState(CorvaneState::Expanded);
    EXPECT_EQ(model.animation(), CorvaneSpring(0.5, 1.0));
    // Without the shell the top inset is the full notch height, which keeps the content below the
    // notch.
    EXPECT_EQ(model.expandedTopInset(), 32);
    EXPECT_EQ(model.expandedBottomInset(), 15);
    EXPECT_EQ(model.expandedSideInset(), 15);
    EXPECT_EQ(model.topCornerRadius(), 15);
    EXPECT_EQ(model.bottomCornerRadius(), 20);
    // 300 + 2 × 15 = 330 wide and 32 + 100 + 15 = 147 high; the flares then add 2 × 15 to the
    // content size, making 360.
    EXPECT_EQ(model.expandedLayerSize(), QSizeF(330, 147));
    EXPECT_EQ(model.contentSize(), QSizeF(360, 147));
    model.setStyle(CorvaneStyle::automatic());
    EXPECT_EQ(model.topCornerRadius(), 15);
    EXPECT_EQ(model.bottomCornerRadius(), 20);
    model.setStyle(CorvaneStyle::notch(10, 30));
    EXPECT_EQ(model.bottomCornerRadius(), 30);

    // Compact with sides 40 and 100 wide (content plus the outer 8): the view moves
    // 30 right and the expanded layer 30 left inside it.
    model.setLeadingContentSize({32, 20});
    model.setTrailingContentSize({92, 20});
    model.setState(CorvaneState::Compact);
    EXPECT_EQ(model.compactLeadingWidth(), 40);
    EXPECT_EQ(model.compactTrailingWidth(), 100);
    // Half the difference of the sides, (100 - 40) / 2, keeps the gap over the notch. The expanded
    // layer takes the opposite offset, so that it stays centred.
    EXPECT_EQ(model.xOffset(), 30);
    EXPECT_EQ(model.expandedLayerXOffset(), -30);
    EXPECT_EQ(model.compactLayerXOffset(), 0);
    // 40 + 200 + 100: both sides and the gap between them.
    EXPECT_EQ(model.compactLayerSize(), QSizeF(340, 32));

    // Hovered: the compact layer is as high as the menu bar.
    model.setHovering(true);
    EXPECT_EQ(model.compactLayerSize().height(), 24);

    // Leaving compact keeps the widths (the compact layer stays where it was).
    model.setHovering(false);
    model.setState(CorvaneState::Hidden);
    EXPECT_EQ(model.xOffset(), 0);
    // The remembered widths still give 30, now applied to the compact layer itself because the
    // view's own offset is back at 0. The layer's size, however, shrinks to the gap.
    EXPECT_EQ(model.compactLayerXOffset(), 30);
    EXPECT_EQ(model.compactLayerSize(), QSizeF(200, 32));

    // A disabled side's width goes to 0, on the widths' spring.
    model.setDisableCompactTrailing(true);
    // The content size of 92 is still set; disabling the side overrides it.
    EXPECT_EQ(model.compactTrailingWidth(), 0);
    EXPECT_EQ(model.animation(), CorvaneSpring(0.5, 1.0));
}

// A side is its content plus 8, as high as the notch: 30 + 8 = 38 by 32. Its size is known at any
// time, but it counts as a compact width only while the side is shown.
TEST(NotchViewModel, LegacySides)
{
    NotchViewModel model;
    model.setNotchSize({200, 32});
    model.setLeadingContentSize({30, 20});
    model.setTrailingContentSize({50, 20});
    EXPECT_EQ(model.leadingSideSize(), QSizeF(38, 32));
    EXPECT_EQ(model.compactLeadingWidth(), 0) << "not measured while absent";

    model.setDisableCompactLeading(true);
    model.setState(CorvaneState::Compact);
    EXPECT_FALSE(model.showsLegacyLeading());
    EXPECT_EQ(model.compactLeadingWidth(), 0);
    // 200 + 58, with nothing for the disabled leading side.
    EXPECT_EQ(model.compactContentSize(), QSizeF(258, 32)) << "gap then trailing side";

    model.setDisableCompactLeading(false);
    // Enabling the side while already compact measures it at once, without a change of state. The
    // offset becomes (58 - 38) / 2 = 10.
    EXPECT_EQ(model.compactLeadingWidth(), 38);
    EXPECT_EQ(model.compactTrailingWidth(), 58);
    EXPECT_EQ(model.compactXOffset(), 10);
}

TEST(NotchContentViewModel, Shadow)
{
    struct Row {
        CorvaneState::Value state;
        bool hovering;
        bool increaseShadow;
        qreal opacity;
        qreal radius;
    };
    // Opacity and radius put their conditions in a different order. Hovering with the increase on
    // gives 0.8 in any state, hidden included, whereas the radius is 0 when hidden before hovering
    // is considered. Hovering without the increase changes neither.
    const Row rows[] = {
        {CorvaneState::Expanded, false, false, 0.5, 10}, {CorvaneState::Compact, false, false, 0, 10},
        {CorvaneState::Hidden, false, false, 0, 0},      {CorvaneState::Compact, true, true, 0.8, 20},
        {CorvaneState::Expanded, true, true, 0.8, 20},   {CorvaneState::Compact, true, false, 0, 10},
        {CorvaneState::Expanded, true, false, 0.5, 10},  {CorvaneState::Hidden, true, true, 0.8, 0},
    };
    for (const Row& row : rows) {
        // A new model for each row, so no state carries over from the row before.
        NotchContentViewModel model;
        model.setState(row.state);
        model.setHovering(row.hovering);
        model.setIncreasesShadow(row.increaseShadow);
        EXPECT_EQ(model.shadowOpacity(), row.opacity) << row.state << row.hovering << row.increaseShadow;
        EXPECT_EQ(model.shadowRadius(), row.radius) << row.state << row.hovering << row.increaseShadow;
    }
    NotchContentViewModel model;
    EXPECT_EQ(model.hoverSpring(), CorvaneSpring(0.4, 0.85));
    model.setStyle(CorvaneStyle::notch(15, 20));
    EXPECT_TRUE(model.showsNotchView());
    model.setStyle(CorvaneStyle::floating(20));
    EXPECT_FALSE(model.showsNotchView());
    // Ids differ from call to call, and 0 is not handed out here, so it can stand for no namespace
    // yet.
    const int first = model.freshNamespaceId();
    EXPECT_NE(first, 0);
    EXPECT_NE(model.freshNamespaceId(), first);
}

// The card is the content plus 15 on each side, 230 × 90, and the margin adds 20 more on each
// side, 270 × 130. The notch width plays no part in these sizes.
TEST(NotchlessViewModel, Card)
{
    NotchlessViewModel model;
    model.setExpandedContentSize({200, 60});
    model.setNotchSize({300, 24});
    model.setStyle(CorvaneStyle::floating(20));
    EXPECT_EQ(model.cardSize(), QSizeF(230, 90));
    EXPECT_EQ(model.marginSize(), QSizeF(270, 130));
    EXPECT_EQ(model.windowHeight(), 130);
    // The card has no compact form: both states move it up by its whole height of 130, just out of
    // view.
    for (CorvaneState::Value state : {CorvaneState::Compact, CorvaneState::Hidden}) {
        model.setState(state);
        EXPECT_EQ(model.yOffset(), -130);
    }
    model.setState(CorvaneState::Expanded);
    // y counts downwards here, and the offset is the notch height of 24.
    EXPECT_EQ(model.yOffset(), 24) << "the margin's top 24 below the screen's, the card's 44";
    EXPECT_EQ(model.yOffset() + model.margin(), 44);

    EXPECT_EQ(model.cornerRadius(), 20);
    model.setStyle(CorvaneStyle::floating(12));
    EXPECT_EQ(model.cornerRadius(), 12);
    model.setStyle(CorvaneStyle::automatic());
    // The automatic style brings its own radius of 20 and does not keep the 12 set before.
    EXPECT_EQ(model.cornerRadius(), 20);
}
