/*
 * Fixed lookups from a keyboard part to its display texts and, for the four keys, to the role
 * whose configuration they edit. Neither function keeps state, so they can be called in any order.
 */
#include "studio/StudioPartTable.h"

// For key1 this gives "Key 1 · 语音键".
QString StudioPartInfo::tooltip() const { return name + QStringLiteral(" · ") + subtitle; }

namespace StudioPartTable {

StudioPartInfo info(QivletStudioPart part)
{
    using P = QivletStudioPart;
    // Without a default case, compilers can warn when a new part has no entry. Entries are filled
    // by position: name, symbol, subtitle, help width, tab label. Four of these are strings, so a
    // swapped pair would still compile.
    switch (part) {
    case P::lightBar:
        return {QStringLiteral("灯条"), QStringLiteral("lightspectrum.horizontal"), QStringLiteral("AI 状态反馈"), 280,
                QStringLiteral("灯条")};
    case P::oledDisplay:
        return {QStringLiteral("LCD 屏幕"), QStringLiteral("rectangle.inset.filled"), QStringLiteral("动图显示"), 280,
                QStringLiteral("LCD")};
    case P::key1:
        return {QStringLiteral("Key 1"), QStringLiteral("mic"), QStringLiteral("语音键"), 300, QStringLiteral("K1")};
    case P::key2:
        return {QStringLiteral("Key 2"), QStringLiteral("checkmark"), QStringLiteral("确认键"), 300, QStringLiteral("K2")};
    case P::key3:
        return {QStringLiteral("Key 3"), QStringLiteral("xmark"), QStringLiteral("取消键"), 300, QStringLiteral("K3")};
    case P::key4:
        return {QStringLiteral("Key 4"), QStringLiteral("delete.left"), QStringLiteral("删除键"), 300, QStringLiteral("K4")};
    case P::toggleSwitch:
        return {QStringLiteral("拨杆"), QStringLiteral("switch.2"), QStringLiteral("批准方式"), 300, QStringLiteral("拨杆")};
    case P::magneticPort:
        return {QStringLiteral("磁吸底座"), QStringLiteral("plus.rectangle.on.rectangle"), QStringLiteral("磁吸扩展模块"), 280,
                QStringLiteral("磁吸")};
    }
    // Reached only by a value outside the listed parts: empty texts and the default width of 300.
    return {};
}

std::optional<QivletKeyRole> keyRole(QivletStudioPart part)
{
    switch (part) {
    case QivletStudioPart::key1:
        return QivletKeyRole::voice;
    case QivletStudioPart::key2:
        return QivletKeyRole::approve;
    case QivletStudioPart::key3:
        return QivletKeyRole::reject;
    case QivletStudioPart::key4:
        return QivletKeyRole::submit;
    // A new part lands here without a compiler warning, so a new key needs its own case to get a
    // role.
    default:
        return std::nullopt;
    }
}

}  // namespace StudioPartTable
