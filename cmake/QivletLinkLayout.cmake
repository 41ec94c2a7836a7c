# The program's text laid out for a short start: the compiler's cold parts (.text.unlikely)
# and start-up code (.text.startup) kept in runs of their own instead of between the code
# a start runs, so that the pages a start touches (the kernel maps 64 KiB around each
# fault) hold more of what it runs.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,keep-text-section-prefix" QIVLET_LINKER_KEEPS_TEXT_PREFIX)
if(QIVLET_LINKER_KEEPS_TEXT_PREFIX)
  add_link_options(-Wl,-z,keep-text-section-prefix)
endif()
