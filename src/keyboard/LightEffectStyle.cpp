/*
 * Keeps each effect's name, title and command byte in one table indexed by the enum value. The way
 * back from a name goes through the same table, so both directions agree.
 */
#include "keyboard/LightEffectStyle.h"

#include "foundation/EnumCases.h"

namespace LightEffectStyles {

namespace {

struct Row {
    const char* name;
    const char* title;  // UTF-8
    quint8 byte;
};

// In declaration order.
constexpr std::array<Row, 17> kRows{{
    {"off", "熄灭", 0x00},
    {"middleLight", "中间停住", 0x06},
    {"singleMove", "来回流水", 0x01},
    {"breathing", "整条呼吸", 0x05},
    {"rainbowMove", "彩虹流水", 0x02},
    {"rainbowWave", "彩虹波浪", 0x03},
    {"rainbowWaveSlow", "彩虹慢波浪", 0x04},
    {"typingRipple", "打字涟漪", 0x07},
    {"comet", "彗星拖尾", 0x08},
    {"scanBar", "扫描条", 0x09},
    {"pulseCenter", "中心脉冲", 0x0A},
    {"warningBlink", "警告闪烁", 0x0B},
    {"successSweep", "成功扫过", 0x0C},
    {"blueThinking", "蓝色思考", 0x0D},
    {"lowBattery", "低电量", 0x0E},
    {"chargingFlow", "充电流动", 0x0F},
    {"approvalWait", "等待审批", 0x10},
}};

// The enum value is the index, so rows must stay in the enum's order: middleLight is 1 and finds
// the second row, with byte 0x06. The index is not checked, so the effect must be one of the
// declared cases.
const Row& row(LightEffectStyle effect)
{
    return kRows[std::size_t(effect)];
}

}  // namespace

QString rawValue(LightEffectStyle effect)
{
    return QString::fromLatin1(row(effect).name);
}

std::optional<LightEffectStyle> fromRawValue(QStringView raw)
{
    return EnumCases::named(allCases, [](LightEffectStyle e) { return row(e).name; }, raw);
}

QString title(LightEffectStyle effect)
{
    return QString::fromUtf8(row(effect).title);
}

quint8 firmwareEffectByte(LightEffectStyle effect)
{
    return row(effect).byte;
}

}  // namespace LightEffectStyles
