target_link_libraries(agent_pet_marks PRIVATE qivlet_app qivlet_appplugin qivlet_ui qivlet_uiplugin qivlet_islandplugin
                      qivlet_agentmanagerplugin Qt6::Gui Qt6::Quick)
# The tests' recording agent link stands in for the agent manager.
target_include_directories(agent_pet_marks PRIVATE ${CMAKE_SOURCE_DIR}/tests/app)
