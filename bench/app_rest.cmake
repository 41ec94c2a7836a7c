add_dependencies(app_rest QivletConfig qivletconfig-agent)
target_link_libraries(app_rest PRIVATE qivlet_foundation qivlet_navigation)
target_compile_definitions(app_rest PRIVATE QIVLET_BENCH_APP="$<TARGET_FILE:QivletConfig>"
                           QIVLET_BENCH_AGENT="$<TARGET_FILE:qivletconfig-agent>")
