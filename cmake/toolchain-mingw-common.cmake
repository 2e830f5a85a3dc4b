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
