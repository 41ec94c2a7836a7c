target_link_libraries(island_light_strip PRIVATE qivlet_island Qt6::Gui)
