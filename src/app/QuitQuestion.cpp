#include "app/QuitQuestion.h"

namespace QuitQuestion {

QString message(const QString& closes, int unwritten)
{
    // The configuration is saved on every change: what was not written stays, marked.
    if (unwritten > 0)
        return closes + QStringLiteral("还有 ") + QString::number(unwritten)
               + QStringLiteral(" 项更改没有写入键盘；它们保留在本机，下次打开「硬件设备」后仍可写入。");
    if (unwritten < 0)
        return closes + QStringLiteral("无法确认键盘上是否已有全部更改；下次打开「硬件设备」后可再写入一次。");
    return closes;
}

}  // namespace QuitQuestion
