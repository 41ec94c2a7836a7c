// The library's own expanded island: its texts from the state, its tiles and their
// actions, and the view's reports to its host.

#include "island/NimboBarDesignTokens.h"
#include "island/NimboBarExpandedMenuModel.h"
#include "island/NimboBarState.h"

#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "support/SourceTree.h"
#include "support/TempHome.h"
#include "ui/QivletSystemColors.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// Resolves with the dark scheme fixed, so the expected tints do not depend on the appearance the
// test happens to run under.
QColor dark(const char* name) { return QivletSystemColors::resolve(QLatin1String(name), QivletColorScheme::Dark); }

// Collects one field of the tiles in order. A tile without the field gives an empty string, so the
// positions in the list still match the tile indices.
QStringList column(const QVariantList& tiles, const char* field)
{
    QStringList values;
    for (const QVariant& tile : tiles)
        values << tile.toMap().value(QLatin1String(field)).toString();
    return values;
}

}  // namespace

TEST(NimboBarExpandedMenuModel, TextsFollowTheKeyboardAndTheLever)
{
    TempHome home;
    struct Case {
        bool connected;
        std::optional<QString> name;
        qint64 battery;
        QString subtitle;
        QString deviceBadge;
        QString deviceSymbol;
    };
    // A missing name falls back to "Connected", while an empty one is shown as it is. The battery
    // symbol stays the same at 0, 55 and 80 percent; the number appears in the badge alone. Once
    // disconnected, the stored name and the 80 percent are both ignored.
    const Case devices[] = {
        {true, QStringLiteral("Qivlet K1"), 80, QStringLiteral("Qivlet K1"), QStringLiteral("80%"), QStringLiteral("battery.75percent")},
        {true, std::nullopt, 0, QStringLiteral("Connected"), QStringLiteral("0%"), QStringLiteral("battery.75percent")},
        {true, QString(), 55, QString(), QStringLiteral("55%"), QStringLiteral("battery.75percent")},
        {false, QStringLiteral("Qivlet K1"), 80, QStringLiteral("Disconnected"), QStringLiteral("Off"), QStringLiteral("keyboard")},
    };
    // One state and one model serve all the tables, so each row sets every property it depends on
    // and the model must pick up changes made after setState.
    NimboBarState state;
    NimboBarExpandedMenuModel model;
    model.setState(&state);
    for (const Case& c : devices) {
        SCOPED_TRACE(c.subtitle.toStdString());
        state.setKeyboardConnected(c.connected);
        state.setDeviceName(c.name);
        state.setBatteryLevel(c.battery);
        EXPECT_EQ(model.subtitle(), c.subtitle);
        EXPECT_EQ(model.deviceBadge(), c.deviceBadge);
        // Index 1 is the device tile; the title check further down pins the order that this index
        // and the later 2 rely on.
        const QVariantMap device = model.tiles().at(1).toMap();
        EXPECT_EQ(device.value("systemName").toString(), c.deviceSymbol);
        EXPECT_EQ(device.value("badge").toString(), c.deviceBadge);
        EXPECT_EQ(device.value("tint").value<QColor>(),
                  c.connected ? NimboBarDesignTokens::Color::accentCyan(QivletColorScheme::Dark) : dark("secondary"));
    }

    // Another holder than the application's own link: the keyboard as last named, who
    // holds it, no battery.
    state.setKeyboardConnected(false);
    // A level is left in the state on purpose: the badges below must name the holder and not show
    // "80%".
    state.setBatteryLevel(80);
    // For an agent the last known name wins and "Via Agent" fills in when there is none. The last
    // row returns to no other holder with the name still set, and has to read "Disconnected"
    // again.
    const struct {
        NimboBarOtherHolder other;
        std::optional<QString> name;
        const char* subtitle;
        const char* badge;
    } others[] = {
        {NimboBarOtherHolder::agent, QStringLiteral("Qivlet K1"), "Qivlet K1", "Agent"},
        {NimboBarOtherHolder::agent, std::nullopt, "Via Agent", "Agent"},
        {NimboBarOtherHolder::otherWindow, std::nullopt, "Other window", "Other"},
        {NimboBarOtherHolder::none, QStringLiteral("Qivlet K1"), "Disconnected", "Off"},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.subtitle);
        state.setKeyboardOtherHolder(o.other);
        state.setDeviceName(o.name);
        EXPECT_EQ(model.subtitle(), QString::fromUtf8(o.subtitle));
        EXPECT_EQ(model.deviceBadge(), QString::fromUtf8(o.badge));
    }
    state.setKeyboardOtherHolder(NimboBarOtherHolder::none);

    struct Lever {
        bool known;
        bool automatic;
        QString icon;
        QString badge;
        QColor tint;
    };
    // The first two rows differ in the automatic flag alone and expect the same result: while the
    // lever is unknown, the flag has no say.
    const Lever levers[] = {
        {false, true, QStringLiteral("questionmark.circle"), QStringLiteral("Unknown"), dark("secondary")},
        {false, false, QStringLiteral("questionmark.circle"), QStringLiteral("Unknown"), dark("secondary")},
        {true, true, QStringLiteral("checkmark.circle"), QStringLiteral("Auto"), NimboBarDesignTokens::Color::accentSuccess()},
        {true, false, QStringLiteral("hand.raised"), QStringLiteral("Ask"), NimboBarDesignTokens::Color::accentWarning()},
    };
    for (const Lever& lever : levers) {
        SCOPED_TRACE(lever.badge.toStdString());
        state.setLeverKnown(lever.known);
        state.setLeverIsAuto(lever.automatic);
        EXPECT_EQ(model.approveIcon(), lever.icon);
        EXPECT_EQ(model.approveBadge(), lever.badge);
        EXPECT_EQ(model.approveTint(), lever.tint);
        // The tile must carry the same icon and tint as the model's own properties, since the view
        // can read either.
        const QVariantMap approve = model.tiles().at(2).toMap();
        EXPECT_EQ(approve.value("systemName").toString(), lever.icon);
        EXPECT_EQ(approve.value("tint").value<QColor>(), lever.tint);
    }

    const QVariantList tiles = model.tiles();
    EXPECT_EQ(column(tiles, "title"), (QStringList{"VoiceAgent", "Device", "Approve", "OLED"}));
    EXPECT_EQ(column(tiles, "badge").at(0), QStringLiteral("Ready"));
    EXPECT_EQ(column(tiles, "badge").at(3), QStringLiteral("Ready"));
    EXPECT_EQ(column(tiles, "systemName").at(0), QStringLiteral("waveform"));
    EXPECT_EQ(column(tiles, "systemName").at(3), QStringLiteral("rectangle.inset.filled"));
    EXPECT_EQ(tiles.at(0).toMap().value("tint").value<QColor>(), NimboBarDesignTokens::Color::accentVoice());
    EXPECT_EQ(tiles.at(3).toMap().value("tint").value<QColor>(), dark("indigo"));
    EXPECT_EQ(model.title(), QStringLiteral("NimboBar"));
    EXPECT_EQ(model.footnote(), QStringLiteral("Move cursor away to collapse"));

    // Without a state: nothing connected, nothing known.
    NimboBarExpandedMenuModel empty;
    // A model that was given no state must still answer its getters, and openTile reports false
    // because there is no callback to run.
    EXPECT_EQ(empty.subtitle(), QStringLiteral("Disconnected"));
    EXPECT_EQ(empty.approveBadge(), QStringLiteral("Unknown"));
    EXPECT_FALSE(empty.openTile(0));
}

