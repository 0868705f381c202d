# Read by cpack before it packages: the .deb holds a stripped Release build only, never the
# developer's build with its debug information (scripts/package makes one of its own).
if(NOT CPACK_ZV_BUILD_TYPE STREQUAL "Release")
    message(FATAL_ERROR "the package is made from a Release build, and this build is "
                        "\"${CPACK_ZV_BUILD_TYPE}\": run scripts/package")
endif()
