# One set of precompiled headers for the whole tree: the Qt Core and standard headers
# that nearly every source includes. GCC takes a precompiled header only where the
# compile flags match those it was built with (position-independent code, the macros
# it saw defined), so it is built twice: once for the static libraries (-fPIC) and
# once for the programs (-fPIE), the latter with GoogleTest for the test programs.
# A target reuses the matching one with qivlet_use_precompiled_headers(); a source
# that cannot take it warns (-Winvalid-pch) and, under -Werror, fails the build.
option(QIVLET_PCH "Precompile the headers the libraries share" ON)

set(QIVLET_PCH_HEADERS
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QHash>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QLoggingCategory> <QMap>
  <QMetaObject> <QObject> <QPointer> <QProcess> <QRegularExpression> <QSet> <QString>
  <QStringList> <QTimer> <QVariant> <QtGlobal>
  <algorithm> <array> <chrono> <functional> <map> <memory> <optional> <string> <utility> <vector>)

if(QIVLET_PCH)
  set(pch_dir ${CMAKE_BINARY_DIR}/pch)
  file(WRITE ${pch_dir}/library.cpp "// Builds the libraries' precompiled headers.\n")
  file(WRITE ${pch_dir}/program.cpp "// Builds the programs' precompiled headers.\nint main() { return 0; }\n")

  # Only Qt Core: every macro defined here must be defined in each reusing target.
  add_library(qivlet_pch_library OBJECT ${pch_dir}/library.cpp)
  target_link_libraries(qivlet_pch_library PRIVATE Qt6::Core)
  set_target_properties(qivlet_pch_library PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  target_precompile_headers(qivlet_pch_library PRIVATE ${QIVLET_PCH_HEADERS})

  add_executable(qivlet_pch_program ${pch_dir}/program.cpp)
  target_link_libraries(qivlet_pch_program PRIVATE Qt6::Core)
  set_target_properties(qivlet_pch_program PROPERTIES AUTOMOC OFF)
  set(program_headers ${QIVLET_PCH_HEADERS})
  if(QIVLET_BUILD_TESTS)
    find_package(GTest REQUIRED)
    target_link_libraries(qivlet_pch_program PRIVATE GTest::gtest GTest::gmock)
    list(APPEND program_headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(qivlet_pch_program PRIVATE ${program_headers})
endif()

# `kind` is LIBRARY (a static library on Qt Core) or PROGRAM (an executable on Qt Core,
# and for a test program GoogleTest).
function(qivlet_use_precompiled_headers target kind)
  if(NOT QIVLET_PCH)
    return()
  endif()
  if(kind STREQUAL "LIBRARY")
    target_precompile_headers(${target} REUSE_FROM qivlet_pch_library)
  else()
    target_precompile_headers(${target} REUSE_FROM qivlet_pch_program)
  endif()
endfunction()
