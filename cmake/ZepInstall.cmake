# Installs the libraries, their headers and a CMake package config for find_package(zep).
include(CMakePackageConfigHelpers)
get_property(zep_targets GLOBAL PROPERTY ZEP_INSTALL_TARGETS)
if(zep_targets)
  install(TARGETS ${zep_targets} EXPORT zepTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zep)
  foreach(dir ${ZEP_FOLDERS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zep/${dir}
        FILES_MATCHING PATTERN "*.h" PATTERN "src" EXCLUDE)
    endif()
  endforeach()
  install(EXPORT zepTargets NAMESPACE zep:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zep)
  configure_package_config_file(cmake/zepConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/zepConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zep)
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zepConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zepConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/zepConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zep)
endif()
