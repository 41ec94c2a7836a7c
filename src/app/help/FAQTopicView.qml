import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The help centre's questions page: five troubleshooting questions in their order,
// every answer always open.
ColumnLayout {
    spacing: 8

    HelpTitle {
        icon: "questionmark.bubble"
        title: "常见问题"
        subtitle: "如果下面没你的问题，可以提 issue 到 GitHub 仓库"
    }
    HelpQuestion {
        question: "Hook 拦不住，AI 还是会停下来问我"
        answer: "按这个顺序排查：\n"
                + "1. Agent 在跑吗？打开「权限诊断」看一眼。\n"
                + "2. Agent 持有蓝牙吗？画布顶部要显示键盘已连接，并且工作台不在编辑态。\n"
                + "3. 拨杆在 auto 档吗？看顶部状态栏；不是的话，点画布上的拨杆切到 auto。\n"
                + "4. IDE 的 Hook 文件配好了吗？「权限诊断」里列出了 Claude、Cursor、Codex、Kimi 的 Hook 状态。\n"
                + "5. 安装后重启 IDE 了吗？尤其是 Kimi，安装或升级后要完全退出再重新打开。"
    }
    HelpQuestion {
        question: "画布上灯条不变色"
        answer: "• 确认右上角显示「已连接」。\n"
                + "• 切到你正在用的 Mode。\n"
                + "• 触发一次工具调用，让 Hook 真的把 0x90 发给键盘。\n"
                + "• 手动批准档 + Mode 1 时，preToolUse 是蓝色，其余状态都是红色。"
    }
    HelpQuestion {
        question: "LCD 自动同步没触发"
        answer: "自动同步只在主 App 自己持有 BLE 时读取图片元数据。按步骤：\n"
                + "1. 打开一次 Studio，让主 App 接管 BLE（状态栏显示“已进入编辑配置”）。\n"
                + "2. 四个 Mode 的 0x83 查询全部完成后，同步才开始。\n"
                + "3. 只处理 flash 为空（picLength=0）的 Mode。\n"
                + "4. 在 LCD Inspector 里选过自己动图的 Mode 会被跳过，不会覆盖你的选择。"
    }
    HelpQuestion {
        question: "拨杆我点了，但键盘灯效没切"
        answer: "最新固件里 0x91 用于灯效预览。虚拟拨杆只是给 Hook 用的软件覆盖，不再写键盘的 sw_state。"
    }
    HelpQuestion {
        question: "OTA 升级有吗？"
        answer: "计划在下个版本提供。目前每次固件升级都要走 USB-ISP：拆开外壳、短接 BOOT，再用 wchisp 烧录。详细步骤见仓库的 docs。"
    }
}
