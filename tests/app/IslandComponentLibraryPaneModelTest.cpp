/*
 * Drives the component library page's model through its public calls and checks what each one
 * leaves behind: the stored module list, the copy in the island state, the page's own two lists
 * and the notifications posted. A test builds a Library, perhaps with a stored list, calls open()
 * to create and show the page, then acts on it. Where a refusal text has to vanish again, the test
 * advances the manual scheduler, so nothing waits on a real clock.
 */
#include "PostCount.h"

#include "app/island/NimboBarBridge.h"
#include "app/island/QivletIslandComponentLibraryPaneModel.h"
#include "foundation/ManualScheduler.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"
#include "keyboard/QivletBLEManager.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

namespace S = NimboBarIslandAppearanceSettings;
using LibraryModel = QivletIslandComponentLibraryPaneModel;
using Module = NimboBarExpandedModule;
using Modules = QList<NimboBarExpandedModule>;

constexpr const char* kPetCore = "OLED Pet 为展开岛核心，不可关闭";
constexpr const char* kKeepOne = "至少保留一个展开岛模块";

// The page shown in a home of its own, on a scheduler that moves when told.
struct Library {
    // Declaration order matters here: the home is in place before anything reads settings, and the
    // scheduler and the state come before the page that is given them. Destruction runs backwards,
    // so the page goes before what it uses.
    TempHome home;
    ManualScheduler scheduler;
    NimboBarState state;
    std::unique_ptr<LibraryModel> model;
    PostCount changes{S::appearanceDidChangeNotification};
    PostCount applies{NimboBarBridge::appearanceApplyRequestedNotification};

    // An empty list means that nothing is stored, so the page starts from the default order of
    // five modules. It cannot be used to store an empty list.
    explicit Library(const Modules& stored = {})
    {
        if (!stored.isEmpty())
            S::setEnabledExpandedModules(stored);
        // Storing the starting list is itself a change; its count is dropped so that a test counts
        // from zero.
        changes.take();
    }
    // Has to run before expectModules(), which dereferences the page. Calling it again would
    // destroy the first page and leave references to it dangling.
    LibraryModel& open()
    {
        model = std::make_unique<LibraryModel>(scheduler);
        model->setIslandState(&state);
        model->appeared();
        return *model;
    }
    // Stored list, the state's and the page's agree on `expected`.
    void expectModules(const Modules& expected) const
    {
        EXPECT_EQ(S::enabledExpandedModules(), expected);
        EXPECT_EQ(state.enabledExpandedModules(), expected);
        EXPECT_EQ(model->enabledModules(), expected);
    }
};

QStringList rowModules(const QVariantList& rows)
{
    QStringList modules;
    for (const QVariant& row : rows)
        modules << row.toMap().value("module").toString();
    return modules;
}

}  // namespace

TEST(IslandComponentLibraryPaneModel, MovingTheSecondModuleUpStoresAppliesAndShowsTheNewOrder)
{
    Library l;
    LibraryModel& page = l.open();
    // Given by name, focusChip goes from index 1 to 0 and lightStrip slides to 1. The later move
    // takes the enum instead and brings oledPet from index 2 to 3, where it changes places with
    // keyPad.
    page.move("focusChip", -1);
    l.expectModules({Module::focusChip, Module::lightStrip, Module::oledPet, Module::keyPad, Module::magneticBase});
    EXPECT_EQ(rowModules(page.property("enabledModules").toList()),
              (QStringList{"focusChip", "lightStrip", "oledPet", "keyPad", "magneticBase"}));
    EXPECT_EQ(l.changes.take(), 1);
    EXPECT_EQ(l.applies.take(), 1);

    page.move(Module::oledPet, 1);
    l.expectModules({Module::focusChip, Module::lightStrip, Module::keyPad, Module::oledPet, Module::magneticBase});
}

TEST(IslandComponentLibraryPaneModel, AMovePastEitherEndOrOfAModuleNotEnabledDoesNothing)
{
    Library l({Module::keyPad, Module::oledPet});
    LibraryModel& page = l.open();
    // The raw stored array is compared, not the list read through the settings, so a value the
    // settings merely read back as equal would still show up.
    const std::optional<QJsonArray> stored = UserDefaults::standard().array(S::enabledExpandedModulesKey);
    // With two modules the valid indexes are 0 and 1. These calls aim at -1, at 2, at a module
    // that is not in the list, at 2 again with a double step, and at a name that differs from a
    // module's only in case.
    page.move(Module::keyPad, -1);
    page.move(Module::oledPet, 1);
    page.move(Module::lightStrip, 1);
    page.move(Module::keyPad, 2);
    page.move("keypad", 1);
    EXPECT_TRUE(UserDefaults::standard().array(S::enabledExpandedModulesKey) == stored);
    EXPECT_EQ(l.changes.take(), 0);
    EXPECT_EQ(l.applies.take(), 0);
    EXPECT_EQ(page.enabledModules(), (Modules{Module::keyPad, Module::oledPet}));
}

