#include "app/help/LightBarTopicViewModel.h"

void LightBarTopicViewModel::setFirstGeneration(bool first)
{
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
