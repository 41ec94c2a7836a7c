/*
 * Answers its getters from m_appearance, a copy of the stored pet appearance. Toggles, pickers and
 * reset describe their edit as a small function and pass it to change(), which has
 * QivletPetAppearanceEdits apply it and keeps the result as the new copy. Pickers work with raw
 * value text and parse it first, so unknown text stops before any write. The signal changed()
 * covers the copy, the confirmation message and the asset line alike; only the expanded state of
 * the status table has its own.
 */
#include "app/island/QivletOledPetIslandSettingsEditorModel.h"

#include "app/island/QivletPetAppearanceEdits.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarPetAppearanceSettings.h"
#include "navigation/StudioNavigationRouter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

using Status = NimboBarAgentStatus;

QVariantMap choice(const QString& value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// E appears in no parameter, so callers must name the enum; the title function's type is deduced.
// The order is that of allCases.
template <typename E, typename Title>
QVariantList choicesOf(Title title)
{
    QVariantList choices;
    for (const E e : RawValues::allCases<E>())
        choices << choice(RawValues::rawValue(e), title(e));
    return choices;
}

}  // namespace

QivletOledPetIslandSettingsEditorModel::QivletOledPetIslandSettingsEditorModel(QObject* parent)
    : QivletOledPetIslandSettingsEditorModel(Scheduler::standard(), parent)
{
}

// The callback given to m_message emits changed(), the signal that hasStatusMessage and
// statusMessage are bound to.
QivletOledPetIslandSettingsEditorModel::QivletOledPetIslandSettingsEditorModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_appearance(NimboBarPetAppearanceSettings::appearance()), m_message(scheduler, [this] { emit changed(); })
{
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(NimboBarPetAppearanceSettings::didChangeNotification), this,
                                                [this](const QVariantMap&) { reload(); });
    // Back at the front: the asset line may name a file deleted meanwhile.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // No reload is needed: the signal alone makes bindings read assetStatusText() again,
            // and that resolves the path on each read.
            if (state == Qt::ApplicationActive)
                emit changed();
        });
}

// The edit receives the appearance that apply() supplies, not m_appearance, so edits must read
// what they depend on from their argument. The signal follows even when the value was already set.
void QivletOledPetIslandSettingsEditorModel::change(const std::function<void(NimboBarPetAppearance&)>& edit)
{
    m_appearance = QivletPetAppearanceEdits::apply(edit);
    emit changed();
}

void QivletOledPetIslandSettingsEditorModel::setShowsStatusLabel(bool shown)
{
    change([=](NimboBarPetAppearance& a) { a.showsStatusLabel = shown; });
}

void QivletOledPetIslandSettingsEditorModel::setShowsTaskTitle(bool shown)
{
    change([=](NimboBarPetAppearance& a) { a.showsTaskTitle = shown; });
}

void QivletOledPetIslandSettingsEditorModel::setShowsProgress(bool shown)
{
    change([=](NimboBarPetAppearance& a) { a.showsProgress = shown; });
}

QString QivletOledPetIslandSettingsEditorModel::petSize() const { return RawValues::rawValue(m_appearance.petSize); }

QVariantList QivletOledPetIslandSettingsEditorModel::sizeChoices()
{
    return choicesOf<NimboBarPetSize>(&NimboBarPetSizes::title);
}

QString QivletOledPetIslandSettingsEditorModel::animationStyle() const
{
    return RawValues::rawValue(m_appearance.animationStyle);
}

QVariantList QivletOledPetIslandSettingsEditorModel::styleChoices()
{
    return choicesOf<NimboBarPetAnimationStyle>(&NimboBarPetAnimationStyles::title);
}

QString QivletOledPetIslandSettingsEditorModel::animationSpeed() const
{
    return RawValues::rawValue(m_appearance.animationSpeed);
}

QVariantList QivletOledPetIslandSettingsEditorModel::speedChoices()
{
    return choicesOf<NimboBarPetAnimationSpeed>(&NimboBarPetAnimationSpeeds::title);
}

// View state only: it is not part of the appearance, so neither reload() nor reset() touches it.
void QivletOledPetIslandSettingsEditorModel::setShowAdvanced(bool shown)
{
    if (shown == m_showAdvanced)
        return;
    m_showAdvanced = shown;
    emit showAdvancedChanged();
}

QString QivletOledPetIslandSettingsEditorModel::advancedLabel() const
{
    return m_showAdvanced ? QStringLiteral("收起状态动画表") : QStringLiteral("展开状态动画表");
}

QStringList QivletOledPetIslandSettingsEditorModel::statuses() { return QivletPetAppearanceEdits::statusIds(); }

QString QivletOledPetIslandSettingsEditorModel::statusStyle(const QString& status) const
{
    const auto entry = m_appearance.statusOverrides.constFind(status);
    // An entry may exist for its glyph alone, so finding one is not enough; without a style of its
    // own the status still reads as inheriting.
    if (entry == m_appearance.statusOverrides.cend() || !entry->animationStyle)
        return QString::fromLatin1(inheritValue);
    return RawValues::rawValue(*entry->animationStyle);
}

// Gives a row for each status, overridden or not. The raw value serves as row id and as key into
// statusOverrides, so chooseStatusStyle() can take it back unchanged.
QVariantList QivletOledPetIslandSettingsEditorModel::statusRows() const
{
    QVariantList rows;
    for (const Status status : RawValues::allCases<Status>()) {
        const QString id = RawValues::rawValue(status);
        rows << QVariantMap{{QStringLiteral("status"), id},
                            {QStringLiteral("title"), NimboBarAgentStatuses::title(status)},
                            {QStringLiteral("style"), statusStyle(id)}};
    }
    return rows;
}

