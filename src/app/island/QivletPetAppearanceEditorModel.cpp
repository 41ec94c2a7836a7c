/*
 * Backs the pet appearance editor: it keeps a copy of the stored appearance, derives the skin
 * list, glyph rows and preview from it, and sends edits to QivletPetAppearanceEdits::apply. An
 * edit never alters the copy in place; apply changes the stored record and returns what was
 * stored, which then replaces the copy. The properties that can change share the single changed()
 * signal, so one edit makes bound views read them all again. The preview status, the task title
 * and the text under edit live only in this object.
 */
#include "app/island/QivletPetAppearanceEditorModel.h"

#include "app/island/QivletPetAppearanceEdits.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarPetAppearanceSettings.h"

namespace {

using Status = NimboBarAgentStatus;

// Empty for a text that is no status id; the callers then leave everything as it is.
std::optional<Status> statusOf(const QString& id) { return RawValues::parse<Status>(id); }

}  // namespace

QivletPetAppearanceEditorModel::QivletPetAppearanceEditorModel(QObject* parent)
    : QivletPetAppearanceEditorModel(Scheduler::standard(), parent)
{
}

QivletPetAppearanceEditorModel::QivletPetAppearanceEditorModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_appearance(NimboBarPetAppearanceSettings::appearance()), m_message(scheduler, [this] { emit changed(); })
{
    // The payload is ignored and the whole record read again, so it does not matter which editor
    // made the change.
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(NimboBarPetAppearanceSettings::didChangeNotification), this,
                                                [this](const QVariantMap&) { reload(); });
}

void QivletPetAppearanceEditorModel::setAgentTaskTitle(const QString& title)
{
    if (title == m_agentTaskTitle)
        return;
    m_agentTaskTitle = title;
    emit changed();
}

QStringList QivletPetAppearanceEditorModel::statuses() { return QivletPetAppearanceEdits::statusIds(); }

QVariantList QivletPetAppearanceEditorModel::previewChoices()
{
    QVariantList choices;
    for (const Status status : RawValues::allCases<Status>())
        choices << QVariantMap{{QStringLiteral("value"), RawValues::rawValue(status)},
                               {QStringLiteral("label"), NimboBarAgentStatuses::title(status)}};
    return choices;
}

void QivletPetAppearanceEditorModel::setPreviewStatus(Status status)
{
    if (status == m_previewStatus)
        return;
    m_previewStatus = status;
    emit changed();
}

// The value is taken as a position in allCases, while the getter gives the enumerator's own
// number; the two agree only while the enumerators count up from 0 in that order. A value of -1 or
// cases.size() is ignored.
void QivletPetAppearanceEditorModel::setPreviewStatusValue(int value)
{
    const auto cases = RawValues::allCases<Status>();
    if (value >= 0 && value < int(cases.size()))
        setPreviewStatus(cases[std::size_t(value)]);
}

QString QivletPetAppearanceEditorModel::previewTaskTitle() const
{
    switch (m_previewStatus) {
    case Status::listening: return QStringLiteral("Voice input active");
    case Status::thinking: return QStringLiteral("Analyzing context");
    case Status::coding: return QStringLiteral("Generating changes");
    case Status::approval: return QStringLiteral("Waiting for your confirm");
    // These statuses have no text of their own and leave the switch for the host's title. They are
    // listed instead of a default, so a compiler that checks switches can point out a status added
    // later.
    case Status::idle:
    case Status::searching:
    case Status::completed:
    case Status::error: break;
    }
    return m_agentTaskTitle.isEmpty() ? QStringLiteral("Ready for next task") : m_agentTaskTitle;
}

double QivletPetAppearanceEditorModel::previewProgress() const
{
    return m_previewStatus == Status::thinking || m_previewStatus == Status::coding ? 0.55 : 0;
}

// The glyphs follow m_previewStatus and the selected flag follows m_appearance, so a preview step
// changes this list as well as a skin choice.
QVariantList QivletPetAppearanceEditorModel::skins() const
{
    QVariantList skins;
    for (const NimboBarPetSkin skin : RawValues::allCases<NimboBarPetSkin>())
        skins << QVariantMap{{QStringLiteral("skin"), RawValues::rawValue(skin)},
                             {QStringLiteral("glyph"), NimboBarPetSkins::glyph(skin, m_previewStatus)},
                             {QStringLiteral("title"), NimboBarPetSkins::title(skin)},
                             {QStringLiteral("caption"), NimboBarPetSkins::detail(skin)},
                             {QStringLiteral("selected"), skin == m_appearance.skinId}};
    return skins;
}

