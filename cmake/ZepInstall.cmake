# Installs the libraries, their public headers and a CMake package config for find_package(zep).
#
# Each folder lists the headers a host includes in the global property ZEP_PUBLIC_HEADERS, as
# paths from the repository root; exactly those are installed, under include/zep/ with the
# folder layout kept, so a host writes #include "brep/gcBody.h" as the code does. Every other
# header (the "...Internal.h" ones, the drawing state, the kernel glue, the test seams) stays
# in the source tree. An installed header must include installed headers only; the consumer
# in tools/consumer compiles each of them on its own against an install to prove it.
include(CMakePackageConfigHelpers)
get_property(zep_targets GLOBAL PROPERTY ZEP_INSTALL_TARGETS)
get_property(zep_public_headers GLOBAL PROPERTY ZEP_PUBLIC_HEADERS)

# What a host needs to compile against the libraries, carried by the exported targets so that
# it sets no flag of its own: the headers are C++17, and the wrapper pointers of zepgcu are
# kernel tags whose null test (this == 0, inline in the headers) the optimiser must keep.
foreach(target ${zep_targets})
  target_compile_features(${target} INTERFACE cxx_std_17)
endforeach()
target_compile_options(zepgcu INTERFACE -fno-delete-null-pointer-checks)
# The installed libraries find one another in the directory they are installed to.
set_target_properties(${zep_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${zep_targets} EXPORT zepTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zep)
foreach(header ${zep_public_headers})
  if(NOT EXISTS ${ZEP_SOURCE_ROOT}/${header})
    message(FATAL_ERROR "The public header ${header} does not exist")
  endif()
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${ZEP_SOURCE_ROOT}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zep/${dir})
endforeach()
install(EXPORT zepTargets NAMESPACE zep:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zep)
configure_package_config_file(cmake/zepConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/zepConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zep)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zepConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zepConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/zepConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zep)
