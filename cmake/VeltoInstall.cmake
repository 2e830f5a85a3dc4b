# `cmake --install` gives include/, lib/libvelto.a and a package that find_package(Velto) finds, with the
# target Velto::velto carrying its libraries.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

install(TARGETS velto EXPORT VeltoTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT VeltoTargets NAMESPACE Velto:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Velto)
configure_package_config_file(cmake/VeltoConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/VeltoConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Velto)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VeltoConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VeltoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/VeltoConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Velto)