TEST(NimboBarExpandedMenu, TilesOpenTheirCallbacksAndTheViewReportsToItsHost)
{
    TempHome home;
    // Declared before the scene, so the menu that points at this state is destroyed first.
    NimboBarState state;
    state.setIslandWidth(420);
    QStringList opened;
    state.onOpenVoiceAgent = [&] { opened << "voice"; };
    state.onOpenApprove = [&] { opened << "approve"; };
    state.onOpenOLED = [&] { opened << "oled"; };

    QuickScene scene;
    // The menu starts hidden so that the spies and the state are in place before its first
    // showing; otherwise the first appear() could go uncounted.
    QQuickItem* root = scene.load(R"qml(
import QtQuick
import NimboBar
Item {
    property alias menu: menu
    NimboBarExpandedMenu { id: menu; objectName: "menu"; visible: false }
}
)qml",
                                  QSize(500, 200));
    ASSERT_TRUE(root);
    QQuickItem* menu = scene.findItem(QStringLiteral("menu"));
    ASSERT_TRUE(menu);
    // The menu is held as a plain QQuickItem, which has no C++ member for these signals, so they
    // are looked up by name through the meta-object.
    QSignalSpy appear(menu, SIGNAL(appear()));
    QSignalSpy compact(menu, SIGNAL(compact()));
    menu->setProperty("islandState", QVariant::fromValue(&state));
    EXPECT_EQ(menu->implicitWidth(), 420) << "as wide as the island";

    menu->setVisible(true);
    EXPECT_EQ(appear.count(), 1) << "each showing tells the host";
    // Hiding must add nothing to the count: two showings with one hiding between them give 2, not
    // 3.
    menu->setVisible(false);
    menu->setVisible(true);
    EXPECT_EQ(appear.count(), 2);

    // The clicks come after the menu is shown again, as a hidden item takes no mouse input. Their
    // order is the order expected in the list below.
    for (const char* tile : {"tile_VoiceAgent", "tile_Device", "tile_Approve", "tile_OLED"})
        scene.click(scene.findItem(QLatin1String(tile)));
    EXPECT_EQ(opened, (QStringList{"voice", "approve", "oled"})) << "the device tile has no callback: nothing";
    scene.click(scene.findItem(QStringLiteral("compactButton")));
    // The spy has been counting since before the first showing, so exactly 1 also means that
    // neither the showings nor the tile clicks asked to compact.
    EXPECT_EQ(compact.count(), 1);
}

TEST(NimboBarExpandedMenu, TheGalleryLoadsWithoutWarnings)
{
    TempHome home;
    // Loaded from the source tree as a local file, so the fixture need not be built into the
    // test's resources.
    const QUrl gallery = QUrl::fromLocalFile(SourceTree::path(QStringLiteral("tests/island/fixtures/ExpandedMenuGallery.qml")));
    const QStringList warnings = QmlLoadCheck::warnings(gallery);
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
}
