# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests run under Wine (windows/wine-test.sh), in the
# Wine prefix and on the X display of the environment: CMake puts the
# emulator before every test executable. The DLLs come from the toolchain
# and the compiler's runtime, the Qt plugins from the toolchain, as the
# program folder would give them.
set(HOTARU_PROGRAM_FOLDER "" CACHE PATH "The gathered program folder (scripts/build-windows.sh)")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE _runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_runtime ${_runtime} DIRECTORY)
set(_dlls "${HOTARU_WINDOWS_PREFIX}/bin:${_runtime}:/usr/x86_64-w64-mingw32/lib")
set(CMAKE_CROSSCOMPILING_EMULATOR env "HOTARU_WINE_DLL_DIRS=${_dlls}"
  "QT_PLUGIN_PATH=Z:${HOTARU_WINDOWS_PREFIX}/plugins" ${CMAKE_CURRENT_LIST_DIR}/wine-test.sh)

# What the Windows build leaves out of its tests, and why: each is told
# skipped by CTest with its reason (HOTARU_POSIX_ONLY_<test>, or
# HOTARU_POSIX_ONLY_tests_<folder> for a folder of tests).
set(HOTARU_POSIX_ONLY_tests_server "the school server's tests start a PostgreSQL cluster of Debian's server programs (initdb, postgres, Unix sockets) in a scratch folder")
set(HOTARU_POSIX_ONLY_tests_share "two seats in their own Linux mount and UTS namespaces on an sshfs share from an sshd on loopback")
set(HOTARU_POSIX_ONLY_tests_install "the Debian installation (make install, the launcher script, LD_PRELOAD, cpack -G DEB, lintian)")
set(HOTARU_POSIX_ONLY_tst_userfile_race "group ownership and set-group-ID folders (grp.h, chown, S_ISGID)")
set(HOTARU_POSIX_ONLY_tst_users_crash "a file-size limit (setrlimit RLIMIT_FSIZE, SIGXFSZ) and SIGKILL of a worker")
set(HOTARU_POSIX_ONLY_tst_classroom_layout "group ownership of a room's folder (grp.h, chown)")
set(HOTARU_POSIX_ONLY_tst_programend "the end signals SIGTERM, SIGHUP and SIGINT sent to the program, and a file-size limit (RLIMIT_FSIZE)")
set(HOTARU_POSIX_ONLY_tst_writefailures "a full tmpfs mounted for the test (mount(2), Linux namespaces)")
set(HOTARU_POSIX_ONLY_tst_common "the end signals (sigaction, SIGHUP, SIGTERM) sent to the test itself")
set(HOTARU_POSIX_ONLY_tst_files "symbolic links, FIFOs and file times made by the test (symlink, mkfifo, lstat, utimensat)")
set(HOTARU_POSIX_ONLY_tst_picture "a FIFO where a picture is expected (mkfifo)")
set(HOTARU_POSIX_ONLY_tst_logondecision "file owners and modes made by the test (lstat, chown, geteuid)")
set(HOTARU_POSIX_ONLY_tst_answerhistory "a FIFO where a history is expected (mkfifo)")
set(HOTARU_POSIX_ONLY_tst_classroom "a test run as root or not (geteuid)")
set(HOTARU_POSIX_ONLY_tst_kadai_windows "a FIFO where a task file is expected (mkfifo)")
set(HOTARU_POSIX_ONLY_tst_crashsafety "the program killed by SIGKILL and SIGHUP in the middle of a save (kill)")
set(HOTARU_POSIX_ONLY_tst_damagedfiles "FIFOs and unreadable files made by the test (mkfifo, geteuid)")

# The helpers of those tests and the scratch PostgreSQL cluster are not built.
set(HOTARU_POSIX_ONLY_TARGETS users_crash_worker hotaru_server_scratch bench_server)
function(hotaru_leave_out_posix_only_targets)
  foreach(target ${HOTARU_POSIX_ONLY_TARGETS})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL hotaru_leave_out_posix_only_targets)
