/*
 * Words the light-bar help page: the subtitle depends on the keyboard generation and follows
 * generationChanged(), while the note on modes is the same for both and needs no signal.
 */
#include "app/help/LightBarTopicViewModel.h"

void LightBarTopicViewModel::setFirstGeneration(bool first)
{
    // Returning early keeps a repeated assignment from making the subtitle be read again.
    if (first == m_firstGeneration)
        return;
    m_firstGeneration = first;
    emit generationChanged();
}

QString LightBarTopicViewModel::subtitle(bool firstGeneration)
{
    return firstGeneration ? QStringLiteral("8 颗 WS2812B，颜色由固件 update_claude_ws2812() 决定，1:1 还原在画布上")
                           : QStringLiteral("颜色由固件 update_claude_ws2812() 按 IDE state 决定；这一代键盘的画布不随状态变色，"
                                            "预览的是「灯条」里选的灯效预设");
}

// Shown as plain text: no markup. The firmware's state colours follow Mode 1 (slot 0) alone.
QString LightBarTopicViewModel::modesNote()
{
    return QStringLiteral("Mode 2、Mode 3、Mode 4 时，固件的 update_claude_ws2812() 直接 return，灯条不再随 IDE state 变，"
                          "会停在上一次设定的颜色上。这是固件设计，不是 bug。");
}
