/*
 * Loads the keyboard canvas from QML text and checks its signals, visibility and captions from
 * C++. The fixture pastes a test's properties into a canvas whose signal handlers append to a log,
 * then looks up items by name below that root. No window is involved: clicks are raised on the
 * hotspot items themselves, so mouse hit testing is not covered. Several tests change a property
 * on a living canvas, which shows that the items follow it and are not just set up once.
 */
#include "../ui/TestAppearance.h"

#include "support/QmlLoadCheck.h"
#include "support/QuickScene.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The canvas created from a fixture of properties, with every signal it sends
// written to `log` ("select:key1", "keySimulate:voice", ...).
class Canvas : public ::testing::Test {
protected:
    // The properties go last inside the root object and are separated by semicolons. A test may
    // call this repeatedly: the new canvas replaces the old one and starts with an empty log,
    // while item pointers taken from the old one become invalid.
    void create(const QString& properties)
    {
        // Lets the engine find the QivletConfig module in the program's resources; it must be set
        // before the component is compiled.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport QivletConfig\nQivletIslandKeyboardCanvasView {\n"
                           "  width: 1090; height: 540\n"
                           "  property var log: []\n"
                           "  onSelect: (part) => log.push('select:' + part)\n"
                           "  onModeSwitch: log.push('modeSwitch')\n"
                           "  onKeySimulate: (role) => log.push('keySimulate:' + role)\n"
                           "  onSwitchToggle: log.push('switchToggle')\n"
                           + properties + "\n}\n")
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/canvas-fixture.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << qPrintable(component.errorString());
    }

    QQuickItem* item(const QString& name) const { return QuickScene::findItemIn(root.get(), name); }
    // Names such as outline, caption and glow repeat in each hotspot, so the search starts at the
    // hotspot.
    QQuickItem* inside(const QString& hotspot, const QString& name) const
    {
        QQuickItem* parent = item(hotspot);
        return parent ? QuickScene::findItemIn(parent, name) : nullptr;
    }
    void click(const QString& name)
    {
        QQuickItem* hotspot = item(name);
        ASSERT_TRUE(hotspot) << qPrintable(name);
        // Within one thread the call runs straight through the QML handlers, so the log is
        // complete when click() returns and no event loop is needed.
        QMetaObject::invokeMethod(hotspot, "clicked");
    }
    QStringList log() const { return root->property("log").toStringList(); }

    TestAppearance appearance;
    // Declared before root, so the canvas is destroyed while the engine that made it still exists.
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
};

}  // namespace

TEST(KeyboardCanvasQml, LoadsWithoutWarningsInEveryLookGenerationAndModule)
{
    // Two appearance modes, two looks, two generations and six modules make 48 loads.
    for (const auto mode : {QivletAppearanceMode::Light, QivletAppearanceMode::Dark}) {
        TestAppearance appearance(mode);
        for (const char* look : {"studioLight", "nimboBarEmbedded"})
            for (const char* generation : {"zv1", "zv2"})
                for (int module = 0; module <= 5; ++module) {
                    QTemporaryDir dir;
                    const QString file = dir.filePath(QStringLiteral("canvas.qml"));
                    QFile out(file);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    // Selection, unsaved parts, a blank caption and an empty one are set together,
                    // so their branches run in each load. The two strings fill %1 and %2 in one
                    // call and the number fills %3 afterwards.
                    out.write(QStringLiteral("import QtQuick\nimport QivletConfig\nQivletIslandKeyboardCanvasView {\n"
                                             "  width: 800; height: 400; appearance: \"%1\"; deviceGeneration: \"%2\"\n"
                                             "  magneticAttachedType: %3; selectedPart: \"key2\"; dirtyParts: [\"key2\", \"lightBar\"]\n"
                                             "  keyCaptions: [\"按住 F20\", \"Enter\", \" \", \"\"]; switchTitle: \"自动批准\"\n}\n")
                                  .arg(QLatin1String(look), QLatin1String(generation))
                                  .arg(module)
                                  .toUtf8());
                    // Closing flushes the text to disk; the check below reads the file by its URL
                    // and would otherwise find it incomplete.
                    out.close();
                    // Comparing with an empty list makes a failure print the warnings themselves.
                    EXPECT_EQ(QmlLoadCheck::warnings(QUrl::fromLocalFile(file)), QStringList())
                        << look << " " << generation << " module " << module;
                }
    }
}

TEST_F(Canvas, ClicksCallTheHotspotsCallbacksInOrder)
{
    struct Case {
        const char* generation;
        bool handlers;
        const char* hotspot;
        QStringList calls;
    };
    // Selecting comes first, then the action, if the canvas is told that it is handled; with
    // handlers off only the selection remains. The mode key selects nothing. Keys report their
    // role and not their number, so key1 simulates voice and key4 submit.
    const Case cases[] = {
        {"zv2", true, "hotspot.key1", {"select:key1", "keySimulate:voice"}},
        {"zv2", true, "hotspot.key4", {"select:key4", "keySimulate:submit"}},
        {"zv2", false, "hotspot.key3", {"select:key3"}},
        {"zv2", true, "hotspot.lightBar", {"select:lightBar"}},
        {"zv1", true, "hotspot.lightBar", {"select:lightBar"}},
        {"zv2", true, "hotspot.oledDisplay", {"select:oledDisplay"}},
        {"zv2", true, "hotspot.magneticPort", {"select:magneticPort"}},
        {"zv1", true, "modeKey", {"modeSwitch"}},
        {"zv1", true, "hotspot.toggleSwitch", {"select:toggleSwitch", "switchToggle"}},
        {"zv1", false, "hotspot.toggleSwitch", {"select:toggleSwitch"}},
        {"zv1", false, "hotspot.key2", {"select:key2"}},
    };
    for (const Case& c : cases) {
        // The second argument replaces both places marked %2, so one flag switches both handlers.
        create(QStringLiteral("deviceGeneration: \"%1\"; handlesKeySimulate: %2; handlesSwitchToggle: %2")
                   .arg(QLatin1String(c.generation), c.handlers ? "true" : "false"));
        click(QString::fromLatin1(c.hotspot));
        EXPECT_EQ(log(), c.calls) << c.generation << " " << c.hotspot;
    }
}

