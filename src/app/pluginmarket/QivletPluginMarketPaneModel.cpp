/*
 * Drives the plug-in market pane: it keeps the installed list, the selection, a pending install
 * and the state of the running operation, and derives the pane's texts from them. An operation
 * starts with begin(), calls the runtime, and usually ends in finish(), which records a failure
 * and re-reads the list through refresh() and apply(). Installing takes two steps, a preview that
 * waits for approval and then the install itself. The pane's own navigation asks for a section by
 * signal, and the section changes only when setSection() is called.
 */
#include "app/pluginmarket/QivletPluginMarketPaneModel.h"

#include "app/pluginmarket/PluginFailureText.h"

#include "app/pluginmarket/QivletPluginMarketCatalog.h"
#include "foundation/Paths.h"
#include "navigation/QivletPluginMarketSection.h"
#include "platform/Clipboard.h"
#include "platform/FileReveal.h"
#include "plugins/PluginRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Busy mark for work that is not tied to one installed plug-in, such as an install or a full
// reload. It takes the place of an id in `m_busyPluginID`.
const QString kAllPlugins = QStringLiteral("*");

}  // namespace

QivletPluginMarketPaneModel::QivletPluginMarketPaneModel(QObject* parent)
    : QivletPluginMarketPaneModel(PluginRuntime::shared(), parent)
{
}

QivletPluginMarketPaneModel::QivletPluginMarketPaneModel(PluginRuntime& runtime, QObject* parent)
    : QivletPluginMarketPaneModel(runtime, Desktop(), parent)
{
}

// Each part of `desktop` left empty falls back to the system's own service or folder, so a caller
// can replace just the parts it needs. The two folders are kept as functions and asked for at each
// use, because the current directory can change while the program runs.
QivletPluginMarketPaneModel::QivletPluginMarketPaneModel(PluginRuntime& runtime, Desktop desktop, QObject* parent)
    : QObject(parent),
      m_runtime(runtime),
      m_reveal(desktop.reveal ? *desktop.reveal : FileReveal::system()),
      m_clipboard(desktop.clipboard ? *desktop.clipboard : Clipboard::system()),
      m_currentDirectory(desktop.currentDirectory ? std::move(desktop.currentDirectory) : [] { return QDir::currentPath(); }),
      m_programFolder(desktop.programFolder ? std::move(desktop.programFolder)
                                            : [] { return QCoreApplication::applicationDirPath(); })
{
    // Every change of the runtime, whoever made it, re-reads the list.
    m_runtimeChanges = NotificationCenter::defaultCenter().observe(PluginRuntime::didChangeNotification, this,
                                                                   [this](const QVariantMap&) { refresh(); });
}

QivletPluginMarketPaneModel::~QivletPluginMarketPaneModel()
{
    // The observer's lambda holds `this`, so the observation ends with the object.
    NotificationCenter::defaultCenter().unobserve(m_runtimeChanges);
}

// Any change of the section, from the pane or from the caller, leaves the product
// pages; the library is re-read each time it comes back.
void QivletPluginMarketPaneModel::setSection(const QString& section)
{
    // An unknown name or the current section changes nothing, so an open product page stays open
    // in that case.
    if (!RawValues::parse<QivletPluginMarketSection>(section) || section == m_section)
        return;
    m_section = section;
    m_selectedInstalledId.clear();
    m_selectedShelfId.clear();
    // The pane switches at once with the list it already has; the refresh for "mine" delivers a
    // second `changed` later, from the event loop.
    emit changed();
    if (m_section == QLatin1String("mine"))
        refresh();
}

QVariantList QivletPluginMarketPaneModel::installedList() const
{
    QVariantList list;
    for (const InstalledPlugin& plugin : m_installed)
        list << plugin.toVariant();
    return list;
}

QVariantList QivletPluginMarketPaneModel::unreadableFolderList() const
{
    QVariantList list;
    for (const QivletInstalledPluginsStore::UnreadableFolder& folder : m_unreadable)
        list << folder.toVariant();
    return list;
}

void QivletPluginMarketPaneModel::setShowInstallGuide(bool shows)
{
    // Without this check, a binding that writes back the value it has just read would raise
    // `changed` again.
    if (shows == m_showInstallGuide)
        return;
    m_showInstallGuide = shows;
    emit changed();
}

