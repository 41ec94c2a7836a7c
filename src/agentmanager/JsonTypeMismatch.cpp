/*
 * Words the message for a JSON value of the wrong type from the file, the place in it and the
 * expected type.
 */
#include "agentmanager/JsonTypeMismatch.h"

namespace JsonTypeMismatch {

QString text(const QString& file, const QString& where, Expected expected)
{
    const QString kind = expected == Expected::Object ? QStringLiteral("JSON 对象") : QStringLiteral("JSON 数组");
    return file + QStringLiteral(" 中的「") + where + QStringLiteral("」不是") + kind
           + QStringLiteral("，为免丢失其中的内容，未修改该文件。请修正后再试。");
}

}  // namespace JsonTypeMismatch
