# Read by cpack before it packages. The libraries of the viewer plugin are
# kept out of the computed Depends (see deb-shlibdeps).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(SHLIBDEPS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/deb-shlibdeps)
endif()
