target_link_libraries(daemon_socket PRIVATE qivlet_foundation)
add_dependencies(daemon_socket qivletconfig-agent)
target_compile_definitions(daemon_socket PRIVATE QIVLET_BENCH_AGENT="$<TARGET_FILE:qivletconfig-agent>")
