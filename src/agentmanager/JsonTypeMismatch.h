#pragma once

#include <QString>

// A value of the user's that an operation would have to extend is of another JSON
// type. The operation then writes nothing, so the value is never dropped, and tells
// the user where the file needs mending.
namespace JsonTypeMismatch {

enum class Expected { Object, Array };

// "<file> 中的「<where>」不是<JSON 对象|JSON 数组>，为免丢失其中的内容，未修改该文件。请修正后再试。"
QString text(const QString& file, const QString& where, Expected expected);

}  // namespace JsonTypeMismatch
