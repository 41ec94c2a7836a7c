/*
 * Loads the permission badge from QML source text and compares what its child items show with the
 * model's status text and the light system colours, then loads the module's diagnostics QML files
 * in both appearances and expects no warnings.
 */
#include "../ui/TestAppearance.h"

#include "app/diagnostics/QivletPermissionBadgeModel.h"
#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"
#include "ui/QivletSystemColors.h"

#include <QColor>
#include <QQuickItem>

#include <gtest/gtest.h>

TEST(QivletPermissionBadge, ShowsTheTitleAsGivenAndAGreenOrOrangeStatus)
{
    TestAppearance appearance;
    QuickScene scene;
    for (const bool granted : {true, false}) {
        QString error;
        // The title contains bold tags, and the check below wants them back character for
        // character, so a badge that strips or escapes them fails.
        const QByteArray qml = QByteArray("import QtQuick\nimport QivletConfig\nQivletPermissionBadge { title: \"<b>麦克风</b>\"; granted: ")
            + (granted ? "true" : "false") + " }\n";
        ASSERT_TRUE(scene.load(qml, QSize(200, 40), &error)) << qPrintable(error);
        EXPECT_EQ(scene.find<QQuickItem>("badgeTitle")->property("text").toString(), "<b>麦克风</b>");
        EXPECT_EQ(scene.find<QQuickItem>("badgeStatus")->property("text").toString(),
                  QivletPermissionBadgeModel::statusText(granted));
        const QColor dot = scene.find<QQuickItem>("badgeDot")->property("color").value<QColor>();
        EXPECT_EQ(dot, QivletSystemColors::resolve(granted ? "green" : "orange", QivletColorScheme::Light)) << granted;
    }
    // The loop compares the badge with the model, so both could change together unnoticed; these
    // two lines pin the words themselves.
    EXPECT_EQ(QivletPermissionBadgeModel::statusText(true), "已开启");
    EXPECT_EQ(QivletPermissionBadgeModel::statusText(false), "未开启");
}

TEST(QivletPermissionBadge, TheDiagnosticsViewsLoadWithoutWarningsInBothAppearances)
{
    const QStringList files = QmlLoadCheck::qmlFilesIn(QStringLiteral(":/qt/qml/QivletConfig/diagnostics"));
    // With an empty or wrong listing the loops below would pass without loading this badge.
    ASSERT_TRUE(files.contains("QivletPermissionBadge.qml"));
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const QString& file : files)
            EXPECT_EQ(QmlLoadCheck::warnings(QmlLoadCheck::moduleFile("QivletConfig", "diagnostics/" + file)),
                      QStringList())
                << qPrintable(file);
    }
}
