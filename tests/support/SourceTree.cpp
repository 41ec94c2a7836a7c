/*
 * Puts TreeFolders::source and a slash before the given path.
 */
#include "support/SourceTree.h"

#include "support/TreeFolders.h"

QString SourceTree::path(const QString& relative) { return QString::fromUtf8(TreeFolders::source) + u'/' + relative; }
