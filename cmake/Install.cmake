# The library, its headers, and a package for find_package(kxCoreCtrl) with two targets:
#   kxCoreCtrl::api         the headers and Qt: link a host or a plug-in to this
#   kxCoreCtrl::kxCoreCtrl  the library's file, for a host to ship and to load at run time

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/kxCoreCtrl)

set_target_properties(kxapi PROPERTIES EXPORT_NAME api)
install(TARGETS kxapi kxCoreCtrl EXPORT kxCoreCtrlTargets)
install(DIRECTORY include/kx TYPE INCLUDE)
install(EXPORT kxCoreCtrlTargets NAMESPACE kxCoreCtrl:: DESTINATION ${package_dir})

write_basic_package_version_file(kxCoreCtrlConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/kxCoreCtrlConfig.cmake ${PROJECT_BINARY_DIR}/kxCoreCtrlConfigVersion.cmake
    DESTINATION ${package_dir})