void QivletPluginMarketPaneModel::setSelectedInstalledId(const QString& id)
{
    if (id == m_selectedInstalledId)
        return;
    // The shelf selection is left as it is here, unlike in selectInstalled(). If both ids name
    // something, content() shows the installed page.
    m_selectedInstalledId = id;
    emit changed();
}

void QivletPluginMarketPaneModel::setSelectedShelfId(const QString& id)
{
    if (id == m_selectedShelfId)
        return;
    m_selectedShelfId = id;
    emit changed();
}

QString QivletPluginMarketPaneModel::pendingInstallID() const
{
    return m_pendingInstall ? m_pendingInstall->id() : QString();
}

QString QivletPluginMarketPaneModel::pendingInstallTitle() const
{
    if (!m_pendingInstall)
        return {};
    return (m_pendingInstall->isUpdate() ? QStringLiteral("更新 ") : QStringLiteral("安装 ")) + m_pendingInstall->name
           + QStringLiteral("？");
}

QString QivletPluginMarketPaneModel::pendingInstallMessage() const
{
    return m_pendingInstall ? installConfirmationMessage(*m_pendingInstall) : QString();
}

QString QivletPluginMarketPaneModel::pendingInstallConfirmTitle() const
{
    if (!m_pendingInstall)
        return {};
    return m_pendingInstall->isUpdate() ? QStringLiteral("更新插件") : QStringLiteral("安装并运行");
}

// The first item in development wins, else the first item of the list, so only an empty catalogue
// gives nothing. With statuses example, inDevelopment, inDevelopment the second item is featured.
std::optional<QivletPluginMarketItem> QivletPluginMarketPaneModel::featuredItem(const QList<QivletPluginMarketItem>& catalogue)
{
    for (const QivletPluginMarketItem& item : catalogue)
        if (item.status == QivletPluginMarketItem::Status::inDevelopment)
            return item;
    if (catalogue.isEmpty())
        return std::nullopt;
    return catalogue.first();
}

QList<QivletPluginMarketItem> QivletPluginMarketPaneModel::shelfItems(const QList<QivletPluginMarketItem>& catalogue)
{
    const auto featured = featuredItem(catalogue);
    if (!featured)
        return catalogue;
    // The featured item is left out by id and the others keep their order: items a, b, c with b
    // featured give a, c.
    QList<QivletPluginMarketItem> items;
    for (const QivletPluginMarketItem& item : catalogue)
        if (item.id != featured->id)
            items << item;
    return items;
}

QVariantMap QivletPluginMarketPaneModel::featuredItemMap() const
{
    const auto featured = featuredItem(QivletPluginMarketCatalog::items());
    return featured ? featured->toVariant() : QVariantMap();
}

QVariantList QivletPluginMarketPaneModel::shelfItemList() const
{
    QVariantList list;
    for (const QivletPluginMarketItem& item : shelfItems(QivletPluginMarketCatalog::items()))
        list << item.toVariant();
    return list;
}

// The pointer leads into `m_installed` and is good only until apply() replaces that list, so it
// must not be kept across a callback. An empty id means no selection and finds nothing.
const QivletPluginMarketPaneModel::InstalledPlugin* QivletPluginMarketPaneModel::findInstalled(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    for (const InstalledPlugin& plugin : m_installed)
        if (plugin.id == id)
            return &plugin;
    return nullptr;
}

const QivletPluginMarketItem* QivletPluginMarketPaneModel::findShelfItem(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    for (const QivletPluginMarketItem& item : QivletPluginMarketCatalog::items())
        if (item.id == id)
            return &item;
    return nullptr;
}

// A selection that names nothing shown falls through to the next rule.
QString QivletPluginMarketPaneModel::content() const
{
    if (findInstalled(m_selectedInstalledId))
        return QStringLiteral("installedPage");
    if (findShelfItem(m_selectedShelfId))
        return QStringLiteral("shelfPage");
    return m_section == QLatin1String("store") ? QStringLiteral("store") : QStringLiteral("library");
}

QVariantMap QivletPluginMarketPaneModel::shownInstalled() const
{
    const InstalledPlugin* plugin = findInstalled(m_selectedInstalledId);
    return plugin ? plugin->toVariant() : QVariantMap();
}

QVariantMap QivletPluginMarketPaneModel::shownShelfItem() const
{
    // Follows the precedence of content(): while an installed plug-in's page is shown, the shelf
    // item is reported as absent even if its id is still set.
    if (findInstalled(m_selectedInstalledId))
        return {};
    const QivletPluginMarketItem* item = findShelfItem(m_selectedShelfId);
    return item ? item->toVariant() : QVariantMap();
}

