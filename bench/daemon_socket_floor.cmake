# The floor comparison runs the built agent, the simulated keyboard, and the C
# client and bare server of bench/socket_floor.
add_dependencies(daemon_socket_floor qivletconfig-agent qivletconfig-agent-daemon qivlet-keyboard-sim floor_client bare_server)
target_compile_definitions(daemon_socket_floor PRIVATE
  QIVLET_FLOOR_AGENT="$<TARGET_FILE:qivletconfig-agent>"
  QIVLET_FLOOR_KEYBOARD_SIM="$<TARGET_FILE:qivlet-keyboard-sim>"
  QIVLET_FLOOR_CLIENT="$<TARGET_FILE:floor_client>"
  QIVLET_FLOOR_BARE_SERVER="$<TARGET_FILE:bare_server>")
