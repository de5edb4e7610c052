# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack between the install into its staging folder and the making of
# the package (CPACK_PRE_BUILD_SCRIPTS): moves the installation file to
# /etc/hotaru/, where the package lists it as a configuration file, and
# leaves a link in its place beside the executable, which reads it there.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(program_dir "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_HOTARU_PROGRAM_DIR}")
if(NOT EXISTS "${program_dir}/hotaru-install.ini")
  message(FATAL_ERROR "No installation file in ${program_dir}")
endif()
file(MAKE_DIRECTORY "${root}/etc/hotaru")
file(RENAME "${program_dir}/hotaru-install.ini" "${root}/etc/hotaru/hotaru-install.ini")
file(CREATE_LINK /etc/hotaru/hotaru-install.ini "${program_dir}/hotaru-install.ini" SYMBOLIC)
