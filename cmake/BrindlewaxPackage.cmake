# A Debian package of the install tree: cpack -G DEB in the build folder.
# Build it with CMAKE_INSTALL_PREFIX=/usr, the prefix the package installs to.
set(CPACK_PACKAGE_NAME brindlewax)
set(CPACK_PACKAGE_VENDOR Ostrovane)
set(CPACK_PACKAGE_CONTACT "Ostrovane <brindlewax@ostrovane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast desktop time logger")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.ostrovane.example/brindlewax/)
# The summary above heads the description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Name up to ten tasks, click a task's button, and a small timer window
counts while you work; close it and one line is added to your time log.
Entries can also be typed in by hand, commented, totalled per task, saved
as plain text and printed.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Depends: the libraries the program links, found by dpkg-shlibdeps, and the
# metric twin of the log's fixed-width font. The web engine serves only the
# support page viewer, a plugin loaded when the viewer opens: without it the
# program runs and says so when the viewer is asked for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6webenginewidgets6 (>= ${Qt6WebEngineWidgets_VERSION})")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/BrindlewaxPackageConfig.cmake)

include(CPack)
