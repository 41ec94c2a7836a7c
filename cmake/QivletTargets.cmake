# One library per folder under src/: every .cpp and .h beside this CMakeLists.txt
# (main.cpp excluded) goes into the target qivlet_<name>. Headers are included as
# "<folder>/<Type>.h" from the src/ root.
function(qivlet_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(target qivlet_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    # Generated code (QML type registrations) includes headers by their bare names.
    set(header_dirs)
    foreach(src ${sources})
      if(src MATCHES "\\.h$")
        get_filename_component(dir ${src} DIRECTORY)
        list(APPEND header_dirs ${dir})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES header_dirs)
    target_include_directories(${target} PRIVATE ${header_dirs})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program per folder under tests/: test_<name> from the .cpp files at the
# folder's top (subfolders hold fixtures and helper programs), registered with CTest.
# LIBS are linked; GUI selects the test main that creates a QGuiApplication.
function(qivlet_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "LIBS;LOCKS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources} ${headers})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE qivlet_testmain_gui)
  else()
    target_link_libraries(${target} PRIVATE qivlet_testmain_core)
  endif()
  target_link_libraries(${target} PRIVATE qivlet_testsupport ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# qt_add_qml_module with the views compiled as the build asks (QIVLET_QML_COMPILED_VIEWS).
function(qivlet_add_qml_module target)
  qt_add_qml_module(${target} ${ARGN})
  cmake_parse_arguments(ARG "" "URI" "" ${ARGN})
  string(TOUPPER "${QIVLET_QML_COMPILED_VIEWS}" every)
  if(NOT every MATCHES "^(ON|YES|TRUE|Y|1)$" AND NOT ARG_URI IN_LIST QIVLET_QML_COMPILED_VIEWS)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
endfunction()

# Compile definitions that hold paths of this tree, given only to the sources that read
# them: a definition on a whole target would keep each of its batches from being served
# from the compiler cache to a tree in another folder.
function(qivlet_source_paths)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEFINITIONS" ${ARGN})
  set_property(SOURCE ${ARG_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS ${ARG_DEFINITIONS})
endfunction()

# The soname of the shared library at `path` (as the linker would record it), for a
# library the program opens on its first use instead of linking it.
function(qivlet_soname out path)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${path} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "no soname in ${path}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