TEST(IslandComponentLibraryPaneModel, SwitchesMoveModulesBetweenTheListsWhereTheSettingsPutThem)
{
    Library l({Module::keyPad, Module::oledPet});
    LibraryModel& page = l.open();
    EXPECT_EQ(page.disabledModules(), (Modules{Module::lightStrip, Module::focusChip, Module::magneticBase}));

    // The new module is not simply appended: focusChip lands in front of keyPad, while
    // magneticBase further down lands at the end.
    page.applyEnable("focusChip", true);
    l.expectModules({Module::focusChip, Module::keyPad, Module::oledPet});
    EXPECT_EQ(page.disabledModules(), (Modules{Module::lightStrip, Module::magneticBase}));
    EXPECT_EQ(l.applies.take(), 1);
    page.applyEnable(Module::magneticBase, true);
    l.expectModules({Module::focusChip, Module::keyPad, Module::oledPet, Module::magneticBase});

    // Disabled modules are listed in module order, not in the order they went.
    page.applyEnable(Module::keyPad, false);
    page.applyEnable(Module::focusChip, false);
    EXPECT_EQ(page.disabledModules(), (Modules{Module::lightStrip, Module::focusChip, Module::keyPad}));
    EXPECT_EQ(page.statusMessage(), "");
}

TEST(IslandComponentLibraryPaneModel, RefusalsShowStoreNothingAndStillApply)
{
    // In the first case the pet is refused although five modules are enabled. In the second keyPad
    // is not even enabled, yet with one module left the answer is the keep-one text.
    const struct {
        Modules stored;
        Module module;
        const char* message;
    } cases[] = {{{}, Module::oledPet, kPetCore}, {{Module::oledPet}, Module::keyPad, kKeepOne}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Library l(c.stored);
        LibraryModel& page = l.open();
        const Modules before = page.enabledModules();
        // Puts the state out of step with the settings on purpose. Without this the final
        // comparison would pass even if a refusal never touched the state.
        l.state.setEnabledExpandedModules({Module::keyPad});
        page.applyEnable(c.module, false);
        EXPECT_EQ(page.statusMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(l.changes.take(), 0);
        EXPECT_EQ(l.applies.take(), 1);
        // The state is given the settings' list anew.
        l.expectModules(before);
    }
}

TEST(IslandComponentLibraryPaneModel, ARefusalClearsTwoAndAHalfSecondsAfterItWasFirstShown)
{
    Library l;
    LibraryModel& page = l.open();
    QSignalSpy shown(&page, &LibraryModel::statusMessageChanged);
    // Refused at 0 ms and again at 1000 ms. The text still stands at 2499 ms and is gone at 2500
    // ms, so the repeat does not extend it.
    page.applyEnable(Module::oledPet, false);
    l.scheduler.advance(1000ms);
    page.applyEnable(Module::oledPet, false);
    l.scheduler.advance(1499ms);
    EXPECT_EQ(page.statusMessage(), kPetCore);
    l.scheduler.advance(1ms);
    EXPECT_EQ(page.statusMessage(), "");

    // An accepted request clears it at once; a clearing finds another text and leaves it.
    page.applyEnable(Module::oledPet, false);
    // keyPad is already enabled, but the request still counts as accepted and removes the text.
    // The clearing scheduled by the refusal just before stays pending and is what the next steps
    // run into.
    page.applyEnable(Module::keyPad, true);
    EXPECT_EQ(page.statusMessage(), "");
    l.scheduler.advance(1000ms);
    S::setEnabledExpandedModules({Module::oledPet});
    page.applyEnable(Module::keyPad, false);
    EXPECT_EQ(page.statusMessage(), kKeepOne);
    // The pet's refusal came 2500 ms ago, so its clearing runs now and meets the keep-one text,
    // which is only 1500 ms old. That text has to last its own full time, another 1000 ms.
    l.scheduler.advance(1500ms);
    EXPECT_EQ(page.statusMessage(), kKeepOne);
    l.scheduler.advance(1000ms);
    EXPECT_EQ(page.statusMessage(), "");

    // The page's pending clearings go with it.
    page.applyEnable(Module::oledPet, false);
    // A refusal is showing, so a clearing is pending at this point. If it outlived the page, it
    // would later run against a destroyed object.
    l.model.reset();
    EXPECT_EQ(l.scheduler.pendingCount(), 0u);
}

TEST(IslandComponentLibraryPaneModel, AChangeMadeElsewhereReplacesBothLists)
{
    Library l;
    LibraryModel& page = l.open();
    QSignalSpy lists(&page, &LibraryModel::modulesChanged);
    S::setEnabledExpandedModules({Module::magneticBase, Module::oledPet});
    EXPECT_EQ(page.enabledModules(), (Modules{Module::magneticBase, Module::oledPet}));
    EXPECT_EQ(page.disabledModules(), (Modules{Module::lightStrip, Module::focusChip, Module::keyPad}));
    // A reset of the settings, too.
    UserDefaults::standard().remove(S::enabledExpandedModulesKey);
    // Removing the key goes past the settings, so the test posts the announcement itself. With
    // nothing stored the default order returns and no module is left disabled.
    S::postAppearanceDidChange();
    EXPECT_EQ(page.enabledModules(), NimboBarExpandedModules::defaultEnabledOrder());
    EXPECT_TRUE(page.disabledModules().isEmpty());
    EXPECT_EQ(lists.count(), 2);
    // An announcement that changes no list redraws no row.
    S::postAppearanceDidChange();
    EXPECT_EQ(lists.count(), 2);
}

TEST(IslandComponentLibraryPaneModel, OnlyThePetAndKeyPadRowsLeadOnAndOnlyThePetHasABadge)
{
    Library l;
    LibraryModel& page = l.open();
    QSignalSpy routes(&page, &LibraryModel::routeRequested);
    // The entries follow the default order because they are matched to the shown rows by index. An
    // empty route stands for a row that leads nowhere.
    const struct {
        const char* module;
        const char* subtitle;
        const char* badge;
        const char* route;
        bool canDisable;
    } rows[] = {
        {"lightStrip", "展开岛顶部状态灯效", "", "", true},
        {"focusChip", "顶栏番茄钟启停芯片", "", "", true},
        {"oledPet", "点击配置 · 信息层、尺寸、动画与素材", "核心", "oledPetSettings", false},
        {"keyPad", "点击配置 · Voice / Approve / Reject / Submit", "", "keyPadSettings", true},
        {"magneticBase", "连接、电量与拨杆状态条", "", "", true},
    };
    const QVariantList shown = page.property("enabledModules").toList();
    // Guards the loop, which uses the same index on the five expected rows.
    ASSERT_EQ(shown.size(), 5);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QVariantMap row = shown[i].toMap();
        const auto& want = rows[i];
        SCOPED_TRACE(want.module);
        EXPECT_EQ(row["module"].toString(), want.module);
        EXPECT_EQ(row["subtitle"].toString(), QString::fromUtf8(want.subtitle));
        EXPECT_EQ(row["badge"].toString(), QString::fromUtf8(want.badge));
        // Tests the first character of the expected route, which is the terminator when the route
        // is empty.
        EXPECT_EQ(row["hasDestination"].toBool(), *want.route != 0);
        EXPECT_EQ(row["canDisable"].toBool(), want.canDisable);
        EXPECT_EQ(row["canMoveUp"].toBool(), i > 0);
        EXPECT_EQ(row["canMoveDown"].toBool(), i < 4);
        page.open(want.module);
        // Taking the signal out empties the spy, so a second emission, or one from a row without a
        // route, is caught before the next row is opened.
        EXPECT_EQ(routes.isEmpty() ? QString() : routes.takeFirst()[0].toString(), want.route);
        EXPECT_TRUE(routes.isEmpty());
    }

    // A disabled row shows the plain detail, and a lone pet can move neither way.
    S::setEnabledExpandedModules({});
    // Storing an empty list still leaves the pet enabled, so it is both first and last and neither
    // direction is open.
    const QVariantMap pet = page.property("enabledModules").toList().value(0).toMap();
    EXPECT_FALSE(pet["canMoveUp"].toBool());
    EXPECT_FALSE(pet["canMoveDown"].toBool());
    // The other four modules are disabled in module order: lightStrip, focusChip, keyPad,
    // magneticBase. That puts keyPad at index 2, and its detail lacks the configure hint that its
    // enabled subtitle starts with.
    const QVariantMap keyPad = page.property("disabledModules").toList().value(2).toMap();
    EXPECT_EQ(keyPad["module"].toString(), "keyPad");
    EXPECT_EQ(keyPad["detail"].toString(), "Voice / Approve / Reject / Submit");
}
