target_link_libraries(island_live_state PRIVATE qivlet_app qivlet_agentmanager qivlet_keyboard qivlet_platform
                      qivlet_foundation Qt6::Gui)
add_dependencies(island_live_state qivletconfig-agent)
target_compile_definitions(island_live_state PRIVATE QIVLET_BENCH_AGENT="$<TARGET_FILE:qivletconfig-agent>")
# The voice services that never listen or record are the tests' stand-ins.
target_include_directories(island_live_state PRIVATE ${PROJECT_SOURCE_DIR}/tests)
