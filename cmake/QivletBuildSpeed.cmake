# What keeps a cold build short on two cores, and a second tree's build of the same
# sources served from the compiler cache.

# Sources compiled in batches, so the headers a target's sources share are parsed once a
# batch. A source whose file-local names clash with another's is renamed, not excluded.
option(QIVLET_UNITY_BUILD "Compile each target's sources in batches" ON)
set(QIVLET_UNITY_BATCH_SIZE 16 CACHE STRING "Sources a batch holds at most")
if(QIVLET_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QIVLET_UNITY_BATCH_SIZE})
  # GCC takes a source included into a batch for a header, where a test fixture in an
  # anonymous namespace would be a fault; in a source it is not.
  add_compile_options(-Wno-subobject-linkage)
endif()

# The views' bindings and functions compiled to C++ ahead of time (the release build);
# otherwise the views are compiled to byte code only, still parsed when the tree builds.
option(QIVLET_QML_COMPILED_VIEWS "Compile the QML views' bindings and functions to C++" OFF)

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
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ENV_PROGRAM} CCACHE_BASEDIR=${ccache_base} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  if(NOT ccache_base STREQUAL "/")
    add_compile_options(-ffile-prefix-map=${ccache_base}/=)
  endif()
endif()

# X11's headers define macros (None, KeyPress, Bool …) that break the Qt headers of any
# source after them in a batch: a source that includes them, directly or through one of
# the tests' X11 helpers, is compiled on its own. Called once, after every target exists.
function(qivlet_keep_x11_sources_apart dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(src ${sources})
      if(NOT src MATCHES "\\.cpp$" OR src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${target_dir} OUTPUT_VARIABLE file)
      if(EXISTS ${file})
        file(STRINGS ${file} x11 LIMIT_COUNT 1
             REGEX "^#include (<X11/|\"[^\"]*(X11TestDisplay|XShapeRegion|X11FocusedWindow)\\.h\")")
        if(x11)
          set_property(SOURCE ${file} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    qivlet_keep_x11_sources_apart(${subdir})
  endforeach()
endfunction()
