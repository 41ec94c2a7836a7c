/*
 * Builds the text of the quit question from the stored count of unwritten changes, and decides
 * whether a quit from a menu has to ask it. The count's sign picks the wording: positive names the
 * changes, negative says their state is unknown, and zero leaves only the closing text.
 */
#include "app/QuitQuestion.h"

#include "app/island/NimboBarIslandExpandedViewModel.h"
#include "studio/StudioDraftPart.h"
#include "studio/StudioUnwrittenCount.h"

namespace QuitQuestion {

QString message(const QString& closes, int unwritten, const QStringList& parts)
{
    // The configuration is saved on every change: what was not written stays, marked.
    if (unwritten > 0)
        return closes + QStringLiteral("还有 ") + QString::number(unwritten) + QStringLiteral(" 项更改没有写入键盘")
               + (parts.isEmpty() ? QString() : QStringLiteral("（") + StudioDraftPart::joined(parts) + QStringLiteral("）"))
               + QStringLiteral("；它们保留在本机，下次打开「硬件设备」后仍可写入。");
    if (unwritten < 0)
        return closes + QStringLiteral("无法确认键盘上是否已有全部更改；下次打开「硬件设备」后可再写入一次。");
    return closes;
}

QString storedMessage(const QString& closes, UserDefaults& defaults)
{
    return message(closes, StudioUnwrittenCount::stored(defaults), StudioUnwrittenCount::storedLabels(defaults));
}

void quitAskingIfUnwritten(UserDefaults& defaults, const Presenter& present, const std::function<void()>& terminate)
{
    using Island = NimboBarIslandExpandedViewModel;
    // With a count of 2 or -1 the question is shown; with 0 `present` is not called. Index 0 is
    // the quit button, so both cancel (1) and a closed question (-1) keep the application running.
    if (StudioUnwrittenCount::stored(defaults) != 0
        && present(Island::kQuitTitle, storedMessage(Island::kQuitMessage, defaults), {Island::kQuitButton, Island::kCancelButton})
               != 0)
        return;
    terminate();
}

}  // namespace QuitQuestion
