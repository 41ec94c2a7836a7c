import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The help centre's first page: what the application, the agent daemon and the
// keyboard firmware each do, and that one process at a time holds the keyboard.
ColumnLayout {
    spacing: 8

    HelpTitle {
        icon: "sparkles"
        title: "总览"
        subtitle: QivletWording.text("helpOverviewSubtitle")
    }
    HelpSection {
        title: "三件套是怎么协同的"
        text: "• 主 App（就是你正在用的这个）：展示配置、修改按键映射、上传 LCD 动画、查看诊断。\n"
              + "• Agent 守护进程：在后台运行，监听 Claude、Cursor、Codex、Kimi 的 IDE Hook，把当前 AI 状态通过 BLE 转发给键盘。\n"
              + "• 键盘固件：通过 BLE 收到状态后，驱动灯条颜色、LCD 显示和按键映射。"
    }
    HelpSection {
        title: "BLE 占用是一道单行道"
        text: "同一时间只能有一个进程持有键盘的 BLE 连接。\n"
              + "• 默认由 Agent 持有：Hook 状态实时送达键盘，自动批准链路正常工作。\n"
              + "• 打开 Studio 后（状态栏显示“已进入编辑配置”），主 App 临时接管，可以上传 LCD 动画、修改按键映射、读取图片元数据。\n"
              + "• 写入后在写入结果里点「完成编辑」即释放，Agent 会自动重新接管。"
    }
    HelpNote {
        icon: "info.circle.fill"
        tint: QivletSystemColors.blue
        text: QivletWording.text("helpOverviewNote")
    }
}
