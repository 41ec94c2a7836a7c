/*
 * Turns the model and the outside inputs into what each slot draws. left() and right() pick by the
 * chosen slot and share builders for the battery, agent status, clock and focus timer, so those
 * look alike on both sides. A hidden slot, or a session count that is absent, comes out as a
 * default-built content of kind "hidden". Nothing is kept between calls.
 */
#include "island/NimboBarCompactSlotContent.h"

#include "island/NimboBarCompactNotchModel.h"
#include "island/NimboBarDesignTokens.h"

#include <QCoreApplication>

namespace {

using Content = NimboBarCompactSlotContent;
using Tokens = NimboBarDesignTokens::Color;

// Translations are looked up under this context; a text without one comes back as written.
QString tr(const char* text) { return QCoreApplication::translate("NimboBarCompactNotchContent", text); }

QColor withOpacity(QColor color, double opacity)
{
    // Scales the colour's own alpha and does not replace it: 0.5 at 0.9 becomes 0.45.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

Content textContent(QString value, QColor color, QString font = QStringLiteral("rounded"))
{
    Content c;
    c.kind = QStringLiteral("text");
    c.text = std::move(value);
    c.color = std::move(color);
    c.font = std::move(font);
    return c;
}

Content battery(const NimboBarCompactNotchModel& m)
{
    Content c;
    c.kind = QStringLiteral("battery");
    // The symbol does not follow the level.
    c.symbol = m.keyboardConnected ? QStringLiteral("battery.75percent") : QStringLiteral("battery.0percent");
    // The level is shown as given, so 130 reads "130%"; without a keyboard it is ignored and a
    // dash stands in.
    c.text = m.keyboardConnected ? QString::number(m.batteryLevel) + QLatin1Char('%') : tr("—");
    c.color = withOpacity(Tokens::textPrimary(), 0.9);
    return c;
}

Content agentStatus(const NimboBarCompactNotchModel& m)
{
    return textContent(NimboBarAgentStatuses::compactLabel(m.agentStatus),
                withOpacity(NimboBarAgentStatuses::lightPrimary(m.agentStatus), 0.95));
}

Content clock(const Content::Inputs& in)
{
    return textContent(in.clockText, withOpacity(Tokens::textPrimary(), 0.9), QStringLiteral("digits"));
}

Content focusTimer(const Content::Inputs& in)
{
    return textContent(in.focusTimerText,
                in.focusTimerRunning ? QColor::fromRgbF(1.0f, 0.72f, 0.28f) : withOpacity(Tokens::textPrimary(), 0.9),
                QStringLiteral("digits"));
}

}  // namespace

NimboBarCompactSlotContent NimboBarCompactSlotContent::left(const NimboBarCompactNotchModel& m, const Inputs& in)
{
    // A notice replaces whatever slot is chosen, hidden included; right() does not look at it.
    if (!m.notice.isEmpty()) {
        Content c = textContent(m.notice, Tokens::textPrimary(), QStringLiteral("compact"));
        c.elides = true;
        return c;
    }
    switch (m.leftSlot) {
    case NimboBarLeftSlotDisplay::statusLine: {
        Content c = textContent(m.statusPrimary, Tokens::textPrimary(), QStringLiteral("compact"));
        c.kind = QStringLiteral("statusLine");
        // The separator belongs to the second text, so it takes that text's colour and stays when
        // statusSecondary is empty.
        c.secondaryText = tr(" · ") + m.statusSecondary;
        c.secondaryColor = withOpacity(Tokens::textPrimary(), 0.92);
        c.elides = true;
        return c;
    }
    case NimboBarLeftSlotDisplay::deviceName: {
        // Only an absent name falls back; a name that is present but empty is drawn empty. A
        // keyboard held elsewhere does not count as offline.
        const QString name = m.deviceName                                  ? *m.deviceName
                             : m.keyboardConnected || m.keyboardHeldElsewhere ? QStringLiteral("Qivlet")
                                                                              : QStringLiteral("Offline");
        Content c = textContent(name, Tokens::textPrimary(), QStringLiteral("compact"));
        c.elides = true;
        return c;
    }
    case NimboBarLeftSlotDisplay::battery: return battery(m);
    case NimboBarLeftSlotDisplay::agentStatus: return agentStatus(m);
    case NimboBarLeftSlotDisplay::clock: return clock(in);
    case NimboBarLeftSlotDisplay::focusTimer: return focusTimer(in);
    case NimboBarLeftSlotDisplay::hidden: break;
    }
    return {};
}

NimboBarCompactSlotContent NimboBarCompactSlotContent::right(const NimboBarCompactNotchModel& m, const Inputs& in)
{
    switch (m.rightSlot) {
    case NimboBarRightSlotDisplay::sessionCount:
        // No count leaves the slot hidden, while a count of 0 is drawn as "x0".
        if (!m.sessionCount)
            return {};
        return textContent(QLatin1Char('x') + QString::number(*m.sessionCount), withOpacity(Tokens::textPrimary(), 0.9));
    case NimboBarRightSlotDisplay::agent: {
        Content c;
        c.kind = QStringLiteral("squares");
        c.color = QColor::fromRgbF(1.0f, 0.55f, 0.18f);
        return c;
    }
    case NimboBarRightSlotDisplay::focusTimer: return focusTimer(in);
    case NimboBarRightSlotDisplay::battery: return battery(m);
    case NimboBarRightSlotDisplay::lever:
        // leverIsAuto is read only once the lever is known.
        return textContent(!m.leverKnown ? tr("—") : m.leverIsAuto ? tr("Auto") : tr("Ask"), withOpacity(Tokens::textPrimary(), 0.9));
    case NimboBarRightSlotDisplay::clock: return clock(in);
    case NimboBarRightSlotDisplay::agentStatus: return agentStatus(m);
    case NimboBarRightSlotDisplay::hidden: break;
    }
    return {};
}
