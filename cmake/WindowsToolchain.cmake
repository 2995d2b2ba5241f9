# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour, which std::thread and std::mutex need).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake
#         -DPLOVARA_WINDOWS_DEPS=<prefix of the cross-built libraries>
#
# scripts/install-deps-windows builds those libraries and uses this file for
# them too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLOVARA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${PLOVARA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLOVARA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${PLOVARA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree and the cross-built prefix,
# programs (the framework's code generator among them) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PLOVARA_MINGW_TRIPLE} ${PLOVARA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLOVARA_WINDOWS_DEPS)

# pkg-config must never answer with the host's libraries.
if(PLOVARA_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${PLOVARA_WINDOWS_DEPS}/lib/pkgconfig:/usr/${PLOVARA_MINGW_TRIPLE}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Programs that stand alone: no MinGW runtime DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Objects of the framework and of long test files exceed the section limit
# of the COFF format without this.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")
