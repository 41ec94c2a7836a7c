// qivlet-qml-screenshot <Component or .qml file> <out.png> [--dark] [--width N] [--height N] [--scale N]
// qivlet-qml-screenshot --studio embedded|standalone <out.png> [--dark] [--part key3] [--more] [--voice on|off] [--generation zv1] [--rename 1:Name] [--mode 4] [--sheet showsHelpCenter] ...
// Creates the component (a type of the QivletConfigUI, QivletConfig or NimboBar module, or a QML file) in an
// offscreen window with the software renderer, in the light or the dark appearance,
// and saves one frame. The appearance is set on a throw-away user-defaults file.
// --studio renders the hardware studio with its model on the in-process simulated
// keyboard, connected, in that presentation, handed that link (bleManager) and an agent
// link (agentLink: the agent manager of a scratch home, or with --agent a still one of
// those flags) for its device sheet; --mode N (1-4) selects that mode. --links hands a root that declares them the
// properties `bleManager` (a keyboard link on the simulated keyboard, connected unless
// --disconnected) and `agentLink` (the agent manager of a scratch home, or of --home's, or with --agent a
// still agent link whose flags are the comma list given, see ScreenshotAgentLink.h).
// --sheet FLAG sets that flag of the studio's model (showsHelpCenter, ...), which presents its sheet.
// --topic N then shows the help centre's topic N (0-8); --scroll PX scrolls its page, or the
// groups of the diagnostics or device sheet, down.
// --wait N runs N ms of events first, for pictures and animations read in the background.
// --account signedOut|signedIn|order makes the shared cloud account on secrets in memory, signed
// in as the tests seed it (with order, also a monthly order open), and waits for the page's
// requests (answered on loopback) to end.
// --presenters hands a root that declares it `presenters`, which makes the notch kit's info
// presenters without windows (see ScreenshotInfoPresenters.h).

#include "ScreenshotAccount.h"
#include "ScreenshotAgentLink.h"
#include "ScreenshotInfoPresenters.h"
#include "ScreenshotStudioAgent.h"
#include "ScreenshotStudioVoice.h"
#include "agentmanager/AgentManager.h"
#include "app/help/HelpCenterSheetModel.h"
#include "app/agent/AgentManagerLinkControl.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/UnifiedOnboardingStorage.h"
#include "platform/SimulatedBleTransport.h"
#include "platform/SimulatedKeyboard.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/MagneticModuleInspectorViewModel.h"
#include "studio/StudioDisplayInspector.h"
#include "ui/FakeDesktopColorScheme.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSettingsTheme.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// These modules are linked into the program as static plugins. The macro refers to a plugin's
// symbol so that the linker keeps it and its types are registered; without the line, the matching
// QML import would fail at run time, not at build time.
Q_IMPORT_QML_PLUGIN(QivletConfigUIPlugin)
Q_IMPORT_QML_PLUGIN(QivletConfigPlugin)
Q_IMPORT_QML_PLUGIN(QivletAgentManagerPlugin)
Q_IMPORT_QML_PLUGIN(CorvaneKitPlugin)
Q_IMPORT_QML_PLUGIN(NimboBarPlugin)

