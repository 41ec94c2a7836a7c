import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The help centre's canvas page: the keyboard picture mirrors the keyboard, its
// seven clickable parts (the keys with their defaults), and how editing starts and ends.
ColumnLayout {
    spacing: 8

    CanvasTopicViewModel {
        id: keys
    }

    HelpTitle {
        icon: "keyboard"
        title: "画布与按键"
        subtitle: "中间那个像键盘的图就是你的小键盘 1:1 镜像，所有元件可点"
    }
    HelpSection {
        title: "六大热区"
        text: "灯条、LCD 屏幕、Key1（语音）、Key2、Key3、Key4、拨杆。点哪个就在右侧 Inspector 看到那个元件的配置。"
    }
    ColumnLayout {
        objectName: "helpHotspots"
        Layout.fillWidth: true
        spacing: 10
        HelpHotspotRow {
            symbol: "rainbow"
            title: "灯条"
            text: "点亮键盘顶端 8 颗 WS2812 LED；颜色和效果跟随 IDE Hook 状态。"
        }
        HelpHotspotRow {
            symbol: "play.tv"
            title: "LCD 屏幕"
            text: "0.96\" IPS 显示；可上传 GIF 动图（160×80, RGB565）。"
        }
        HelpHotspotRow {
            symbol: "mic"
            title: "Key 1 / 语音键"
            text: QivletWording.text("helpCanvasVoiceKey")
        }
        HelpHotspotRow {
            symbol: "checkmark.circle"
            title: "Key 2 / 通过键"
            text: keys.approveKeyLine
        }
        HelpHotspotRow {
            symbol: "xmark.circle"
            title: "Key 3 / 拒绝键"
            text: keys.rejectKeyLine
        }
        HelpHotspotRow {
            symbol: "delete.left"
            title: "Key 4 / 删除键"
            text: keys.submitKeyLine
        }
        HelpHotspotRow {
            symbol: "switch.2"
            title: "拨杆"
            text: "auto 批准 vs manual 批准；详见「虚拟拨杆」章节。"
        }
    }
    HelpNote {
        icon: "hand.point.up.left"
        tint: QivletSystemColors.accent
        // Studio takes the keyboard as it opens; the write's result hands it back.
        text: "点完元件 → 右侧 Inspector 显示它的配置。Studio 打开时就已接管 BLE、进入编辑态；改完点「写入键盘」写入配置，在写入结果里点「完成编辑」退出编辑，键盘交还 Agent。"
    }
}
