/*
 * Supplies the questions and answers of the help centre's troubleshooting page in the wording for
 * one keyboard generation. A static function assembles the complete list from the flag, and the
 * property getter converts it into maps for QML. The flag is the only state, and its change signal
 * is what makes the page fetch the list again.
 */
#include "app/help/FAQTopicViewModel.h"

#include <QVariantMap>

void FAQTopicViewModel::setFirstGeneration(bool first)
{
    if (first == m_firstGeneration)
        return;
    m_firstGeneration = first;
    emit generationChanged();
}

QList<FAQTopicViewModel::Question> FAQTopicViewModel::questions(bool firstGeneration)
{
    // This fragment completes step 3 of the first answer, right after its “；”, so it has to read
    // on from there and needs no number or line break of its own.
    const QString lever = firstGeneration ? QStringLiteral("不是的话，点画布上的拨杆切到 auto。")
                                          : QStringLiteral("不是的话，把键盘上的拨杆模块拨到自动档，或在「磁吸 → 拨杆 → 同步虚拟拨杆（0x91 占位）」切换。");
    const QString lightBar =
        firstGeneration ? QStringLiteral("• 确认顶栏显示“已连接”。\n"
                                         "• 切到你正在用的 Mode。\n"
                                         "• 触发一次工具调用，让 Hook 真的把 0x90 发给键盘。\n"
                                         "• 手动批准档 + Mode 1 时，preToolUse 是蓝色，其余状态都是红色。")
                        : QStringLiteral("• 这一代键盘的画布灯条预览的是「灯条」里选的灯效预设，不随 AI 状态变色。\n"
                                         "• 键盘上的灯效改了要写入：改完点「写入键盘」，或先点「灯条 → 预览到键盘」看一眼。\n"
                                         "• 确认顶栏显示“已连接”，再触发一次工具调用，让 Hook 把 0x90 发给键盘。");
    // Number and order of the questions are the same for both generations; what varies is the
    // lever fragment, the whole light-bar answer and the wording of the fourth question. The
    // answers carry their own line breaks and step numbers, so a step added in the middle means
    // renumbering the later ones by hand.
    return {
        {QStringLiteral("Hook 拦不住，AI 还是会停下来问我"),
         QStringLiteral("按这个顺序排查：\n"
                        "1. Agent 在跑吗？看右上角 ⋯ 菜单里的「设备信息 · Agent」，蓝牙连接一栏写着 Agent 的状态。\n"
                        "2. Agent 持有蓝牙吗？Studio 打开时会接管键盘（顶栏显示“编辑配置中”）；写入后在写入结果里点「完成编辑」交还，"
                        "顶栏回到“键盘控制中”。\n"
                        "3. 拨杆在 auto 档吗？看顶栏的「拨杆」；")
             + lever
             + QStringLiteral("\n4. IDE 的 Hook 配好了吗？「设备信息 · Agent」的 LED 状态同步 · Hook 联动一栏列出了 Claude、Cursor、Codex、Kimi 的 Hook 状态。\n"
                              "5. 安装后重启 IDE 了吗？尤其是 Kimi，安装或升级后要完全退出再重新打开。")},
        {QStringLiteral("画布上灯条不变色"), lightBar},
        {QStringLiteral("LCD 自动同步没触发"),
         QStringLiteral("自动同步只在主 App 自己持有 BLE 时读取图片元数据。按步骤：\n"
                        "1. 打开一次 Studio，让主 App 接管 BLE（状态栏显示“已进入编辑配置”）。\n"
                        "2. 四个 Mode 的 0x83 查询全部完成后，同步才开始。\n"
                        "3. 只处理 flash 为空（picLength=0）的 Mode。\n"
                        "4. 在 LCD Inspector 里选过自己动图的 Mode 会被跳过，不会覆盖你的选择。")},
        {firstGeneration ? QStringLiteral("拨杆我点了，但键盘灯效没切") : QStringLiteral("虚拟拨杆我切了，但键盘灯效没切"),
         QStringLiteral("最新固件里 0x91 用于灯效预览。虚拟拨杆只是给 Hook 用的软件覆盖，不再写键盘的 sw_state。")},
        {QStringLiteral("OTA 升级有吗？"),
         QStringLiteral("计划在下个版本提供。目前每次固件升级都要走 USB-ISP：拆开外壳、短接 BOOT，再用 wchisp 烧录。详细步骤见仓库的 docs。")},
    };
}

QVariantList FAQTopicViewModel::questionsValue() const
{
    QVariantList list;
    // The list is built anew on each read, so it matches the flag at that time.
    for (const Question& question : questions(m_firstGeneration))
        list.append(QVariantMap{{QStringLiteral("question"), question.question}, {QStringLiteral("answer"), question.answer}});
    return list;
}
