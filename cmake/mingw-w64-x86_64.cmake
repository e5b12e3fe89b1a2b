# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers, which
# std::thread and std::mutex need). Used for Qt itself (scripts/windows-qt) and for the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VOLMERA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VOLMERA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOLMERA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VOLMERA_MINGW}-windres)
# Headers and libraries only from the Windows side (and whatever prefixes the caller adds);
# programs such as moc come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VOLMERA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
