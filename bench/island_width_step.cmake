target_link_libraries(island_width_step PRIVATE qivlet_app qivlet_agentmanager qivlet_keyboard qivlet_platform
                      qivlet_foundation Qt6::Gui)
# The voice services that never listen or record are the tests' stand-ins.
target_include_directories(island_width_step PRIVATE ${PROJECT_SOURCE_DIR}/tests)
