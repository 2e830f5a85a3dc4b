# The -win32 thread variant: a static program then imports only old functions of kernel32 and msvcrt.
set(CMAKE_C_COMPILER ${VELTO_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${VELTO_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${VELTO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VELTO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under Wine; scripts/test supplies the prefix and the display.
find_program(VELTO_WINE wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELTO_WINE})
# Libraries the toolchain lacks (libpng) are built by scripts/build into build/deps/<triple>.
get_filename_component(VELTO_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/deps/${VELTO_MINGW_TRIPLE}" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH ${VELTO_DEPS_PREFIX})
