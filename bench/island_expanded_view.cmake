target_link_libraries(island_expanded_view PRIVATE qivlet_app qivlet_appplugin qivlet_ui qivlet_uiplugin qivlet_islandplugin
                      qivlet_notchplugin qivlet_voiceplugin qivlet_agentmanagerplugin Qt6::Gui Qt6::Quick)
