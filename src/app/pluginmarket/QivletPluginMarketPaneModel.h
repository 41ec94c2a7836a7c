#pragma once

#include "app/pluginmarket/PluginFailureText.h"
#include "app/pluginmarket/QivletInstalledPluginsStore.h"
#include "app/pluginmarket/QivletPluginMarketItem.h"
#include "app/pluginmarket/QivletPluginMarketPill.h"
#include "foundation/NotificationCenter.h"
#include "plugins/PluginInstallPreview.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Clipboard;
class FileReveal;
class PluginRuntime;

// The plug-in market pane: which section or product page shows, the installed
// list, and every operation on installed plug-ins, each one a runtime call followed
// by a re-read of the list. The section belongs to the caller: the model asks for a
// change with sectionSelected and reacts when `section` is written. Closing is
// asked with closeRequested. State lives as long as the model. GUI thread only.
class QivletPluginMarketPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "mine" or "store"; other texts are refused.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY changed)
    // The installed plug-ins in runtime order, as maps with their status pill.
    Q_PROPERTY(QVariantList installed READ installedList NOTIFY changed)
    Q_PROPERTY(QStringList discoveryErrors READ discoveryErrors NOTIFY changed)
    // The folders whose manifest could not be read: {name, directory, error}.
    Q_PROPERTY(QVariantList unreadableFolders READ unreadableFolderList NOTIFY changed)
    // What to do after placing a plug-in in its folder when the runtime does not
    // follow the folder; empty while it does.
    Q_PROPERTY(QString folderHint READ folderHint NOTIFY changed)
    Q_PROPERTY(bool showInstallGuide READ showInstallGuide WRITE setShowInstallGuide NOTIFY changed)
    // Empty when absent.
    Q_PROPERTY(QString selectedInstalledId READ selectedInstalledId WRITE setSelectedInstalledId NOTIFY changed)
    Q_PROPERTY(QString selectedShelfId READ selectedShelfId WRITE setSelectedShelfId NOTIFY changed)
    // A plug-in id, "*" for an operation on no single plug-in, or empty.
    Q_PROPERTY(QString busyPluginID READ busyPluginID NOTIFY changed)
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    // What the running operation does, naming its plug-in ("正在启动「Echo」…"); empty while none runs.
    Q_PROPERTY(QString busyText READ busyText NOTIFY changed)
    // The last operation's failure, as PluginFailureText tells it.
    Q_PROPERTY(QString operationError READ operationError NOTIFY changed)

    // The approval alert, shown while a preview waits.
    Q_PROPERTY(bool hasPendingInstall READ hasPendingInstall NOTIFY changed)
    Q_PROPERTY(QString pendingInstallID READ pendingInstallID NOTIFY changed)
    Q_PROPERTY(QString pendingInstallTitle READ pendingInstallTitle NOTIFY changed)
    Q_PROPERTY(QString pendingInstallMessage READ pendingInstallMessage NOTIFY changed)
    Q_PROPERTY(QString pendingInstallConfirmTitle READ pendingInstallConfirmTitle NOTIFY changed)

    // The shelf: the featured item (empty map when none) and the others.
    Q_PROPERTY(QVariantMap featuredItem READ featuredItemMap CONSTANT)
    Q_PROPERTY(QVariantList shelfItems READ shelfItemList CONSTANT)

    // What the scrolling area shows: "installedPage", "shelfPage", "library" or "store".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    // The record of the page shown (empty map otherwise).
    Q_PROPERTY(QVariantMap shownInstalled READ shownInstalled NOTIFY changed)
    Q_PROPERTY(QVariantMap shownShelfItem READ shownShelfItem NOTIFY changed)
    Q_PROPERTY(QString topBackTitle READ topBackTitle NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(bool showsStoreButton READ showsStoreButton NOTIFY changed)
    Q_PROPERTY(QString storeButtonTitle READ storeButtonTitle CONSTANT)
    Q_PROPERTY(QString storeButtonHelp READ storeButtonHelp CONSTANT)
    // The shelf page's "安装到本机": where plug-ins are installed.
    Q_PROPERTY(QString shelfInstallHelp READ shelfInstallHelp CONSTANT)

    // The installed plug-in page: its error line (its own error over the last
    // operation's), whether an operation works on it, its toggle's title and its
    // methods one per line.
    Q_PROPERTY(QString installedPageError READ installedPageError NOTIFY changed)
    Q_PROPERTY(bool installedPageBusy READ installedPageBusy NOTIFY changed)
    Q_PROPERTY(QString installedToggleTitle READ installedToggleTitle NOTIFY changed)
    Q_PROPERTY(QString installedMethodsText READ installedMethodsText NOTIFY changed)
    // On the page of a plug-in waiting to load while the folder is not followed:
    // what starts it.
    Q_PROPERTY(QString installedPageHint READ installedPageHint NOTIFY changed)
    // The library's install guide: {index, title, detail} in order.
    Q_PROPERTY(QVariantList installGuide READ installGuide CONSTANT)

    // The open panels.
    Q_PROPERTY(QString filePanelTitle READ filePanelTitle CONSTANT)
    Q_PROPERTY(QStringList archiveNameFilters READ archiveNameFilters CONSTANT)
    Q_PROPERTY(QString folderPanelTitle READ folderPanelTitle CONSTANT)

public:
    using InstalledPlugin = QivletInstalledPluginsStore::InstalledPlugin;

    // What the reveal buttons reach; an unset member is the system's.
    struct Desktop {
        FileReveal* reveal = nullptr;
        Clipboard* clipboard = nullptr;
        std::function<QString()> currentDirectory;  // the process's
        std::function<QString()> programFolder;     // the folder of the running program
    };

    static constexpr const char* sdkExamplesPath = "sdks/typescript/examples";

    // Over the application's runtime.
    explicit QivletPluginMarketPaneModel(QObject* parent = nullptr);
    explicit QivletPluginMarketPaneModel(PluginRuntime& runtime, QObject* parent = nullptr);
    QivletPluginMarketPaneModel(PluginRuntime& runtime, Desktop desktop, QObject* parent = nullptr);
    ~QivletPluginMarketPaneModel() override;

    QString section() const { return m_section; }
    void setSection(const QString& section);
    const QList<InstalledPlugin>& installed() const { return m_installed; }
    QVariantList installedList() const;
    QStringList discoveryErrors() const { return m_discoveryErrors; }
    const QList<QivletInstalledPluginsStore::UnreadableFolder>& unreadableFolders() const { return m_unreadable; }
    QVariantList unreadableFolderList() const;
    QString folderHint() const;
    bool showInstallGuide() const { return m_showInstallGuide; }
    void setShowInstallGuide(bool shows);
    QString selectedInstalledId() const { return m_selectedInstalledId; }
    void setSelectedInstalledId(const QString& id);
    QString selectedShelfId() const { return m_selectedShelfId; }
    void setSelectedShelfId(const QString& id);
    QString busyPluginID() const { return m_busyPluginID; }
    bool isBusy() const { return !m_busyPluginID.isEmpty(); }
    QString busyText() const { return isBusy() ? m_busyText : QString(); }
    QString operationError() const { return m_operationError; }

    const std::optional<PluginInstallPreview>& pendingInstall() const { return m_pendingInstall; }
    bool hasPendingInstall() const { return m_pendingInstall.has_value(); }
    QString pendingInstallID() const;
    QString pendingInstallTitle() const;
    QString pendingInstallMessage() const;
    QString pendingInstallConfirmTitle() const;

    // The first item in development, else the first item; none for an empty catalogue.
    static std::optional<QivletPluginMarketItem> featuredItem(const QList<QivletPluginMarketItem>& catalogue);
    // The catalogue without the featured item's id, in catalogue order.
    static QList<QivletPluginMarketItem> shelfItems(const QList<QivletPluginMarketItem>& catalogue);
    QVariantMap featuredItemMap() const;
    QVariantList shelfItemList() const;

    QString content() const;
    QVariantMap shownInstalled() const;
    QVariantMap shownShelfItem() const;
    QString topBackTitle() const;
    QString headerTitle() const;
    QString headerSubtitle() const;
    bool showsStoreButton() const { return m_section == QLatin1String("mine"); }
    QString installedPageError() const;
    bool installedPageBusy() const;
    QString installedToggleTitle() const;
    QString installedMethodsText() const;
    QString installedPageHint() const;
    static QVariantList installGuide();
    static QString storeButtonTitle();
    static QString storeButtonHelp();
    static QString shelfInstallHelp();
    static QString filePanelTitle();
    static QStringList archiveNameFilters();
    static QString folderPanelTitle();

    // The approval alert's message, shown verbatim.
    static QString installConfirmationMessage(const PluginInstallPreview& preview);
    static QivletPluginMarketPill pluginStatusPill(const InstalledPlugin& plugin)
    {
        return QivletPluginMarketPill::forPlugin(plugin);
    }

    // The pane was shown: re-read the installed list.
    Q_INVOKABLE void appear();
    // The back button: a page goes back to its list, the store to the library, the
    // library closes the pane.
    Q_INVOKABLE void handleTopBack();
    // The header's store button.
    Q_INVOKABLE void openStore();
    // Asks the caller for another section ("去开源市场看看").
    Q_INVOKABLE void requestSection(const QString& section);
    // A library row and a shelf tile.
    Q_INVOKABLE void selectInstalled(const QString& id);
    Q_INVOKABLE void selectShelfItem(const QString& id);

    // An archive or folder chosen in a panel: preview it for approval. An empty or
    // non-local URL changes nothing.
    Q_INVOKABLE void preparePluginInstallFromUrl(const QUrl& url);
    void preparePluginInstall(const QString& path);
    // The alert's confirm button: install exactly what was previewed.
    Q_INVOKABLE void approvePendingInstall();
    // Any other way of closing the alert.
    Q_INVOKABLE void cancelPendingInstall();

    // "在文件管理器中显示": the installed plug-in's folder in the file manager.
    Q_INVOKABLE void revealPluginFolder(const QString& id);
    // "查看 SDK 示例": the first candidate that exists is revealed; without one the
    // clipboard holds only the relative path.
    Q_INVOKABLE void revealSDKExamples();
    // The current directory with the path and with "../" before it, then the
    // program's folder with the path, each joined by one "/".
    static QStringList sdkExamplesCandidates(const QString& currentDirectory, const QString& programFolder);

    Q_INVOKABLE void reloadAllPlugins();
    Q_INVOKABLE void setPluginEnabled(bool enabled, const QString& id);
    Q_INVOKABLE void reloadPlugin(const QString& id);
    Q_INVOKABLE void uninstallPlugin(const QString& id);
    // A folder whose manifest could not be read, to the Trash.
    Q_INVOKABLE void trashUnreadableFolder(const QString& directory);

signals:
    void changed();
    void sectionSelected(const QString& section);
    void closeRequested();

private:
    // A completion that runs only while the model lives.
    template <typename F>
    auto guarded(F f)
    {
        return [self = QPointer<QivletPluginMarketPaneModel>(this), f = std::move(f)](auto&&... args) {
            if (self)
                f(std::forward<decltype(args)>(args)...);
        };
    }
    void refresh(std::function<void()> then = {});
    void apply(const QivletInstalledPluginsStore::Discovery& discovery);
    // An operation starts on `busy` and ends after its refresh; `text` says what it
    // does, and `name` is the plug-in its failure names.
    void begin(const QString& busy, const QString& text, const QString& name);
    // The name of an installed plug-in, else its id.
    QString nameOf(const QString& id) const;
    // `install`: the failure of an install, which names what was chosen.
    // An install's failure (its step given) names the plug-in as not installed.
    void finish(const std::optional<QString>& error, std::optional<PluginFailureText::Install> install = std::nullopt);
    void installPlugin(const PluginInstallPreview& preview);
    const InstalledPlugin* findInstalled(const QString& id) const;
    const QivletPluginMarketItem* findShelfItem(const QString& id) const;

    PluginRuntime& m_runtime;
    FileReveal& m_reveal;
    Clipboard& m_clipboard;
    std::function<QString()> m_currentDirectory;
    std::function<QString()> m_programFolder;
    NotificationCenter::Token m_runtimeChanges = 0;

    QString m_section = QStringLiteral("mine");
    QList<InstalledPlugin> m_installed;
    QStringList m_discoveryErrors;
    QList<QivletInstalledPluginsStore::UnreadableFolder> m_unreadable;
    bool m_folderFollowed = false;
    bool m_showInstallGuide = false;
    QString m_selectedInstalledId;
    QString m_selectedShelfId;
    QString m_busyPluginID;
    QString m_busyText;
    QString m_busyName;
    QString m_operationError;
    QString m_operationPageError;  // the same, as the plug-in's page tells it
    std::optional<PluginInstallPreview> m_pendingInstall;
};
