# What keeps a cold build short on two cores, and a second tree's build of the same
# sources served from the compiler cache.

# Sources compiled in batches, so the headers a target's sources share are parsed once a
# batch (see qivlet_arrange_unity_batches). File-local names must not meet in a batch.
option(QIVLET_UNITY_BUILD "Compile each target's sources in batches" ON)
set(QIVLET_UNITY_BATCH_SIZE 32 CACHE STRING "Sources a batch holds at most")
if(QIVLET_UNITY_BUILD)
  # GCC takes a source included into a batch for a header, where a test fixture in an
  # anonymous namespace would be a fault; in a source it is not.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# The views whose bindings and functions are compiled to C++ ahead of time: ON for every
# QML module, OFF for none, or a list of module URIs (the release build's: those that
# animate while the program runs). The others are compiled to byte code only, still
# parsed when the tree builds.
set(QIVLET_QML_COMPILED_VIEWS OFF CACHE STRING
    "QML modules whose bindings and functions are compiled to C++: ON, OFF or a list of module URIs")

# A faster linker where there is one.
find_program(QIVLET_MOLD mold)
if(QIVLET_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# ccache, when present. Paths under the folder that holds both the sources and the build
# tree are hashed relative to it, and the objects name them so, so that a clone in another
# folder is served from what this one cached.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(ccache_base ${PROJECT_SOURCE_DIR})
  while(NOT ccache_base STREQUAL "/")
    cmake_path(IS_PREFIX ccache_base ${PROJECT_BINARY_DIR} NORMALIZE binary_inside)
    if(binary_inside)
      break()
    endif()
    cmake_path(GET ccache_base PARENT_PATH ccache_base)
  endwhile()
  find_program(ENV_PROGRAM env REQUIRED)
  set(ccache_env CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime)
  # Not the root: system headers would be rewritten too.
  if(NOT ccache_base STREQUAL "/")
    list(APPEND ccache_env CCACHE_BASEDIR=${ccache_base})
    add_compile_options(-ffile-prefix-map=${ccache_base}/=)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ENV_PROGRAM} ${ccache_env} ${CCACHE_PROGRAM})

  # Qt's resource compiler through QivletRcc.in, whose C++ is the same in every folder. Qt's
  # tools are found after this file is read: rcc is replaced once the top folder is read.
  function(qivlet_use_folder_independent_rcc)
    if(NOT TARGET Qt6::rcc)
      return()
    endif()
    get_target_property(rcc Qt6::rcc LOCATION)
    set(wrapper ${CMAKE_BINARY_DIR}/qivlet-rcc)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QivletRcc.in ${wrapper} @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION ${wrapper})
    get_target_property(configs Qt6::rcc IMPORTED_CONFIGURATIONS)
    foreach(config ${configs})
      set_property(TARGET Qt6::rcc PROPERTY IMPORTED_LOCATION_${config} ${wrapper})
    endforeach()
  endfunction()
  cmake_language(DEFER CALL qivlet_use_folder_independent_rcc)
endif()

# Batches that stay put: each source goes to the batch its name hashes to, so a new source
# changes only its own batch, not those after it in the list (CMake's own batches would
# shift). X11's headers define macros (None, KeyPress, Bool …) that break the Qt headers of
# any source after them in a batch: a source that includes them, directly or through one of
# the tests' X11 helpers, is compiled on its own, as is one with definitions or options of
# its own, one that includes its own .moc and one Qt keeps out of batches.
# The batch files are written here, not by CMake, whose 3.25 includes each source by its
# absolute path: a batch that differs from folder to folder is found in the compiler cache
# only after preprocessing it. These include each source by its path from the batch file,
# the same in every clone, and are written only when their text changes, so a new run of
# CMake rebuilds nothing. A batched source stays in its target, not compiled on its own but
# still scanned by AUTOMOC; as its folder's other targets see that mark too, each of them
# batches it as well, in a batch of one if need be. Called once, after every target exists.
function(qivlet_arrange_unity_batches dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(batched)
    foreach(src ${sources})
      if(NOT src MATCHES "\\.cpp$" OR src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${target_dir} OUTPUT_VARIABLE file)
      get_property(marked SOURCE ${file} TARGET_DIRECTORY ${target} PROPERTY QIVLET_BATCHED)
      if(marked)
        list(APPEND batched ${file})
        continue()
      endif()
      set(own)
      foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                       SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY)
        get_property(value SOURCE ${file} TARGET_DIRECTORY ${target} PROPERTY ${property})
        list(APPEND own ${value})
      endforeach()
      if(own)
        continue()
      endif()
      if(EXISTS ${file})
        file(STRINGS ${file} alone LIMIT_COUNT 1
             REGEX "^#include (<X11/|\"[^\"]*(X11TestDisplay|XShapeRegion|X11FocusedWindow)\\.h\"|\"[^\"/]*\\.moc\")")
        if(alone)
          continue()
        endif()
      endif()
      list(APPEND batched ${file})
    endforeach()
    if(NOT batched)
      continue()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(batch_dir ${binary_dir}/${target}_batches)
    list(LENGTH batched count)
    math(EXPR batches "(${count} + ${QIVLET_UNITY_BATCH_SIZE} - 1) / ${QIVLET_UNITY_BATCH_SIZE}")
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      set(text_${batch} "// Sources of ${target} compiled together (qivlet_arrange_unity_batches).\n")
      set(used_${batch} OFF)
    endforeach()
    foreach(file ${batched})
      cmake_path(GET file FILENAME name)
      string(SHA1 hash ${name})
      string(SUBSTRING ${hash} 0 6 prefix)
      math(EXPR batch "0x${prefix} % ${batches}")
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${batch_dir} OUTPUT_VARIABLE relative)
      string(APPEND text_${batch} "#include \"${relative}\"\n")
      set(used_${batch} ON)
    endforeach()
    set(written)
    foreach(batch RANGE ${last})
      if(NOT used_${batch})
        continue()
      endif()
      set(batch_file ${batch_dir}/batch${batch}.cpp)
      set(old)
      if(EXISTS ${batch_file})
        file(READ ${batch_file} old)
      endif()
      if(NOT old STREQUAL text_${batch})
        file(WRITE ${batch_file} "${text_${batch}}")
      endif()
      list(APPEND written ${batch_file})
    endforeach()
    file(GLOB stale ${batch_dir}/batch*.cpp)
    list(REMOVE_ITEM stale ${written})
    if(stale)
      file(REMOVE ${stale})
    endif()
    target_sources(${target} PRIVATE ${written})
    set_property(SOURCE ${written} TARGET_DIRECTORY ${target} PROPERTY SKIP_AUTOGEN ON)
    set_property(SOURCE ${batched} TARGET_DIRECTORY ${target} PROPERTY HEADER_FILE_ONLY ON)
    set_property(SOURCE ${batched} TARGET_DIRECTORY ${target} PROPERTY QIVLET_BATCHED ON)
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    qivlet_arrange_unity_batches(${subdir})
  endforeach()
endfunction()
