/*
 * Builds the failures of keyboard operations and words them for users. Each factory starts from a
 * kind and fills only the values that kind needs, leaving the others at zero. description() then
 * picks the sentence by kind and puts in those values, with command and status bytes in hex.
 */
#include "keyboard/OLEDUploadError.h"

namespace {

// Two uppercase digits with a leading zero: 10 gives 0A and 129 gives 81. The 0x prefix stays with
// the callers, as toUpper() would change its x.
QString hex2(quint8 value)
{
    return QStringLiteral("%1").arg(uint(value), 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

OLEDUploadError OLEDUploadError::tooManyFrames(int max)
{
    OLEDUploadError e(Kind::tooManyFrames);
    e.m_max = max;
    return e;
}

OLEDUploadError OLEDUploadError::noAvailablePictureSlot(int needed, int max)
{
    OLEDUploadError e(Kind::noAvailablePictureSlot);
    e.m_needed = needed;
    e.m_max = max;
    return e;
}

// The command is the byte whose answer did not come; for picture data that is the status byte of
// the piece, not a command that was sent.
OLEDUploadError OLEDUploadError::timeout(quint8 command)
{
    OLEDUploadError e(Kind::timeout);
    e.m_command = command;
    return e;
}

OLEDUploadError OLEDUploadError::deviceRejected(quint8 command, quint8 status)
{
    OLEDUploadError e(Kind::deviceRejected);
    e.m_command = command;
    e.m_status = status;
    return e;
}

// The reported values are int where the expected ones are bytes, so they can hold numbers outside
// 0-255.
OLEDUploadError OLEDUploadError::oceanLightVerificationFailed(quint8 expectedEffect, int reportedEffect,
                                                              quint8 expectedBrightness, int reportedBrightness)
{
    OLEDUploadError e(Kind::oceanLightVerificationFailed);
    e.m_expectedEffect = expectedEffect;
    e.m_reportedEffect = reportedEffect;
    e.m_expectedBrightness = expectedBrightness;
    e.m_reportedBrightness = reportedBrightness;
    return e;
}

OLEDUploadError OLEDUploadError::channelNotReady() { return OLEDUploadError(Kind::channelNotReady); }
OLEDUploadError OLEDUploadError::noFrames() { return OLEDUploadError(Kind::noFrames); }
OLEDUploadError OLEDUploadError::invalidPictureStatePayload() { return OLEDUploadError(Kind::invalidPictureStatePayload); }
OLEDUploadError OLEDUploadError::invalidDeviceStatusPayload() { return OLEDUploadError(Kind::invalidDeviceStatusPayload); }
OLEDUploadError OLEDUploadError::invalidCommandFrame() { return OLEDUploadError(Kind::invalidCommandFrame); }

QString OLEDUploadError::description() const
{
    switch (m_kind) {
    case Kind::tooManyFrames:
        return QStringLiteral("帧数超过设备上限，最多支持 %1 帧。").arg(m_max);
    case Kind::noAvailablePictureSlot:
        return QStringLiteral("动画需要 %1 帧，但设备当前没有足够连续空间。总容量上限约为 %2 帧。").arg(m_needed).arg(m_max);
    case Kind::timeout:
        return QStringLiteral("等待设备响应超时: 0x") + hex2(m_command);
    case Kind::deviceRejected:
        // Both values go in with one arg() call: command 0x81 with status 3 reads 0x81 and 0x03.
        return QStringLiteral("设备拒绝了命令 0x%1，状态码 0x%2").arg(hex2(m_command), hex2(m_status));
    case Kind::oceanLightVerificationFailed:
        // Each arg() fills the lowest marker left, so the calls have to follow the order %1 to %4.
        // The percent sign after %2 and %4 has no digit behind it and stays in the text.
        return QStringLiteral("键盘未应用灯效：期望效果 #%1 / %2%，回读为 #%3 / %4%。")
            .arg(int(m_expectedEffect))
            .arg(int(m_expectedBrightness))
            .arg(m_reportedEffect)
            .arg(m_reportedBrightness);
    case Kind::channelNotReady:
        return QStringLiteral("BLE 数据通道还没准备好。");
    case Kind::noFrames:
        return QStringLiteral("没有可上传的图片帧。");
    case Kind::invalidPictureStatePayload:
        return QStringLiteral("设备返回的动画槽位信息无法解析。");
    case Kind::invalidDeviceStatusPayload:
        return QStringLiteral("设备返回的状态信息无法解析，未能确认灯效是否写入。");
    case Kind::invalidCommandFrame:
        return QStringLiteral("待发送的灯效命令帧无效。");
    }
    return {};
}