QString QivletPetAppearanceEditorModel::fieldText(Status status) const
{
    // An empty m_editing equals no status, so without an edit each field falls through to the
    // stored glyph.
    if (m_editing == status)
        return m_editingText;
    // An override can exist for its animation style alone; its glyph is then unset and the field
    // is empty, as it is without an entry.
    const auto entry = m_appearance.statusOverrides.constFind(RawValues::rawValue(status));
    return entry != m_appearance.statusOverrides.cend() ? entry->glyph.value_or(QString()) : QString();
}

QVariantList QivletPetAppearanceEditorModel::glyphRows() const
{
    QVariantList rows;
    for (const Status status : RawValues::allCases<Status>())
        rows << QVariantMap{{QStringLiteral("status"), RawValues::rawValue(status)},
                            {QStringLiteral("title"), NimboBarAgentStatuses::title(status)},
                            {QStringLiteral("glyph"), m_appearance.glyphFor(status)},
                            {QStringLiteral("defaultEmoji"), QStringLiteral("默认 ") + NimboBarAgentStatuses::petEmoji(status)},
                            {QStringLiteral("fieldText"), fieldText(status)}};
    return rows;
}

QVariantMap QivletPetAppearanceEditorModel::appearanceValue() const { return m_appearance.toJson().toVariantMap(); }

void QivletPetAppearanceEditorModel::chooseSkin(const QString& skin)
{
    const std::optional<NimboBarPetSkin> chosen = RawValues::parse<NimboBarPetSkin>(skin);
    if (!chosen)
        return;
    m_appearance = QivletPetAppearanceEdits::apply([&](NimboBarPetAppearance& a) { a.skinId = *chosen; });
    emit changed();
}

void QivletPetAppearanceEditorModel::editGlyph(const QString& status, const QString& text)
{
    const std::optional<Status> edited = statusOf(status);
    if (!edited)
        return;
    // Set before apply, because the write posts a notification that can run reload() and emit
    // changed() before apply returns; fieldText must give the typed text by then.
    m_editing = edited;
    m_editingText = text;
    const QString glyph = text.trimmed();
    m_appearance = QivletPetAppearanceEdits::apply([&](NimboBarPetAppearance& a) {
        const auto entry = a.statusOverrides.constFind(status);
        // Kept because insert replaces the whole entry: writing the glyph alone would lose the
        // status's animation style.
        const std::optional<NimboBarPetAnimationStyle> style =
            entry != a.statusOverrides.cend() ? entry->animationStyle : std::nullopt;
        // Typing " ab " stores "ab". A blank text removes the glyph: an entry with a style stays
        // for that style, one without is removed, so no empty override is left behind.
        if (!glyph.isEmpty())
            a.statusOverrides.insert(status, {glyph, style});
        else if (style)
            a.statusOverrides.insert(status, {std::nullopt, style});
        else
            a.statusOverrides.remove(status);
    });
    emit changed();
}

void QivletPetAppearanceEditorModel::endGlyphEdit(const QString& status)
{
    // An end for another field than the one being edited is ignored, so a late end from the old
    // field cannot drop the text of the new one. The first test matters too: an unknown id would
    // otherwise equal an empty m_editing.
    if (!m_editing || statusOf(status) != m_editing)
        return;
    m_editing.reset();
    m_editingText.clear();
    emit changed();
}

void QivletPetAppearanceEditorModel::reset()
{
    // The edit is dropped first, or its field would go on showing the typed text over the cleared
    // override.
    m_editing.reset();
    m_editingText.clear();
    // Clearing the overrides takes their animation styles along with their glyphs.
    m_appearance = QivletPetAppearanceEdits::apply([](NimboBarPetAppearance& a) {
        a.skinId = NimboBarPetSkin::minimalDot;
        a.statusOverrides.clear();
    });
    emit changed();
    m_message.show(QStringLiteral("已恢复默认皮肤与图标"));
}

void QivletPetAppearanceEditorModel::advancePreview()
{
    const auto cases = RawValues::allCases<Status>();
    // The remainder wraps the last position to 0: with n cases, n - 1 gives n % n = 0.
    setPreviewStatus(cases[(std::size_t(m_previewStatus) + 1) % cases.size()]);
}

void QivletPetAppearanceEditorModel::choosePreview(int index) { setPreviewStatusValue(index); }

void QivletPetAppearanceEditorModel::appeared() { reload(); }

// Leaves m_editing and m_editingText alone, so a reload in the middle of typing does not replace
// the user's text.
void QivletPetAppearanceEditorModel::reload()
{
    m_appearance = NimboBarPetAppearanceSettings::appearance();
    emit changed();
}