QVariantList QivletOledPetIslandSettingsEditorModel::statusStyleChoices()
{
    QVariantList choices{choice(QString::fromLatin1(inheritValue), QStringLiteral("跟随全局"))};
    // Streaming a list into a list appends its elements, so the result stays flat and style i of
    // styleChoices() sits at i + 1.
    choices << styleChoices();
    return choices;
}

// An unset path and an empty one read as nothing chosen; a path that does not resolve gets the
// fallback notice. Otherwise only the last part shows: "/tmp/cat.gif" reads "cat.gif".
QString QivletOledPetIslandSettingsEditorModel::assetStatusText() const
{
    if (!m_appearance.customAssetPath || m_appearance.customAssetPath->isEmpty())
        return QStringLiteral("未选择自定义 GIF");
    const std::optional<QUrl> file = m_appearance.resolvedCustomAssetURL();
    if (!file)
        return QStringLiteral("路径无效，将回退皮肤");
    return file->fileName();
}

QStringList QivletOledPetIslandSettingsEditorModel::gifNameFilters() { return {QStringLiteral("GIF (*.gif)")}; }

void QivletOledPetIslandSettingsEditorModel::choosePetSize(const QString& size)
{
    // The edit borrows the parsed value by reference, so it has to run before change() returns.
    if (const auto chosen = RawValues::parse<NimboBarPetSize>(size))
        change([&](NimboBarPetAppearance& a) { a.petSize = *chosen; });
}

void QivletOledPetIslandSettingsEditorModel::chooseAnimationStyle(const QString& style)
{
    if (const auto chosen = RawValues::parse<NimboBarPetAnimationStyle>(style))
        change([&](NimboBarPetAppearance& a) { a.animationStyle = *chosen; });
}

void QivletOledPetIslandSettingsEditorModel::chooseAnimationSpeed(const QString& speed)
{
    if (const auto chosen = RawValues::parse<NimboBarPetAnimationSpeed>(speed))
        change([&](NimboBarPetAppearance& a) { a.animationSpeed = *chosen; });
}

void QivletOledPetIslandSettingsEditorModel::chooseStatusStyle(const QString& status, const QString& value)
{
    if (!RawValues::parse<Status>(status))
        return;
    // Left empty it stands for "inherit". Text that is neither that nor a known style returns
    // below, so a bad value is not mistaken for a request to clear the style.
    std::optional<NimboBarPetAnimationStyle> style;
    if (value != QLatin1String(inheritValue)) {
        style = RawValues::parse<NimboBarPetAnimationStyle>(value);
        if (!style)
            return;
    }
    change([&](NimboBarPetAppearance& a) {
        const auto entry = a.statusOverrides.constFind(status);
        // insert() replaces the whole entry, so the glyph has to be carried over or choosing a
        // style would drop it.
        const std::optional<QString> glyph = entry != a.statusOverrides.cend() ? entry->glyph : std::nullopt;
        // Choosing "inherit" for a status with a glyph keeps the entry with the glyph alone;
        // without a glyph the entry goes, so no empty entries are left in the map.
        if (!glyph && !style)
            a.statusOverrides.remove(status);
        else
            a.statusOverrides.insert(status, {glyph, style});
    });
}

void QivletOledPetIslandSettingsEditorModel::pickCustomGIF(const QUrl& file)
{
    if (!file.isLocalFile())
        return;
    // One file, never a folder (the dialog's own rules, kept here too).
    const QString path = file.toLocalFile();
    // isDir() is also false for a path that does not exist, so this test rules out folders but
    // does not require the file to be there.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    change([&](NimboBarPetAppearance& a) { a.customAssetPath = path; });
    m_message.show(QStringLiteral("已设置自定义 GIF（仅软件岛）"));
}

// Resets the optional instead of storing an empty string, because canClearAsset() tests only
// whether a value is present.
void QivletOledPetIslandSettingsEditorModel::clearCustomGIF()
{
    change([](NimboBarPetAppearance& a) { a.customAssetPath.reset(); });
}

// Copies field by field instead of assigning the defaults whole, which would also overwrite the
// skin and glyphs. A new island-side field needs its own line here to be reset.
void QivletOledPetIslandSettingsEditorModel::reset()
{
    change([](NimboBarPetAppearance& a) {
        const NimboBarPetAppearance defaults = NimboBarPetAppearance::defaultAppearance();
        a.showsTaskTitle = defaults.showsTaskTitle;
        a.showsProgress = defaults.showsProgress;
        a.showsStatusLabel = defaults.showsStatusLabel;
        a.petSize = defaults.petSize;
        a.animationStyle = defaults.animationStyle;
        a.animationSpeed = defaults.animationSpeed;
        a.customAssetPath.reset();
        // The loop advances in its body because erase() already returns the next entry. Given one
        // override with glyph and style and another with a style only, the first keeps its glyph
        // and the second is removed.
        for (auto it = a.statusOverrides.begin(); it != a.statusOverrides.end();) {
            if (it->glyph) {
                it->animationStyle.reset();
                ++it;
            } else {
                it = a.statusOverrides.erase(it);
            }
        }
    });
    m_message.show(QStringLiteral("已恢复默认岛侧设置"));
}

void QivletOledPetIslandSettingsEditorModel::openAgentSettings()
{
    StudioNavigationRouter::selectAgentSection(QivletAgentConfigSection::general);
}

void QivletOledPetIslandSettingsEditorModel::appeared() { reload(); }

// Only reads, which lets it answer the settings' change notification without causing another one.
void QivletOledPetIslandSettingsEditorModel::reload()
{
    m_appearance = NimboBarPetAppearanceSettings::appearance();
    emit changed();
}
