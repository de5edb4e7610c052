# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules:
#
#   cmake --build build -j2 --target hotaru_program && (cd build && cpack -G DEB)
#
# gives build/hotaru_<version>_<arch>.deb. Its dependencies are those
# dpkg-shlibdeps finds for the executable, and what the program needs at run
# time without linking it: a Japanese font for the windows and, wanted but
# not needed, Qt's Japanese translations for its own dialogs.
include(GNUInstallDirs)

# The install (and so cpack) takes what is built and builds nothing itself:
# the package needs the program only, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# Who answers for the package. A school that builds its own sets its own.
set(HOTARU_PACKAGE_MAINTAINER "Hotaru developers <hotarukun@users.noreply.github.com>"
  CACHE STRING "Maintainer of the Debian package: name <address>")

# The documents every installation carries: the Debian copyright file (the
# licences of the program and of the data set) and the changelog, compressed
# as Debian wants them.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${HOTARU_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE HOTARU_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(cmake/debian/changelog.in debian/changelog @ONLY)
execute_process(COMMAND gzip -9nc debian/changelog WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  OUTPUT_FILE debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill of kanji radicals by kanji test level (漢字の部首の練習)")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
# would escape for XML ("learner&apos;s").
file(READ ${PROJECT_SOURCE_DIR}/cmake/debian/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HOTARU_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds. The windows' fonts are IPA's, or Noto
# CJK where IPA's are missing; the radical pictures are drawn beforehand.
# libcups is loaded at the first print, not linked, so shlibdeps cannot see it.
# The teacher's password is judged by libpwquality against cracklib's
# dictionary, which cracklib-runtime makes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont | fonts-noto-cjk, libcups2, libpwquality1, cracklib-runtime")
# Qt's file and print dialogs in Japanese; a print system to print to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The installation file holds the keys that scramble the user files. The
# package keeps it in /etc as a configuration file, so that an upgrade keeps
# the keys a school set; the executable reads it through a link beside it.
set(CPACK_HOTARU_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/hotaru)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageConffile.cmake)
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/hotaru/hotaru-install.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)

include(CPack)
