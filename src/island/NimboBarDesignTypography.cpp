#include "island/NimboBarDesignTypography.h"

#include "island/NimboBarDesignTokens.h"

using Tokens = NimboBarDesignTokens::Typography;

QFont NimboBarDesignTypography::compact() const { return Tokens::compact(); }
QFont NimboBarDesignTypography::compactMic() const { return Tokens::compactMic(); }
QFont NimboBarDesignTypography::title() const { return Tokens::title(); }
QFont NimboBarDesignTypography::subtitle() const { return Tokens::subtitle(); }
QFont NimboBarDesignTypography::tileTitle() const { return Tokens::tileTitle(); }
QFont NimboBarDesignTypography::tileBadge() const { return Tokens::tileBadge(); }
QFont NimboBarDesignTypography::footnote() const { return Tokens::footnote(); }
