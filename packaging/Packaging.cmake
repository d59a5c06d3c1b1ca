# What `cmake --install` puts where, and the Debian package that CPack makes
# of it (`cpack -G DEB` in a release build):
#
#   bin/filedesc                          the program
#   share/man/man1/filedesc.1.gz          the manual page, version filled in
#   share/doc/filedesc/copyright          the licence (LICENSE)
#   share/doc/filedesc/changelog.gz       this project's CHANGELOG.md
#
# The man page and the changelog are compressed with `gzip -9n` (no name, no
# time stamp), as Debian ships them, so the package is the same on every build.
include(GNUInstallDirs)

find_program(FILEDESC_GZIP gzip REQUIRED)
set(_pkg_dir ${PROJECT_BINARY_DIR}/packaging)
# The man page's key lists are written from the key tables, by a small
# program of the build (packaging/ManPageKeys.cpp), into the page as the
# configure step filled in its version.
configure_file(${PROJECT_SOURCE_DIR}/docs/filedesc.1.in ${_pkg_dir}/filedesc.1.in @ONLY)
add_executable(manpagekeys ${PROJECT_SOURCE_DIR}/packaging/ManPageKeys.cpp)
target_link_libraries(manpagekeys PRIVATE flow)
add_custom_command(OUTPUT ${_pkg_dir}/filedesc.1
                   COMMAND manpagekeys ${_pkg_dir}/filedesc.1.in ${_pkg_dir}/filedesc.1
                   DEPENDS manpagekeys ${_pkg_dir}/filedesc.1.in
                   COMMENT "Writing the key lists into the man page"
                   VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${_pkg_dir}/changelog COPYONLY)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
file(WRITE ${_pkg_dir}/copyright.new "filedesc ${PROJECT_VERSION}\n\n${_license}")
# Rewritten only when it changes, so that a reconfigure rebuilds nothing.
file(COPY_FILE ${_pkg_dir}/copyright.new ${_pkg_dir}/copyright ONLY_IF_DIFFERENT)

set(_gzipped "")
foreach(_doc filedesc.1 changelog)
  add_custom_command(OUTPUT ${_pkg_dir}/${_doc}.gz
                     COMMAND ${FILEDESC_GZIP} -9nkf ${_doc}
                     DEPENDS ${_pkg_dir}/${_doc}
                     WORKING_DIRECTORY ${_pkg_dir}
                     COMMENT "Compressing ${_doc}"
                     VERBATIM)
  list(APPEND _gzipped ${_pkg_dir}/${_doc}.gz)
endforeach()
add_custom_target(filedesc_docs ALL DEPENDS ${_gzipped})

install(TARGETS filedesc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pkg_dir}/filedesc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_pkg_dir}/copyright ${_pkg_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package: named filedesc_VERSION_ARCH.deb, its dependencies worked out
# by dpkg-shlibdeps from the program's shared libraries (this needs a
# dynamically linked program: the default, and the release preset).
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The filedesc developers")
set(CPACK_PACKAGE_CONTACT "The filedesc developers" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "filedesc asks for a short description of at most 60 characters, written to\n"
    "Short_D.txt, and then opens a framed memo editor with WordStar-style keys\n"
    "for a long description of at most 15 lines, written to Long_D.TXT, both in\n"
    "the current directory.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/" "/Short_D\\\\.txt$" "/Long_D\\\\.TXT$")
include(CPack)
