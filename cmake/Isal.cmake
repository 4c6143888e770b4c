# ISA-L (Intel's Intelligent Storage Acceleration Library): its igzip inflate decompresses the
# gzip files the program reads, two to three times as fast as zlib. Provides Duvanet::isal.
# Found through pkg-config (libisal.pc), else by its header and library.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(ISAL QUIET IMPORTED_TARGET libisal)
endif()
if(TARGET PkgConfig::ISAL)
  add_library(Duvanet::isal ALIAS PkgConfig::ISAL)
else()
  find_path(ISAL_INCLUDE_DIR isa-l/igzip_lib.h)
  find_library(ISAL_LIBRARY isal)
  if(NOT ISAL_INCLUDE_DIR OR NOT ISAL_LIBRARY)
    message(FATAL_ERROR "ISA-L was not found: Duvanet needs isa-l/igzip_lib.h and libisal to read "
      "gzip files (Debian and Ubuntu: apt-get install libisal-dev; scripts/setup.sh installs it). "
      "Set ISAL_INCLUDE_DIR and ISAL_LIBRARY to use one installed elsewhere.")
  endif()
  add_library(duvanet_isal INTERFACE)
  target_include_directories(duvanet_isal INTERFACE ${ISAL_INCLUDE_DIR})
  target_link_libraries(duvanet_isal INTERFACE ${ISAL_LIBRARY})
  add_library(Duvanet::isal ALIAS duvanet_isal)
endif()
