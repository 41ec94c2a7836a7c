target_link_libraries(ble_log_model PRIVATE qivlet_app Qt6::Quick)
