import QtQuick
import QtQuick.Layouts

// The page of a topic whose content is not in the application yet: its heading.
ColumnLayout {
    id: page

    // The topic's title and symbol.
    property string title
    property string symbol
    readonly property var subtitles: ({
        "画布与按键": "中间那个像键盘的图就是你的小键盘 1:1 镜像，所有元件可点",
        "虚拟拨杆": "物理拨杆坏了？或想软件控制？看这里",
        "LCD 屏幕": "0.96\" IPS · 160×80 · RGB565 · 内置 16 Mbit Flash 存帧",
        "灯条颜色": "8 颗 WS2812B，颜色由固件 update_claude_ws2812() 决定，1:1 还原在画布上",
        "语音输入": "macOS 原生语音走 F18；Fn / Globe 触发走 F19",
        "权限诊断": "点底栏的「权限诊断」按钮打开（不是这里的页面）",
        "常见问题": "如果下面没你的问题，可以提 issue 到 GitHub 仓库"
    })

    spacing: 8

    HelpTitle {
        icon: page.symbol
        title: page.title
        subtitle: page.subtitles[page.title] || ""
    }
}