QString QivletPluginMarketPaneModel::topBackTitle() const
{
    // Tests the ids themselves, not whether they name something, exactly as handleTopBack() does.
    // The two conditions must stay alike, or the button would announce a different step from the
    // one it takes.
    if (!m_selectedInstalledId.isEmpty() || !m_selectedShelfId.isEmpty())
        return QStringLiteral("返回列表");
    return m_section == QLatin1String("store") ? QStringLiteral("返回我的插件") : QStringLiteral("返回");
}

QString QivletPluginMarketPaneModel::headerTitle() const
{
    return m_section == QLatin1String("store") ? QStringLiteral("开源市场") : QStringLiteral("插件市场");
}

QString QivletPluginMarketPaneModel::headerSubtitle() const
{
    return m_section == QLatin1String("store") ? QStringLiteral("发现开发中与示例插件") : QStringLiteral("管理本机已装扩展");
}

QString QivletPluginMarketPaneModel::installedPageError() const
{
    const InstalledPlugin* plugin = findInstalled(m_selectedInstalledId);
    if (!plugin)
        return {};
    // The plug-in's own failure comes first. Otherwise the text that finish() stored for the last
    // operation shows, until the next begin() clears it.
    return plugin->pageError.value_or(m_operationPageError);
}

bool QivletPluginMarketPaneModel::installedPageBusy() const
{
    const InstalledPlugin* plugin = findInstalled(m_selectedInstalledId);
    // Only work begun under this plug-in's id counts. An install or a full reload runs under "*"
    // and does not mark the page busy.
    return plugin && plugin->id == m_busyPluginID;
}

QString QivletPluginMarketPaneModel::installedToggleTitle() const
{
    const InstalledPlugin* plugin = findInstalled(m_selectedInstalledId);
    return plugin && !plugin->enabled ? QStringLiteral("启用") : QStringLiteral("停用");
}

QString QivletPluginMarketPaneModel::installedMethodsText() const
{
    const InstalledPlugin* plugin = findInstalled(m_selectedInstalledId);
    return plugin ? plugin->methods.join(u'\n') : QString();
}

QString QivletPluginMarketPaneModel::folderHint() const
{
    return m_folderFollowed ? QString() : QStringLiteral("本机没有监视插件文件夹：放入或移走插件后，请点「刷新」。");
}

QString QivletPluginMarketPaneModel::installedPageHint() const
{
    const InstalledPlugin* plugin = findInstalled(m_selectedInstalledId);
    // The hint is for an enabled plug-in that is simply not started yet on a machine where the
    // folder is not followed. With an error present it stays empty, as the failure text already
    // names what to do.
    if (m_folderFollowed || !plugin || !plugin->enabled || plugin->loaded || plugin->error)
        return {};
    return QStringLiteral("本机没有监视插件文件夹：点「重新加载」启动它。");
}

QVariantList QivletPluginMarketPaneModel::installGuide()
{
    const std::pair<const char*, const char*> steps[] = {
        {"发现开源插件", "从右上角进入「开源市场」挑选已开源的扩展能力。"},
        {"下载并安装到本机", "点击「从文件安装」选择 .zip 或 .qivletplugin；开发时也可直接选择文件夹。"},
        {"确认来源可信", "插件是本机子进程，安装前请审核源码与入口命令。"},
        {"宿主自动扫描加载", "安装包只能包含一个 plugin.json；校验通过后复制、启用并启动。"},
    };
    QVariantList guide;
    int index = 1;
    // The steps are plain narrow literals, so they must be decoded as UTF-8 for the Chinese text
    // to come out right. The numbering shown starts at 1.
    for (const auto& [title, detail] : steps)
        guide << QVariantMap{{QStringLiteral("index"), index++},
                             {QStringLiteral("title"), QString::fromUtf8(title)},
                             {QStringLiteral("detail"), QString::fromUtf8(detail)}};
    return guide;
}

QString QivletPluginMarketPaneModel::storeButtonTitle() { return QStringLiteral("开源市场"); }

QString QivletPluginMarketPaneModel::storeButtonHelp() { return QStringLiteral("浏览并下载开源插件（次级入口）"); }

QString QivletPluginMarketPaneModel::shelfInstallHelp()
{
    return QStringLiteral("即将开放：安装到 ") + Paths::forDisplay(Paths::pluginsRoot()) + QLatin1Char('/');
}

