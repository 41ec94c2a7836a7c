/*
 * Shows for each mode whether the keyboard's picture memory has been read and how many frames it
 * holds. The picture states come from the bound studio's keyboard manager and the mode names from
 * the user defaults; a change in either emits rowsChanged(), and the rows are then computed
 * afresh. No rows are cached.
 */
#include "app/help/OLEDTopicViewModel.h"

#include "foundation/UserDefaults.h"
#include "keyboard/QivletBLEManager.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletModeNames.h"

#include <QVariantMap>

namespace {

// These words are what QML receives in place of the enumerator, so they have to match what the
// page compares with.
QString statusName(OLEDTopicViewModel::Status status)
{
    switch (status) {
    case OLEDTopicViewModel::Status::unread:
        return QStringLiteral("unread");
    case OLEDTopicViewModel::Status::empty:
        return QStringLiteral("empty");
    case OLEDTopicViewModel::Status::frames:
        return QStringLiteral("frames");
    }
    return {};
}

}  // namespace

OLEDTopicViewModel::OLEDTopicViewModel(QObject* parent) : OLEDTopicViewModel(UserDefaults::standard(), parent) {}

OLEDTopicViewModel::OLEDTopicViewModel(UserDefaults& defaults, QObject* parent) : StudioBoundModel(parent), m_defaults(defaults)
{
    // Only a change of the stored mode names matters here; the labels are the part of a row that
    // depends on them.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QivletModeNameStore::kKey)
            emit rowsChanged();
    });
}

QList<OLEDTopicViewModel::Row> OLEDTopicViewModel::rows(const QMap<int, KeyboardPictureState>& states,
                                                        const QMap<int, QString>& customNames)
{
    QList<Row> rows;
    for (const QivletModeSlot slot : QivletModeSlots::allCases) {
        const int raw = QivletModeSlots::rawValue(slot);
        // The number is filled in before the name is appended, so a “%1” inside a custom name
        // stays as typed. Each row starts as unread and is replaced only if a state exists.
        Row row{QStringLiteral("Mode %1 · ").arg(raw + 1) + QivletModeNames::displayName(slot, customNames), Status::unread,
                QStringLiteral("尚未查询"), QString()};
        // A mode absent from the map has not been read, which differs from one read with no
        // frames. With states {0: 24 frames, 2: 0 frames}, Mode 1 shows “24 帧”, Mode 3 “空”, and
        // Modes 2 and 4 “尚未查询”.
        if (const auto state = states.constFind(raw); state != states.cend()) {
            if (state->frameCount <= 0)
                row = {row.label, Status::empty, QStringLiteral("空"), QStringLiteral("tray")};
            else
                row = {row.label, Status::frames, QStringLiteral("%1 帧").arg(state->frameCount),
                       QStringLiteral("checkmark.circle.fill")};
        }
        rows.append(row);
    }
    return rows;
}

QList<QMetaObject::Connection> OLEDTopicViewModel::follow(QivletStudioViewModel& studio)
{
    // Connects signal to signal and hands the connection back to the caller, so it can be cut when
    // the studio changes.
    return {connect(&studio.bleManager(), &QivletBLEManager::keyboardPictureStatesChanged, this, &OLEDTopicViewModel::rowsChanged)};
}

QVariantList OLEDTopicViewModel::rowsValue() const
{
    // Without a studio the map is empty, so the page still lists every mode, each as unread.
    const QMap<int, KeyboardPictureState> states = studio() ? studio()->bleManager().keyboardPictureStates()
                                                            : QMap<int, KeyboardPictureState>();
    QVariantList list;
    for (const Row& row : rows(states, QivletModeNameStore(m_defaults).load()))
        list.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("status"), statusName(row.status)},
                                {QStringLiteral("text"), row.text},
                                {QStringLiteral("symbol"), row.symbol}});
    return list;
}
