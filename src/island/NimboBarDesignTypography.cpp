/*
 * Hands the shared token fonts to QML, each getter turning the token's reference into a QFont of
 * its own; sizes and weights are decided in the tokens, so a change there needs none here.
 */
#include "island/NimboBarDesignTypography.h"

#include "island/NimboBarDesignTokens.h"

using TypeTokens = NimboBarDesignTokens::Typography;

QFont NimboBarDesignTypography::compact() const { return TypeTokens::compact(); }
QFont NimboBarDesignTypography::compactMic() const { return TypeTokens::compactMic(); }
QFont NimboBarDesignTypography::title() const { return TypeTokens::title(); }
QFont NimboBarDesignTypography::subtitle() const { return TypeTokens::subtitle(); }
QFont NimboBarDesignTypography::tileTitle() const { return TypeTokens::tileTitle(); }
QFont NimboBarDesignTypography::tileBadge() const { return TypeTokens::tileBadge(); }
QFont NimboBarDesignTypography::footnote() const { return TypeTokens::footnote(); }