QString QivletPluginMarketPaneModel::filePanelTitle() { return QStringLiteral("选择插件安装包"); }

QStringList QivletPluginMarketPaneModel::archiveNameFilters()
{
    return {QStringLiteral("插件安装包 (*.zip *.qivletplugin)")};
}

QString QivletPluginMarketPaneModel::folderPanelTitle() { return QStringLiteral("选择包含 plugin.json 的插件文件夹"); }

QString QivletPluginMarketPaneModel::installConfirmationMessage(const PluginInstallPreview& preview)
{
    // An update shows both versions: installed 1.0.0 and new 1.1.0 with API 1 give "1.0.0 → 1.1.0
    // · API v1". A first install shows the new one alone.
    const QString version = preview.installedVersion ? *preview.installedVersion + QStringLiteral(" → ") + preview.version
                                                     : preview.version;
    // The digest is cut to its first 16 characters to keep the line short. Without one the line
    // says so and stays in place, so the message has the same five lines for each source.
    const QStringList lines{
        QStringLiteral("ID：") + preview.pluginID,
        QStringLiteral("版本：") + version + QStringLiteral(" · API v") + QString::number(preview.apiVersion),
        QStringLiteral("来源：")
            + (preview.sourceKind == PluginInstallPreview::SourceKind::DevelopmentFolder
                   ? QStringLiteral("开发文件夹（内容未做哈希锁定）")
                   : QStringLiteral("本地安装包")),
        QStringLiteral("权限：")
            + (preview.permissions.isEmpty() ? QStringLiteral("无 Host API 权限") : preview.permissions.join(QStringLiteral("、"))),
        QStringLiteral("SHA-256：")
            + (preview.packageSHA256 ? preview.packageSHA256->left(16) + QStringLiteral("…") : QStringLiteral("无")),
    };
    return lines.join(u'\n') + QStringLiteral("\n\n")
           + QStringLiteral("插件会作为未沙箱化的本机子进程运行，可能访问你的文件、网络及其他系统资源。仅安装你信任的来源。");
}

void QivletPluginMarketPaneModel::appear() { refresh(); }

// Goes back one level per call: from a product page to its list, from the store to "mine", and
// from there out of the pane. With a shelf page open in the store, it takes three calls to close,
// provided the owner answers `sectionSelected` with setSection().
void QivletPluginMarketPaneModel::handleTopBack()
{
    if (!m_selectedInstalledId.isEmpty() || !m_selectedShelfId.isEmpty()) {
        m_selectedInstalledId.clear();
        m_selectedShelfId.clear();
        emit changed();
        return;
    }
    if (m_section == QLatin1String("store")) {
        emit sectionSelected(QStringLiteral("mine"));
        return;
    }
    emit closeRequested();
}

void QivletPluginMarketPaneModel::openStore()
{
    // The page is left here because setSection() ignores the section already shown: asked for from
    // a product page within the store, "store" would otherwise leave that page open.
    if (!m_selectedInstalledId.isEmpty() || !m_selectedShelfId.isEmpty()) {
        m_selectedInstalledId.clear();
        m_selectedShelfId.clear();
        emit changed();
    }
    emit sectionSelected(QStringLiteral("store"));
}

void QivletPluginMarketPaneModel::requestSection(const QString& section)
{
    if (RawValues::parse<QivletPluginMarketSection>(section))
        emit sectionSelected(section);
}

void QivletPluginMarketPaneModel::selectInstalled(const QString& id)
{
    // The other selection is cleared so that a single page is selected, and closing this one leads
    // to the list and not to an older shelf page.
    m_selectedShelfId.clear();
    m_selectedInstalledId = id;
    emit changed();
}

void QivletPluginMarketPaneModel::selectShelfItem(const QString& id)
{
    // Needed for the shelf page to appear at all, since content() prefers an installed plug-in
    // that is still selected.
    m_selectedInstalledId.clear();
    m_selectedShelfId = id;
    emit changed();
}

// `then` runs after the new list has been applied, so it sees the fresh records. An empty `then`
// is allowed.
void QivletPluginMarketPaneModel::refresh(std::function<void()> then)
{
    QivletInstalledPluginsStore::discover(m_runtime, guarded([this, then](const QivletInstalledPluginsStore::Discovery& d) {
        apply(d);
        if (then)
            then();
    }));
}

