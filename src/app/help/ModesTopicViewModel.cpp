/*
 * Produces the mode cards of the help page by joining fixed texts from a table with names loaded
 * from the user defaults. Two things make the cards be read again: a change of the stored names
 * and a change of the selected mode. The keyboard generation affects only the note on switching
 * modes and has its own signal.
 */
#include "app/help/ModesTopicViewModel.h"

#include "foundation/UserDefaults.h"
#include "studio/QivletModeNameStore.h"
#include "studio/QivletModeNames.h"

#include <QVariantMap>

namespace {

// Holds pointers to string literals, so the table can be constexpr; the conversion to QString
// happens when cards are read.
struct Card {
    const char* badgeColor;
    const char* line;         // UTF-8
    const char* description;  // UTF-8
};

// What each mode is for, by slot; fixed whatever the keys are bound to.
constexpr std::array<Card, QivletModeSlots::allCases.size()> kCards{{
    {"orange", "Claude Code · 权限 ↵ / Esc",
     "针对 Claude Code 权限对话框：Key2 发送 ↵ 确认当前选项（同意），Key3 发送 Esc 拒绝（新旧对话框都适用）。"},
    {"purple", "Cursor · Composer Accept/Reject", "针对 Cursor Composer / Agent：Key2 发 ↵、Key3 发 ⌫（与裸键一致）。"},
    {"green", "Codex · ↵ / Esc", "针对 Codex 终端审批：Key2 发送 ↵ 确认，Key3 发送 Esc 取消。"},
    {"blue", "custom · 自定义模式", "自定义模式：可自由配置所有按键和灯效。"},
}};

}  // namespace

ModesTopicViewModel::ModesTopicViewModel(QObject* parent) : ModesTopicViewModel(UserDefaults::standard(), parent) {}

ModesTopicViewModel::ModesTopicViewModel(UserDefaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    // The signal reports changes of other settings too, so the key is compared first. The defaults
    // are held by reference and must outlive this model.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QivletModeNameStore::kKey)
            emit cardsChanged();
    });
}

void ModesTopicViewModel::setSelectedMode(int mode)
{
    // Converting first keeps m_selectedMode a valid slot whatever number QML assigns.
    const auto slot = QivletModeSlots::fromRaw(mode);
    if (!slot || *slot == m_selectedMode)
        return;
    m_selectedMode = *slot;
    emit selectedModeChanged();
    // The cards carry `isCurrent`, so a new selection changes them as well: the old card loses the
    // mark and the new one gains it.
    emit cardsChanged();
}

QVariantList ModesTopicViewModel::cards() const
{
    const QMap<int, QString> names = QivletModeNameStore(m_defaults).load();
    QVariantList cards;
    for (const QivletModeSlot slot : QivletModeSlots::allCases) {
        const int raw = QivletModeSlots::rawValue(slot);
        // The raw slot value is the index, so the table's rows must stay in slot order. Slot 0
        // takes the first row and is shown as “Mode 1”, slot 3 takes the fourth and is shown as
        // “Mode 4”.
        const Card& card = kCards[std::size_t(raw)];
        cards.append(QVariantMap{{QStringLiteral("slot"), raw},
                                 {QStringLiteral("number"), QStringLiteral("Mode %1").arg(raw + 1)},
                                 {QStringLiteral("name"), QivletModeNames::displayName(slot, names)},
                                 {QStringLiteral("badgeColor"), QString::fromLatin1(card.badgeColor)},
                                 {QStringLiteral("line"), QString::fromUtf8(card.line)},
                                 {QStringLiteral("description"), QString::fromUtf8(card.description)},
                                 {QStringLiteral("isCurrent"), slot == m_selectedMode}});
    }
    return cards;
}

void ModesTopicViewModel::setFirstGeneration(bool first)
{
    if (first == m_firstGeneration)
        return;
    m_firstGeneration = first;
    emit generationChanged();
}

QString ModesTopicViewModel::switchNote(bool firstGeneration)
{
    // The studio tells the keyboard the mode chosen, and follows the keyboard's, while it holds it.
    return firstGeneration ? QStringLiteral("切换方式：键盘上的 Mode 键，或画布上的 Mode 按钮，或画布下方 Keyboard Mode 的模式标签。"
                                            "Studio 持有键盘时，三处任一改动会同步另外两个。")
                           : QStringLiteral("切换方式：在键盘上切换，或点画布下方 Keyboard Mode 的模式标签。"
                                            "Studio 持有键盘时，两处任一改动会同步另一处。");
}
