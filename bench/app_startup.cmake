add_dependencies(app_startup QivletConfig)
target_compile_definitions(app_startup PRIVATE QIVLET_BENCH_APP="$<TARGET_FILE:QivletConfig>")