TEST_F(Canvas, EachGenerationShowsOnlyItsOwnControls)
{
    create(QStringLiteral("deviceGeneration: \"zv2\""));
    EXPECT_TRUE(item("hotspot.magneticPort")->isVisible());
    EXPECT_FALSE(item("modeKey")->isVisible());
    EXPECT_FALSE(item("hotspot.toggleSwitch")->isVisible());
    // Controls of the other generation exist but are hidden. That is why they can be looked up
    // before and after the switch.
    root->setProperty("deviceGeneration", "zv1");
    EXPECT_FALSE(item("hotspot.magneticPort")->isVisible());
    EXPECT_TRUE(item("modeKey")->isVisible());
    EXPECT_TRUE(item("hotspot.toggleSwitch")->isVisible());
    // The mode key stands for no part: no outline, no dot.
    EXPECT_EQ(inside("modeKey", "outline"), nullptr);
}

TEST_F(Canvas, ChromeShowsSelectionAndUnsavedChangesIndependently)
{
    create(QStringLiteral("selectedPart: \"key1\"; dirtyParts: [\"key1\", \"key2\"]"));
    struct Case {
        const char* hotspot;
        double outline;
        bool glow;
        bool dot;
    };
    // Three marks from two inputs: the outline width and the glow follow selectedPart, the dot
    // follows dirtyParts. Only key1 is in both, and key2 shows that a dot does not bring a glow or
    // a wider outline.
    const Case cases[] = {
        {"hotspot.key1", 2, true, true},    // selected with changes
        {"hotspot.key2", 1, false, true},   // changes only
        {"hotspot.key3", 1, false, false},  // neither
        {"hotspot.lightBar", 1, false, false},
    };
    for (const Case& c : cases) {
        const QString hotspot = QString::fromLatin1(c.hotspot);
        ASSERT_TRUE(inside(hotspot, "outline")) << c.hotspot;
        EXPECT_EQ(inside(hotspot, "outline")->property("border").value<QObject*>()->property("width").toDouble(), c.outline)
            << c.hotspot;
        EXPECT_EQ(inside(hotspot, "glow")->isVisible(), c.glow) << c.hotspot;
        EXPECT_EQ(inside(hotspot, "dirtyDot")->isVisible(), c.dot) << c.hotspot;
    }
    // A part without a hotspot in this generation selects nothing on the canvas.
    root->setProperty("selectedPart", "toggleSwitch");
    // Only one part is selected at a time, so key1 loses its glow and its wide outline even though
    // no hotspot takes them over.
    EXPECT_FALSE(inside("hotspot.key1", "glow")->isVisible());
    EXPECT_EQ(inside("hotspot.key1", "outline")->property("border").value<QObject*>()->property("width").toDouble(), 1);
}

TEST_F(Canvas, CaptionsAndTheLeverFollowTheirProperties)
{
    create(QStringLiteral("deviceGeneration: \"zv1\"; keyCaptions: [\"本机语音转写\", \"Enter\", \" \", \"宏：Down\"];"
                          " switchTitle: \"自动批准\""));
    EXPECT_EQ(inside("hotspot.key1", "caption")->property("text").toString(), "本机语音转写");
    EXPECT_EQ(inside("hotspot.key3", "caption")->property("text").toString(), " ");
    EXPECT_EQ(inside("hotspot.toggleSwitch", "caption")->property("text").toString(), "自动批准");
    QQuickItem* lever = inside("hotspot.toggleSwitch", "leverSwitch");
    // The switch title sets both the caption and the knob: automatic approval gives a reach above
    // 0, manual approval exactly 0.
    EXPECT_GT(lever->property("knobReach").toDouble(), 0);
    root->setProperty("switchTitle", "手动批准");
    EXPECT_EQ(lever->property("knobReach").toDouble(), 0);

    // This replaces the first canvas, so the lever pointer above must not be used from here on.
    create(QStringLiteral("magneticAttachedType: 2"));
    EXPECT_EQ(inside("hotspot.magneticPort", "caption")->property("text").toString(), "摇杆");
    root->setProperty("magneticAttachedType", 0);
    EXPECT_EQ(inside("hotspot.magneticPort", "caption")->property("text").toString(), "磁吸底座");
    // The drawing gets the same module type as the caption, so the two cannot disagree after the
    // module is removed.
    EXPECT_EQ(inside("hotspot.magneticPort", "magneticBaseView")->property("attachedType").toInt(), 0);
}
