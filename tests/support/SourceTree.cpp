#include "support/SourceTree.h"

// The tree's folder reaches only this source, so every other test source is the same in
// every clone and served from the compiler cache to a tree in another folder.
QString SourceTree::path(const QString& relative) { return QStringLiteral(QIVLET_TEST_SOURCE_DIR "/") + relative; }
