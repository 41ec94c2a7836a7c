/*
 * Turns the island state into what the expanded menu shows, and turns a tile's index back into a
 * call on that state. Nothing derived is cached: each getter reads the state when asked, and the
 * state's change signal is passed on so that bindings ask again. The state is held weakly, so each
 * getter that needs it first handles its absence with a neutral value. The tile list and the
 * callback list in openTile must keep the same order.
 */
#include "island/NimboBarExpandedMenuModel.h"

#include "island/NimboBarDesignTokens.h"
#include "ui/QivletSystemColors.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

QColor platformColor(const char* name) { return QivletSystemColors::resolve(QLatin1String(name), QivletColorScheme::Dark); }

// Builds one row for QML, which finds the values by these key strings. Title and callback are read
// as Latin-1, one character per byte, so they have to stay plain ASCII here.
QVariantMap tile(const char* title, const QString& systemName, const QString& badge, const QColor& tint,
                 const char* callback)
{
    return {{QStringLiteral("title"), QLatin1String(title)},
            {QStringLiteral("systemName"), systemName},
            {QStringLiteral("badge"), badge},
            {QStringLiteral("tint"), tint},
            {QStringLiteral("callback"), QLatin1String(callback)}};
}

}  // namespace

NimboBarExpandedMenuModel::NimboBarExpandedMenuModel(QObject* parent) : QObject(parent) {}

void NimboBarExpandedMenuModel::setState(NimboBarState* state)
{
    if (state == m_state)
        return;
    // The old state's connection goes first; otherwise its later changes would still refresh a
    // menu that no longer shows it. Before the first state the connection is empty and this does
    // nothing.
    disconnect(m_connection);
    m_state = state;
    if (state)
        m_connection = connect(state, &NimboBarState::changed, this, &NimboBarExpandedMenuModel::changed);
    // Both signals are needed: the state property announces itself with the first, and the texts,
    // tints and tiles derived from it with the second.
    emit stateChanged();
    emit changed();
}

QString NimboBarExpandedMenuModel::title() const { return QCoreApplication::translate("NimboBar", "NimboBar"); }

QString NimboBarExpandedMenuModel::footnote() const
{
    return QCoreApplication::translate("NimboBar", "Move cursor away to collapse");
}

QString NimboBarExpandedMenuModel::subtitle() const
{
    // A missing state counts as disconnected. Past this check someone holds the keyboard, so a
    // device name is shown whoever that is, and the link text stands in when no name is known.
    if (!m_state || !NimboBarOtherHolders::linked(m_state->keyboardConnected(), m_state->keyboardOtherHolder()))
        return QStringLiteral("Disconnected");
    if (m_state->deviceName())
        return *m_state->deviceName();
    return NimboBarOtherHolders::linkText(m_state->keyboardConnected(), m_state->keyboardOtherHolder());
}

QString NimboBarExpandedMenuModel::deviceBadge() const
{
    // The application's own link wins over another holder: with a level of 80 it gives "80%".
    // Without it the holder decides, and a missing state is treated as no holder, which leaves the
    // switch for "Off".
    if (!m_state || !m_state->keyboardConnected()) {
        // Only the application's own link hears the battery.
        switch (m_state ? m_state->keyboardOtherHolder() : NimboBarOtherHolder::none) {
        case NimboBarOtherHolder::agent: return QStringLiteral("Agent");
        case NimboBarOtherHolder::otherWindow: return QStringLiteral("Other");
        case NimboBarOtherHolder::none: break;
        }
        return QStringLiteral("Off");
    }
    return QString::number(m_state->batteryLevel()) + QLatin1Char('%');
}

QString NimboBarExpandedMenuModel::approveIcon() const
{
    // The unknown case is tested first, because leverIsAuto() is meaningful only once the lever is
    // known. The badge and the tint branch the same way, so the three stay in agreement.
    if (!m_state || !m_state->leverKnown())
        return QStringLiteral("questionmark.circle");
    return m_state->leverIsAuto() ? QStringLiteral("checkmark.circle") : QStringLiteral("hand.raised");
}

QString NimboBarExpandedMenuModel::approveBadge() const
{
    if (!m_state || !m_state->leverKnown())
        return QStringLiteral("Unknown");
    return m_state->leverIsAuto() ? QStringLiteral("Auto") : QStringLiteral("Ask");
}

QColor NimboBarExpandedMenuModel::approveTint() const
{
    if (!m_state || !m_state->leverKnown())
        return platformColor("secondary");
    return m_state->leverIsAuto() ? NimboBarDesignTokens::Color::accentSuccess()
                                  : NimboBarDesignTokens::Color::accentWarning();
}

double NimboBarExpandedMenuModel::panelWidth() const { return m_state ? m_state->islandWidth() : 0; }

QVariantList NimboBarExpandedMenuModel::tiles() const
{
    using Tokens = NimboBarDesignTokens::Color;
    // Means the application's own link only. A keyboard held by the agent therefore gets the
    // keyboard symbol and the secondary tint, with "Agent" as its badge.
    const bool connected = m_state && m_state->keyboardConnected();
    const QString ready = QStringLiteral("Ready");
    return {
        tile("VoiceAgent", QStringLiteral("waveform"), ready, Tokens::accentVoice(), "onOpenVoiceAgent"),
        tile("Device", connected ? QStringLiteral("battery.75percent") : QStringLiteral("keyboard"), deviceBadge(),
             connected ? Tokens::accentCyan(QivletColorScheme::Dark) : platformColor("secondary"), "onOpenDevice"),
        tile("Approve", approveIcon(), approveBadge(), approveTint(), "onOpenApprove"),
        tile("OLED", QStringLiteral("rectangle.inset.filled"), ready, platformColor("indigo"), "onOpenOLED"),
    };
}

bool NimboBarExpandedMenuModel::openTile(int index)
{
    // Indexed by tile position, so index 2 runs onOpenApprove. Adding or moving a tile means
    // changing this list and the one in tiles() together.
    static const char* const callbacks[] = {"onOpenVoiceAgent", "onOpenDevice", "onOpenApprove", "onOpenOLED"};
    // The size is cast to int so that both bounds compare as signed numbers. An index outside 0 to
    // 3, or a missing state, runs nothing and returns false.
    if (!m_state || index < 0 || index >= int(std::size(callbacks)))
        return false;
    return m_state->call(QLatin1String(callbacks[index]));
}
