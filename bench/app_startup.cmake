add_dependencies(app_startup QivletConfig bare_quick_window)
target_link_libraries(app_startup PRIVATE qivlet_foundation qivlet_navigation)
target_compile_definitions(app_startup PRIVATE QIVLET_BENCH_APP="$<TARGET_FILE:QivletConfig>"
                           QIVLET_BENCH_BARE_WINDOW="$<TARGET_FILE:bare_quick_window>")