// Overlapping refreshes each apply their own result: the last to finish wins.
void QivletPluginMarketPaneModel::apply(const QivletInstalledPluginsStore::Discovery& discovery)
{
    // The new list must be in place before the selection is checked, because findInstalled()
    // searches `m_installed`. A plug-in that has gone, for instance because its folder was
    // removed, thereby closes its page and the pane falls back to its list.
    m_installed = discovery.plugins;
    m_discoveryErrors = discovery.errors;
    m_unreadable = discovery.unreadable;
    m_folderFollowed = discovery.folderFollowed;
    if (!m_selectedInstalledId.isEmpty() && !findInstalled(m_selectedInstalledId))
        m_selectedInstalledId.clear();
    emit changed();
}

// Drops the failure of the previous operation, so a text shown afterwards belongs to newer work.
// `name` is kept for wording a failure later, when the plug-in may no longer be in the list.
void QivletPluginMarketPaneModel::begin(const QString& busy, const QString& text, const QString& name)
{
    m_busyPluginID = busy;
    m_busyText = text;
    m_busyName = name;
    m_operationError.clear();
    m_operationPageError.clear();
    emit changed();
}

QString QivletPluginMarketPaneModel::nameOf(const QString& id) const
{
    const InstalledPlugin* plugin = findInstalled(id);
    // A plug-in without a name, or an id not in the list, is called by the id, so the progress
    // text has something to show in either case.
    return plugin && !plugin->name.isEmpty() ? plugin->name : id;
}

// Operations are not serialised: the first to finish clears what the last one set.
void QivletPluginMarketPaneModel::finish(const std::optional<QString>& error, std::optional<PluginFailureText::Install> install)
{
    if (error) {
        using PluginFailureText::Place;
        // Looked up before the refresh below clears the busy id. Under "*" no plug-in is normally
        // found, and the text for an enabled plug-in's page is used.
        const InstalledPlugin* plugin = findInstalled(m_busyPluginID);
        // The same failure is worded twice, as the control for trying again differs by place: the
        // library's text here, the plug-in page's text next. `install` is set only for an approved
        // install or update, whose text then says that it did not take place.
        m_operationError = install ? PluginFailureText::forPackage(m_busyName, *error, *install)
                                   : PluginFailureText::forPlugin(m_busyName, *error);
        m_operationPageError = PluginFailureText::forPlugin(
            m_busyName, *error, plugin && !plugin->enabled ? Place::disabledPluginPage : Place::enabledPluginPage);
        emit changed();
    }
    // The busy mark stays until the list has been re-read, so the controls do not come free while
    // the old state is still shown. A failure is already visible by then.
    refresh([this] {
        m_busyPluginID.clear();
        emit changed();
    });
}

void QivletPluginMarketPaneModel::preparePluginInstallFromUrl(const QUrl& url)
{
    // Anything that is not a local file, such as an https URL, is ignored without a message.
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
        preparePluginInstall(url.toLocalFile());
}

void QivletPluginMarketPaneModel::preparePluginInstall(const QString& path)
{
    const QString shown = QFileInfo(path).fileName();
    begin(kAllPlugins, QStringLiteral("正在读取「") + shown + QStringLiteral("」…"), shown);
    // This only reads the package. A good preview waits in `m_pendingInstall` for approval, and a
    // failure becomes the operation's error.
    m_runtime.previewInstallation(
        path, guarded([this](std::optional<PluginInstallPreview> preview, std::optional<QString> error) {
            if (preview)
                m_pendingInstall = std::move(preview);
            else
                m_operationError = PluginFailureText::forPackage(m_busyName, error.value_or(QString()));
            // Cleared directly and not through finish(), since a preview installs nothing and the
            // list needs no re-reading.
            m_busyPluginID.clear();
            emit changed();
        }));
}

void QivletPluginMarketPaneModel::approvePendingInstall()
{
    if (!m_pendingInstall)
        return;
    // Copied before the reset, which destroys the stored preview; a reference would dangle by the
    // time installPlugin() reads it. Clearing it first also closes the confirmation before the
    // work begins, and a second approval finds nothing to install.
    const PluginInstallPreview preview = *m_pendingInstall;
    m_pendingInstall.reset();
    emit changed();
    installPlugin(preview);
}

void QivletPluginMarketPaneModel::cancelPendingInstall()
{
    if (!m_pendingInstall)
        return;
    m_pendingInstall.reset();
    emit changed();
}

