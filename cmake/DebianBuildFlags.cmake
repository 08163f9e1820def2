# What a Debian package build gives every binary: dpkg-buildflags' preprocessor, compiler and
# linker flags with all hardening on (fortify, stack protector, relro, bindnow, and the rest
# the architecture has).
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(kind STREQUAL "LDFLAGS")
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
  message(STATUS "dpkg-buildflags ${kind}: ${flags}")
endforeach()

# dh_strip's way: the compiler's .comment notes go too, which plain strip keeps.
set(CMAKE_STRIP "${CMAKE_CURRENT_LIST_DIR}/debian-strip.sh" CACHE FILEPATH
    "strip as a Debian package build does" FORCE)
