/*
 * Turns folder paths given as macros into character arrays.
 */
#include "support/TreeFolders.h"

namespace TreeFolders {

const char source[] = QIVLET_TEST_SOURCE_DIR;
const char programs[] = QIVLET_TEST_BIN_DIR;
const char share[] = QIVLET_TEST_SHARE_DIR;

}  // namespace TreeFolders