namespace {

// Returns the exit code so that main can end with `return fail(...)`, which still runs the
// destructors of its locals, the scratch folder's among them. The message goes to stderr, which
// leaves stdout to the line of a saved picture.
int fail(const QString& message)
{
    std::fprintf(stderr, "qivlet-qml-screenshot: %s\n", qPrintable(message));
    return 1;
}

// The object of that name below `item` in the scene: popups lie in the overlay, whose
// items their popups, not the overlay, own.
template <typename T>
T* findShown(QQuickItem* item, const QString& name)
{
    // Direct QObject children are searched first, as T need not be an item: a model declared
    // inside an item is not among its childItems(). Deeper levels are left to the recursion below.
    if (auto* own = item->findChild<T*>(name, Qt::FindDirectChildrenOnly))
        return own;
    // Covers the item the search starts from and items whose QObject parent lies elsewhere in the
    // tree, which the child search above would miss.
    if (auto* self = qobject_cast<T*>(item); self && item->objectName() == name)
        return self;
    // Depth first in child order, so with duplicate names the first one met wins. Visibility is
    // not compared, just type and object name.
    for (QQuickItem* child : item->childItems())
        if (T* found = findShown<T>(child, name))
            return found;
    // Null when nothing matches; callers test for it before using the result.
    return nullptr;
}

// Reads the scale by hand, as Qt takes QT_SCALE_FACTOR while the application object is built, and
// the parser runs after that. The option is declared to the parser as well, so that it is accepted
// and listed in the help.
QString scaleFromArguments(int argc, char** argv)
{
    // The bound i + 1 < argc keeps argv[i + 1] a real argument: a trailing --scale without a
    // number gives an empty string, and main then leaves the environment as it was. The value is
    // expected as the next word, as in `--scale 2`.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--scale") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

}  // namespace

// Works in stages whose order matters: the environment, the application, the options, the scratch
// settings, the simulated keyboard, the studio's model, the QML root, its window, the requested
// actions, and last the grab. Locals go in reverse order of declaration, so the window and the
// root go before the engine, and the engine before the model, link and transport that the views
// point to. Returns 0 once the picture is saved and 1 through fail().
int main(int argc, char** argv)
{
    // The platform plugin is chosen when the application is built, so this has to come before it.
    // A platform already set in the environment stands, which --gl needs to reach a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const QString scale = scaleFromArguments(argc, argv); !scale.isEmpty())
        qputenv("QT_SCALE_FACTOR", scale.toLocal8Bit());
    // The software renderer unless --gl: then the platform's GL, as the application draws,
    // with the effects it draws only there.
    if (!std::any_of(argv + 1, argv + argc, [](const char* arg) { return qstrcmp(arg, "--gl") == 0; }))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders one QML component to a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("component"), QStringLiteral("A QivletConfigUI type name or a .qml file."));
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("The PNG to write."));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Render in the dark appearance."));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Width of the root item."), QStringLiteral("N"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Height of the root item."), QStringLiteral("N"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Device pixel ratio."), QStringLiteral("N"));
    const QCommandLineOption gl(QStringLiteral("gl"), QStringLiteral("Draw with the platform's GL (on an X display) instead of the software renderer."));
    const QCommandLineOption studio(QStringLiteral("studio"),
                                    QStringLiteral("Render the hardware studio on the simulated keyboard."),
                                    QStringLiteral("embedded|standalone"));
    const QCommandLineOption links(QStringLiteral("links"),
                                   QStringLiteral("Hand the root a keyboard link (bleManager) and the agent manager (agentLink)."));
    const QCommandLineOption disconnected(QStringLiteral("disconnected"), QStringLiteral("With --links: the keyboard stays apart."));
    const QCommandLineOption toolHome(QStringLiteral("home"),
                                      QStringLiteral("With --links: the agent manager reads the AI tools' files of this home folder."),
                                      QStringLiteral("folder"));
    const QCommandLineOption agentFlags(QStringLiteral("agent"),
                                        QStringLiteral("With --links: a still agent link with these flags, comma-separated; "
                                                       "with --studio: the studio's agent (installed,running,hooks,daemon)."),
                                        QStringLiteral("words"));
    const QCommandLineOption part(QStringLiteral("part"), QStringLiteral("The studio's selected part (key1, lightBar, ...)."),
                                  QStringLiteral("part"));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("Milliseconds of events before the picture, for views that load in the background."),
                                  QStringLiteral("ms"));
    const QCommandLineOption generation(QStringLiteral("generation"),
                                        QStringLiteral("The studio's keyboard generation (zv1 or zv2)."), QStringLiteral("zv"));
    const QCommandLineOption rename(QStringLiteral("rename"),
                                    QStringLiteral("The studio's mode tab N (0-3) open for renaming, with TEXT typed."),
                                    QStringLiteral("N:TEXT"));
    const QCommandLineOption module(QStringLiteral("module"),
                                    QStringLiteral("The studio's magnetic port with this module attached (1-5)."), QStringLiteral("N"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("The studio's selected mode (1-4)."), QStringLiteral("N"));
    const QCommandLineOption sheet(QStringLiteral("sheet"),
                                   QStringLiteral("The studio's sheet of this flag shown (showsHelpCenter, ...)."), QStringLiteral("flag"));
    const QCommandLineOption more(QStringLiteral("more"), QStringLiteral("The studio's inspector with its further settings open."));
    const QCommandLineOption syncing(QStringLiteral("syncing"),
                                     QStringLiteral("With --studio: the keyboard's first three modes hold no picture, so the studio "
                                                    "uploads their default animations once it connects again, 2 s in (--wait N shows it under way)."));
    const QCommandLineOption voice(QStringLiteral("voice"),
                                   QStringLiteral("The studio's speech service and text clean-up, its master switch on or off."),
                                   QStringLiteral("on|off"));
    const QCommandLineOption accountState(QStringLiteral("account"),
                                          QStringLiteral("The cloud account on secrets in memory, signed out, in, or in with an open order."),
                                          QStringLiteral("signedOut|signedIn|order"));
    const QCommandLineOption onboarding(QStringLiteral("onboarding"),
                                        QStringLiteral("The first-run onboarding pending on this step (0-3)."), QStringLiteral("N"));
    const QCommandLineOption tips(QStringLiteral("tips"),
                                  QStringLiteral("The onboarding completed, so that the feature tips of these raw values show "
                                                 "(comma-separated; \"all\" for every one); the others count as seen."),
                                  QStringLiteral("TIPS"));
    const QCommandLineOption topic(QStringLiteral("topic"), QStringLiteral("With --sheet showsHelpCenter: the help topic N (0-8) shown."),
                                   QStringLiteral("N"));
    const QCommandLineOption scroll(QStringLiteral("scroll"), QStringLiteral("The help topic's page (with --topic), else the sheet's groups, scrolled down by PX."),
                                    QStringLiteral("PX"));
    const QCommandLineOption infoPresenters(QStringLiteral("presenters"),
                                            QStringLiteral("Hand the root a maker of the notch kit's info presenters (presenters)."));
    const QCommandLineOption preset(QStringLiteral("preset"), QStringLiteral("The studio's light preset N chosen, not written."),
                                    QStringLiteral("N"));
    const QCommandLineOption fps(QStringLiteral("fps"), QStringLiteral("The selected mode's display at N frames a second, not written."),
                                 QStringLiteral("N"));
    const QCommandLineOption write(QStringLiteral("write"), QStringLiteral("The studio writes to the keyboard and shows its result."));
    const QCommandLineOption focus(QStringLiteral("focus"),
                                   QStringLiteral("Gives the shown item of this object name the keyboard's focus first."),
                                   QStringLiteral("name"));
    const QCommandLineOption click(QStringLiteral("click"),
                                   QStringLiteral("Clicks the shown button of this object name first (may repeat)."),
                                   QStringLiteral("name"));
    parser.addOptions({dark, width, height, scale, gl, studio, links, disconnected, toolHome, agentFlags, part, wait, generation, rename, module, more, syncing, voice, mode, sheet,
                       accountState, onboarding, tips, topic, scroll, infoPresenters, preset, fps, write, click, focus});
    // Ends the process itself on --help, an unknown option or a missing value, so the code below
    // sees well-formed options. What their values hold is still to be checked.
    parser.process(application);
    const QStringList positional = parser.positionalArguments();
    const bool studioShot = parser.isSet(studio);
    // With --studio, the presentation is the option's value and not a positional argument, so one
    // word is left, the picture. Otherwise there are two, the component and the picture. In both
    // cases the output is the last one.
    if (positional.size() != (studioShot ? 1 : 2))
        return fail(QStringLiteral("usage: qivlet-qml-screenshot <Component or .qml file> <out.png> [--dark]\n"
                                   "       qivlet-qml-screenshot --studio embedded|standalone <out.png> [--dark]"));
    const QString studioPresentation = parser.value(studio);
    if (studioShot && studioPresentation != QLatin1String("embedded") && studioPresentation != QLatin1String("standalone"))
        return fail(QStringLiteral("--studio takes embedded or standalone"));
    const QString accountValue = parser.value(accountState);
    if (parser.isSet(accountState) && accountValue != QLatin1String("signedOut") && accountValue != QLatin1String("signedIn")
        && accountValue != QLatin1String("order"))
        return fail(QStringLiteral("--account takes signedOut, signedIn or order"));
    const QString source = studioShot ? QStringLiteral("QivletStudioView") : positional.at(0);
    const QString out = positional.last();

    // Declared ahead of the defaults and the link that keep files in it, so the folder is removed
    // after they are gone.
    QTemporaryDir scratch;
    // Views that show the agent manager's state never reach a running daemon from here.
    qputenv("QIVLET_AGENT_SOCKET", scratch.filePath(QStringLiteral("agent.sock")).toLocal8Bit());
    std::unique_ptr<UserDefaults> defaults(UserDefaults::atPath(scratch.filePath(QStringLiteral("defaults.json"))));
    FakeDesktopColorScheme desktop;
    QivletAppearance appearance(*defaults, desktop);
    appearance.setModeValue(parser.isSet(dark) ? QivletAppearanceMode::Dark : QivletAppearanceMode::Light);
    // The shared pointer is to a local. It is declared above the engine and the root, so it
    // outlives the views that read their colours through it; keep that order.
    QivletAppearance::setShared(&appearance);

    // The studio's keyboard: connected, every picture slot holding an animation.
    std::unique_ptr<SimulatedBleTransport> transport;
    // The link is built on the transport and the model on the link, so these three are declared in
    // that order and go in reverse.
    std::unique_ptr<QivletBLEManager> link;
    std::unique_ptr<QivletStudioViewModel> studioModel;
    std::unique_ptr<AgentLinkControl> agentLink;
    std::unique_ptr<ScreenshotStudioAgent> studioAgent;
    std::unique_ptr<ScreenshotStudioSpeech> studioSpeech;
    std::unique_ptr<ScreenshotStudioCleanup> studioCleanup;
    NotificationCenter notifications;
    const bool withLinks = parser.isSet(links);
    // Done ahead of the first use of UserDefaults::standard() and AgentManager::shared() in this
    // function, so that both start out with these folders. --home replaces HOME alone; the
    // configuration folder stays in the scratch folder even then.
    if (studioShot || withLinks || parser.isSet(accountState) || parser.isSet(onboarding) || parser.isSet(tips)) {
        // What the views read of the standard user defaults and the home stays in the scratch folder.
        qputenv("HOME", (parser.isSet(toolHome) ? parser.value(toolHome) : scratch.path()).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    // Written before the root is created, so that its first reading finds this step. Text that is
    // no number becomes 0, the first step.
    if (parser.isSet(onboarding))
        UserDefaults::standard().setInteger(QString::fromLatin1(UnifiedOnboardingStorage::currentStepKey),
                                            parser.value(onboarding).toInt());
    // Works by exclusion: the onboarding is marked completed, then each tip not named is marked
    // seen. If the table held a, b and c, `--tips a,b` would mark just c, and `all` would mark
    // none. A name that is not in the table has no effect.
    if (parser.isSet(tips)) {
        UserDefaults::standard().setBool(QString::fromLatin1(UnifiedOnboardingStorage::completedKey), true);
        const QStringList shown = parser.value(tips).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const auto& [tip, raw] : RawValueTable<FeatureCoachTipID>::entries)
            if (!shown.contains(QStringLiteral("all")) && !shown.contains(QLatin1String(raw)))
                FeatureCoachTipStore::markSeen(tip);
    }
    std::unique_ptr<ScreenshotAccount> account;
    // The two flags are "signed in" and "with an open order": signedOut gives false and false,
    // signedIn true and false, order true and true.
    if (parser.isSet(accountState))
        account = std::make_unique<ScreenshotAccount>(*defaults, accountValue != QLatin1String("signedOut"),
                                                      accountValue == QLatin1String("order"));
    // The still link is preferred when --agent is given; otherwise the real manager is used, on
    // the home set above. Without --links or --studio the flags are ignored and the link stays
    // null.
    if ((withLinks || studioShot) && parser.isSet(agentFlags))
        agentLink = std::make_unique<ScreenshotAgentLink>(parser.value(agentFlags).split(QLatin1Char(','), Qt::SkipEmptyParts));
    else if (withLinks || studioShot)
        agentLink = std::make_unique<AgentManagerLinkControl>(AgentManager::shared(), nullptr);
    if (studioShot || withLinks) {
        transport = std::make_unique<SimulatedBleTransport>(Scheduler::standard());
        // The first number grows by 70 a mode: 10, 80, 150 and 220. The second is 12, but with
        // --syncing it is 0 for modes 0 to 2, which makes them count as empty, while mode 3 keeps
        // its 12.
        for (int mode = 0; mode < 4; ++mode)
            transport->keyboard().setPictureState(mode, {quint16(10 + 70 * mode), quint16(parser.isSet(syncing) && mode < 3 ? 0 : 12), 100});
        // Set before the link is made, because the link is given these same defaults and should
        // find the studio as Bluetooth's owner from its start.
        defaults->setString(QString::fromLatin1(QivletBLEManager::bluetoothOwnerKey), QStringLiteral("qivletStudio"));
        QivletBLEManager::Options options;
        options.defaults = defaults.get();
        options.notifications = &notifications;
        options.logFilePath = scratch.filePath(QStringLiteral("ble-comm.log"));
        // Swallows the system log lines, so a run leaves its traces in the scratch folder's log
        // file alone.
        options.systemLog = [](const QString&, bool) {};
        const bool apart = withLinks && parser.isSet(disconnected);
        // Has to be in place before the link is constructed, since the wait below begins right
        // after and the first attempt must already fail.
        if (apart)
            transport->setConnectFailure(QStringLiteral("out of range"));
        link = std::make_unique<QivletBLEManager>(*transport, options);
        QElapsedTimer waited;
        waited.start();
        // Waits for both the connection and the command characteristic, as a link can be connected
        // before it is ready for commands. It stops as soon as both hold, or after 3 s, or after
        // 0.3 s when the keyboard is meant to stay apart. Running out of time is no error: the
        // picture then shows the link as it is.
        while (!(link->isConnected() && link->commandCharReady()) && waited.elapsed() < (apart ? 300 : 3000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Another copy holds the keyboard: this one's link connects nothing.
    if (link && agentLink && agentLink->keyboardHolder() == KeyboardHolder::anotherCopy) {
        // Marked before the disconnect, because a dropped link otherwise connects again by itself,
        // as --syncing relies on below.
        link->setHeldByAnotherCopy(true);
        link->disconnect();
    }
    if (studioShot) {
        QivletStudioViewModel::Services services;
        services.defaults = defaults.get();
        services.notifications = &notifications;
        // With --studio the same words feed two objects: the agent link for the device sheet, made
        // above, and this agent for the model. `installed,running` gives an installed and running
        // agent without hooks, and Bluetooth stays with the studio because `daemon` is not named.
        if (parser.isSet(agentFlags)) {
            studioAgent = std::make_unique<ScreenshotStudioAgent>(parser.value(agentFlags).split(QLatin1Char(','), Qt::SkipEmptyParts));
            services.agent = studioAgent.get();
        }
        // Without --voice both services keep the defaults of the Services struct. A value other
        // than `on` turns the switch off.
        if (parser.isSet(voice)) {
            studioSpeech = std::make_unique<ScreenshotStudioSpeech>();
            studioCleanup = std::make_unique<ScreenshotStudioCleanup>(parser.value(voice) == QLatin1String("on"));
            services.speech = studioSpeech.get();
            services.textCleanup = studioCleanup.get();
        }
        studioModel = std::make_unique<QivletStudioViewModel>(
            *link,
            studioPresentation == QLatin1String("embedded") ? QivletStudioPresentation::embeddedClient
                                                           : QivletStudioPresentation::standalone,
            services);
        if (parser.isSet(generation))
            studioModel->setPreviewGenerationRaw(parser.value(generation));
        studioModel->appear();
        // The studio fills empty slots on the connection it sees: the keyboard connects anew 2 s from now.
        if (parser.isSet(syncing))
            link->disconnect();
        // Counted from 1 on the command line and from 0 in the model, so `--mode 4` selects 3.
        // Text that is no number becomes 0 and is refused. This comes before --fps, which acts on
        // the selected mode.
        if (parser.isSet(mode)) {
            const int number = parser.value(mode).toInt();
            if (number < 1 || number > 4)
                return fail(QStringLiteral("--mode takes 1-4"));
            studioModel->setSelectedModeValue(number - 1);
        }
        if (parser.isSet(part))
            studioModel->setSelectedPartText(parser.value(part));
        // Both flags are set, so the further settings are open whether a key or the light bar is
        // selected.
        if (parser.isSet(more)) {
            studioModel->setShowMoreKeyOptions(true);
            studioModel->setShowMoreLightBarOptions(true);
        }
        if (parser.isSet(module))
            studioModel->magneticModuleInspector()->attach(parser.value(module).toInt());
        // Split at the first colon: `1:Name` opens tab 1, the second one, with "Name" typed, and
        // `1:A:B` types "A:B". Unlike --mode, the number counts from 0. The edit is opened first
        // and its text replaced afterwards.
        if (parser.isSet(rename)) {
            const QString value = parser.value(rename);
            studioModel->beginModeNameEdit(value.section(u':', 0, 0).toInt());
            studioModel->setEditingModeName(value.section(u':', 1));
        }
        if (parser.isSet(preset)) {
            // The configuration is set as a whole, so a copy of the current one is changed in this
            // one field to keep the others.
            OceanLightConfig config = studioModel->oceanLightConfig();
            config.selectedPresetId = parser.value(preset).toInt();
            studioModel->setOceanLightConfig(config);
        }
        if (parser.isSet(fps))
            studioModel->displayInspector()->setOLEDFramesPerSecond(parser.value(fps).toInt());
        if (parser.isSet(sheet)) {
            const QByteArray flag = parser.value(sheet).toLatin1();
            // An unknown name yields an invalid QVariant, whose type is not bool, and is refused
            // here. Without the check, setProperty() would quietly add a dynamic property of that
            // name and the picture would come out without its sheet.
            if (!flag.startsWith("shows") || studioModel->property(flag.constData()).metaType() != QMetaType::fromType<bool>())
                return fail(QStringLiteral("--sheet takes a flag of the studio's model, e.g. showsHelpCenter"));
            studioModel->setProperty(flag.constData(), true);
        }
    }

    QQmlEngine engine;
    // The resource folder in which the linked modules keep their qmldir files, where the engine
    // looks up the imports.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    std::unique_ptr<ScreenshotInfoPresenters> presenters;
    // Created after the engine it refers to and before the root that draws its presenters, so it
    // goes between the two on the way out.
    if (parser.isSet(infoPresenters))
        presenters = std::make_unique<ScreenshotInfoPresenters>(engine);
    QQmlComponent component(&engine);
    if (studioShot) {
        // The text has no file of its own; the URL gives it a name for error messages and a base
        // for relative paths.
        component.setData("import QtQuick\nimport QivletConfig\nQivletStudioView {}\n",
                          QUrl(QStringLiteral("qrc:/screenshot/QivletStudioView.qml")));
    } else if (source.endsWith(QLatin1String(".qml"))) {
        // Checked here to give a short message instead of a QML loading error. The path is made
        // absolute because a relative one would give a URL without a folder to resolve it against.
        if (!QFileInfo::exists(source))
            return fail(QStringLiteral("no such file: ") + source);
        component.loadUrl(QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()));
    } else {
        // The name is put into the document as it was typed, so it must be a type that one of the
        // three modules provides. A misspelt one shows up as a component error just below.
        component.setData("import QtQuick\nimport QivletConfigUI\nimport QivletConfig\nimport NimboBar\n" + source.toUtf8() + " {}\n",
                          QUrl(QStringLiteral("qrc:/screenshot/") + source + QStringLiteral(".qml")));
    }
    if (component.isError())
        return fail(component.errorString());
    // Initial properties are set before the component completes, so bindings see the link and the
    // model from the start instead of null. One branch applies, in this order: --studio, --links,
    // --presenters; with --links and --presenters together, the root is handed the links alone.
    // The studio's 1180 by 680 is a starting size that --width and --height replace below. No
    // parent is given, so the unique_ptr owns the root.
    std::unique_ptr<QObject> root(
        studioShot ? component.createWithInitialProperties({{QStringLiteral("studio"), QVariant::fromValue<QObject*>(studioModel.get())},
                                                           {QStringLiteral("bleManager"), QVariant::fromValue<QObject*>(link.get())},
                                                           {QStringLiteral("agentLink"), QVariant::fromValue<QObject*>(agentLink.get())},
                                                           {QStringLiteral("width"), 1180}, {QStringLiteral("height"), 680}})
        : withLinks ? component.createWithInitialProperties({{QStringLiteral("bleManager"), QVariant::fromValue<QObject*>(link.get())},
                                                            {QStringLiteral("agentLink"), QVariant::fromValue<QObject*>(agentLink.get())}})
        : presenters ? component.createWithInitialProperties({{QStringLiteral("presenters"), QVariant::fromValue<QObject*>(presenters.get())}})
                    : component.create());
    if (!root)
        return fail(component.errorString());

    std::unique_ptr<QQuickWindow> ownWindow;
    // A root that is a window itself is used as it is: the size options and the background colour
    // below apply to an item.
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item)
            return fail(QStringLiteral("the root object is neither an item nor a window"));
        ownWindow = std::make_unique<QQuickWindow>();
        window = ownWindow.get();
        // Sets the visual parent and not the owner; the item still belongs to `root`.
        item->setParentItem(window->contentItem());
        // An explicit size replaces the item's own; a size the item binds itself is kept
        // (and followed once its layouts have settled).
        if (parser.isSet(width))
            item->setWidth(parser.value(width).toDouble());
        else if (item->width() <= 0)
            item->setWidth(item->implicitWidth() > 0 ? item->implicitWidth() : 400);
        // The order is --height, the item's own height, its implicit height, then 300. An item
        // with height 0 and an implicit height of 220 gets 220, and one with neither size comes
        // out as 400 by 300.
        if (parser.isSet(height))
            item->setHeight(parser.value(height).toDouble());
        else if (item->height() <= 0)
            item->setHeight(item->implicitHeight() > 0 ? item->implicitHeight() : 300);
        QivletSettingsTheme theme;
        window->setColor(theme.windowBackground());
        // Rounded up, so that a fractional size does not lose its last row or column: 300.2 gives
        // 301.
        window->resize(qCeil(item->width()), qCeil(item->height()));
        // The window follows the item and not the reverse, so the two cannot push each other. With
        // the window as context, the connection ends when the window goes, which is before the
        // item does.
        QObject::connect(item, &QQuickItem::widthChanged, window, [window, item] { window->setWidth(qCeil(item->width())); });
        QObject::connect(item, &QQuickItem::heightChanged, window, [window, item] { window->setHeight(qCeil(item->height())); });
    }
    // From here the actions run in a fixed order, whatever their order on the command line: write,
    // clicks, focus, topic, scroll, wait, account, grab. A click can therefore open what --focus
    // or --scroll looks for.
    window->show();
    if (studioModel && parser.isSet(write)) {
        studioModel->writeToKeyboard();
        QElapsedTimer waited;
        waited.start();
        // Gives the write up to 20 s and goes on in either case; after that time the picture shows
        // it still under way. If no write is under way at the first check, the loop ends at once.
        while (studioModel->isSyncing() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Clicks follow the order given. Events run before each search, so `--click a --click b` finds
    // a b that is created by the handler of a.
    for (const QString& name : parser.values(click)) {
        QCoreApplication::processEvents();
        QQuickItem* button = findShown<QQuickItem>(window->contentItem(), name);
        // Emits the button's own clicked() signal and sends no mouse events, so its handlers run
        // but it is not shown pressed. The call also fails for an item that has no clicked()
        // without arguments, and the run ends with the same message.
        if (!button || !QMetaObject::invokeMethod(button, "clicked"))
            return fail(QStringLiteral("no button to click: ") + name);
        QCoreApplication::processEvents();
    }
    if (parser.isSet(focus)) {
        QCoreApplication::processEvents();
        QQuickItem* item = findShown<QQuickItem>(window->contentItem(), parser.value(focus));
        if (!item)
            return fail(QStringLiteral("no item to focus: ") + parser.value(focus));
        // The reason matters: Qt Quick Controls draw their focus mark for focus that came by key,
        // and not for focus given without such a reason.
        item->forceActiveFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    if (parser.isSet(topic)) {
        QCoreApplication::processEvents();
        // The model is there once the sheet has been built, so without --sheet showsHelpCenter
        // this is null and the check below refuses the option.
        auto* help = findShown<HelpCenterSheetModel>(window->contentItem(), QStringLiteral("helpCenterModel"));
        const QVariantList topics = HelpCenterSheetModel::topics();
        const int index = parser.value(topic).toInt();
        if (!help || index < 0 || index >= topics.size())
            return fail(QStringLiteral("--topic takes 0-8 with --sheet showsHelpCenter"));
        // A topic is selected by its title, so the index is turned into that first.
        help->select(topics.at(index).toMap().value(QStringLiteral("title")).toString());
        QCoreApplication::processEvents();
    }
    if (parser.isSet(scroll)) {
        // The help page, else the sheet's own scroll view.
        QCoreApplication::processEvents();
        QQuickItem* view = nullptr;
        // The first name found wins, the help page ahead of the two sheets' groups.
        for (const char* name : {"helpPageScroll", "diagnosticsScroll", "deviceInfoScroll"})
            if (!view)
                view = findShown<QQuickItem>(window->contentItem(), QLatin1String(name));
        // A ScrollView's contentItem is the Flickable that holds the scroll position; the view has
        // no contentY of its own.
        QObject* flickable = view ? view->property("contentItem").value<QObject*>() : nullptr;
        if (!flickable)
            return fail(QStringLiteral("--scroll: no help page or sheet that scrolls shows"));
        // The farthest position that still fills the view: content 1500 high in a view of 600
        // gives 900, so `--scroll 2000` stops at 900. Content of 400 would give -200; the inner
        // max makes that 0, which also keeps clamp's lower bound from passing its upper one.
        const qreal most = flickable->property("contentHeight").toReal() - flickable->property("height").toReal();
        flickable->setProperty("contentY", std::clamp(parser.value(scroll).toDouble(), 0.0, std::max(0.0, most)));
    }
    // Runs the full time, as there is no condition to end it early. With --syncing the keyboard is
    // back 2 s after its disconnect, so a wait of 1000 alone would usually show it still away, and
    // 2500 the uploads begun.
    if (parser.isSet(wait)) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < parser.value(wait).toInt())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (account) {
        QElapsedTimer waited;
        waited.start();
        // One round of events comes before the first check, so that requests still queued get the
        // chance to start and count as busy. After 3 s the picture is taken regardless.
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (account->account().isBusy() && waited.elapsed() < 3000);
    }
    // Let layouts settle: a grab polishes the items, which may resize the root.
    QImage image;
    // A pass whose grab leaves the window's size alone is final. If the first grab makes the item
    // grow from 300 to 340, its image is dropped and the second one, taken at 340, is kept. Four
    // passes bound a layout that never settles, and the last image is then used.
    for (int pass = 0; pass < 4; ++pass) {
        const QSize before = window->size();
        QCoreApplication::processEvents();
        image = window->grabWindow();
        QCoreApplication::processEvents();
        if (window->size() == before)
            break;
    }
    // The format follows from the file name's suffix, so a name without a known one fails here, as
    // does a folder that cannot be written to.
    if (image.isNull() || !image.save(out))
        return fail(QStringLiteral("could not write ") + out);
    // These are the image's pixels and not the window's units: a root of 400 by 300 with `--scale
    // 2` is reported as 800x600.
    std::printf("%s (%dx%d)\n", qPrintable(out), image.width(), image.height());
    return 0;
}
