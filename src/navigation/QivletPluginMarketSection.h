/*
 * Defines the market's two pages with their texts, so that RawValues can carry a page as "mine" or
 * "store".
 */
#pragma once

#include "navigation/RawValues.h"

// The two pages of the plug-in market.
enum class QivletPluginMarketSection { mine, store };

template <>
struct RawValueTable<QivletPluginMarketSection> {
    static constexpr std::array<std::pair<QivletPluginMarketSection, const char*>, 2> entries{{
        {QivletPluginMarketSection::mine, "mine"},
        {QivletPluginMarketSection::store, "store"},
    }};
};