void QivletPluginMarketPaneModel::installPlugin(const PluginInstallPreview& preview)
{
    begin(kAllPlugins, QStringLiteral("正在安装并启动「") + preview.name + QStringLiteral("」…"), preview.name);
    // Settled before the install starts, while the preview still tells whether a plug-in is being
    // replaced, and carried along for the wording of a failure.
    const auto step = preview.isUpdate() ? PluginFailureText::Install::update : PluginFailureText::Install::install;
    m_runtime.install(preview.sourcePath, preview, guarded([this, step](std::optional<QString> error) { finish(error, step); }));
}

void QivletPluginMarketPaneModel::revealPluginFolder(const QString& id)
{
    // Whether the folder still exists is the file manager's to tell.
    if (const InstalledPlugin* plugin = findInstalled(id))
        m_reveal.reveal(plugin->directoryPath);
}

QStringList QivletPluginMarketPaneModel::sdkExamplesCandidates(const QString& currentDirectory, const QString& programFolder)
{
    // Avoids a doubled slash when the folder already ends in one: "/" and "x" give "/x", while
    // "/a" and "x" give "/a/x".
    const auto joined = [](const QString& folder, const QString& relative) {
        return folder.endsWith(u'/') ? folder + relative : folder + u'/' + relative;
    };
    const QString path = QString::fromLatin1(sdkExamplesPath);
    // The order is the order of preference: the current directory, its parent, then the program's
    // folder.
    return {joined(currentDirectory, path), joined(currentDirectory, QStringLiteral("../") + path), joined(programFolder, path)};
}

void QivletPluginMarketPaneModel::revealSDKExamples()
{
    for (const QString& candidate : sdkExamplesCandidates(m_currentDirectory(), m_programFolder())) {
        // The first candidate that exists is shown and ends the search. If none does, the relative
        // path goes to the clipboard instead, replacing what was there.
        if (QFileInfo::exists(candidate)) {
            m_reveal.reveal(candidate);
            return;
        }
    }
    m_clipboard.clearAll();
    m_clipboard.setText(QString::fromLatin1(sdkExamplesPath));
}

void QivletPluginMarketPaneModel::reloadAllPlugins()
{
    begin(kAllPlugins, QStringLiteral("正在重新加载全部插件…"), {});
    // The number handed back is not used. Failures of single plug-ins come with the re-read list,
    // each on its own record.
    m_runtime.reloadAll(guarded([this](int) { finish(std::nullopt); }));
}

void QivletPluginMarketPaneModel::setPluginEnabled(bool enabled, const QString& id)
{
    const QString name = nameOf(id);
    begin(id, (enabled ? QStringLiteral("正在启动「") : QStringLiteral("正在停用「")) + name + QStringLiteral("」…"), name);
    // The callback carries no error, so finish() gets none, and a failed start shows through the
    // plug-in's own record after the refresh.
    m_runtime.setEnabled(enabled, id, guarded([this] { finish(std::nullopt); }));
}

void QivletPluginMarketPaneModel::reloadPlugin(const QString& id)
{
    const QString name = nameOf(id);
    begin(id, QStringLiteral("正在启动「") + name + QStringLiteral("」…"), name);
    // Unlike a change of the switch, a reload reports its error directly, so it is stored as the
    // operation's failure as well.
    m_runtime.reload(id, guarded([this](std::optional<QString> error) { finish(error); }));
}

void QivletPluginMarketPaneModel::trashUnreadableFolder(const QString& directory)
{
    // Such a folder has no id to go by, so it is addressed by its path and named by the last part:
    // "/p/demo" gives "demo".
    const QString name = QFileInfo(directory).fileName();
    begin(kAllPlugins, QStringLiteral("正在把「") + name + QStringLiteral("」移到废纸篓…"), name);
    m_runtime.trashUnreadable(directory, guarded([this](std::optional<QString> error) { finish(error); }));
}

void QivletPluginMarketPaneModel::uninstallPlugin(const QString& id)
{
    // Resolved before the runtime is called, because once the plug-in is gone from the list only
    // its id would be left to show.
    const QString name = nameOf(id);
    begin(id, QStringLiteral("正在把「") + name + QStringLiteral("」移到废纸篓…"), name);
    m_runtime.uninstall(id, guarded([this](std::optional<QString> error) {
        // On success the page is left at once, without waiting for the re-read list. On failure it
        // stays open, so that the text finish() stores can show there.
        if (!error && !m_selectedInstalledId.isEmpty()) {
            m_selectedInstalledId.clear();
            emit changed();
        }
        finish(error);
    }));
}
