/*
 * Builds the device status row. The static icons() depends on nothing but its Inputs, and the
 * model merely packs its members into such a value and wraps the result for QML. The order is
 * fixed: keyboard, battery or the wait for a device, voice, then the lever, which makes the row
 * three or four symbols long.
 */
#include "app/island/NimboBarIslandDeviceStatusIconsModel.h"

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

NimboBarDeviceStatusIcon battery(const NimboBarIslandDeviceStatusIconsModel::Inputs& in)
{
    const int level = in.batteryLevel;
    const QString label = QStringLiteral("电量 ") + QString::number(level) + QLatin1Char('%');
    const QColor low = withOpacity(in.orange, 0.92);
    const QColor normal = withOpacity(in.neutral, 0.62);
    // The warning tint ends at 15, inside the 11 to 35 band, so symbol and tint change separately:
    // 12 shows the 25 percent symbol in orange, 20 shows the same symbol in the neutral tint.
    const QColor byLevel = level <= 15 ? low : normal;
    if (level >= 0 && level <= 10)
        return {QStringLiteral("battery.0percent"), low, label};
    if (level >= 11 && level <= 35)
        return {QStringLiteral("battery.25percent"), byLevel, label};
    if (level >= 36 && level <= 65)
        return {QStringLiteral("battery.50percent"), normal, label};
    if (level >= 66 && level <= 90)
        return {QStringLiteral("battery.75percent"), normal, label};
    return {QStringLiteral("battery.100percent"), byLevel, label};
}

}  // namespace

QList<NimboBarDeviceStatusIcon> NimboBarIslandDeviceStatusIconsModel::icons(const Inputs& in)
{
    const QColor quiet = withOpacity(in.neutral, 0.38);
    const QColor green = QColor::fromRgbF(0.26f, 0.91f, 0.42f);
    QList<NimboBarDeviceStatusIcon> row;
    if (in.keyboardConnected)
        row.append({QStringLiteral("keyboard.fill"), in.accentCyan, QStringLiteral("键盘已连接")});
    else
        row.append({QStringLiteral("keyboard"), quiet, QStringLiteral("等待设备")});

    if (in.keyboardConnected)
        row.append(battery(in));
    else
        row.append({QStringLiteral("antenna.radiowaves.left.and.right"), quiet, QStringLiteral("等待设备连接")});

    // Recording is tested first and wins when both voice flags are set.
    if (in.voiceRecording)
        row.append({QStringLiteral("mic.fill"), QColor::fromRgbF(1.0f, 0.35f, 0.35f), QStringLiteral("语音录制中")});
    else if (in.voiceListening)
        row.append({QStringLiteral("mic"), green, QStringLiteral("语音监听中")});
    else
        row.append({QStringLiteral("mic.slash"), quiet, QStringLiteral("语音未激活")});

    // While the lever is unknown its symbol is left out altogether, and leverIsAuto has no effect.
    if (in.leverKnown) {
        if (in.leverIsAuto)
            row.append({QStringLiteral("checkmark.circle.fill"), green, QStringLiteral("自动放行")});
        else
            row.append({QStringLiteral("hand.raised.fill"), withOpacity(in.orange, 0.9), QStringLiteral("手动确认")});
    }
    return row;
}

NimboBarIslandDeviceStatusIconsModel::NimboBarIslandDeviceStatusIconsModel(QObject* parent) : QObject(parent) {}

NimboBarIslandDeviceStatusIconsModel::Inputs NimboBarIslandDeviceStatusIconsModel::inputs() const
{
    // Filled by position, so this order must follow the members of Inputs; two swapped flags would
    // still compile.
    return {m_keyboardConnected, m_batteryLevel, m_voiceRecording, m_voiceListening, m_leverIsAuto, m_leverKnown,
            m_accentCyan, m_orange, m_neutral};
}

QVariantList NimboBarIslandDeviceStatusIconsModel::iconsValue() const
{
    QVariantList list;
    // Computed on each read, so a change of any input needs no cache to be renewed, just the
    // shared changed signal.
    for (const NimboBarDeviceStatusIcon& icon : icons(inputs()))
        list.append(QVariant::fromValue(icon));
    return list;
}
