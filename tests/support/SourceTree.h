#pragma once

#include <QString>

// Files of this source tree that tests read (fixtures, galleries, certificates).
namespace SourceTree {

// The path of `relative` (for example "tests/ui/fixtures") in the source tree.
QString path(const QString& relative);

}  // namespace SourceTree
