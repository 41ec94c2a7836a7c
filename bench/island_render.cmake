target_link_libraries(island_render PRIVATE qivlet_island qivlet_islandplugin qivlet_notchplugin qivlet_uiplugin
                      Qt6::Gui Qt6::Quick)
