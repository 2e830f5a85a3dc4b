# Compiler settings shared by the library, the tests and the demo.
file(RELATIVE_PATH velto_source_from_build ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/$" "" velto_source_from_build "${velto_source_from_build}")
add_library(velto_flags INTERFACE)
target_compile_options(velto_flags INTERFACE
    -Wall -Wextra
    # Errors for the Windows builds; the native fuzzing build uses another compiler, whose extra
    # warnings are shown without stopping it.
    $<$<BOOL:${WIN32}>:-Werror>
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>
    # Diagnostics name sources by their path inside the tree, not by where the tree was checked out, nor by
    # the relative path from the build folder that a compiler cache may hand the compiler instead.
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=
    -fmacro-prefix-map=${velto_source_from_build}/=)
if(WIN32)
    target_compile_definitions(velto_flags INTERFACE UNICODE _UNICODE WINVER=0x0500 _WIN32_WINNT=0x0500 _WIN32_IE=0x0500)
    target_link_options(velto_flags INTERFACE -static -static-libgcc -static-libstdc++)
    # Each function and table in a section of its own, so that the link keeps only those that are reached.
    target_compile_options(velto_flags INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(velto_flags INTERFACE -Wl,--gc-sections)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        # Nothing unwinds the stack on 32-bit Windows but thrown exceptions, which the toolkit does not use
        # (setjmp and the system's structured exceptions go by frames); 64-bit Windows needs its tables.
        target_compile_options(velto_flags INTERFACE -fno-asynchronous-unwind-tables)
    endif()
endif()
if(VELTO_CHECKED)
    target_compile_definitions(velto_flags INTERFACE _GLIBCXX_ASSERTIONS VELTO_CHECKED)
    target_compile_options(velto_flags INTERFACE
        -fsanitize=undefined -fsanitize-undefined-trap-on-error -fno-sanitize=vptr)
    target_link_options(velto_flags INTERFACE
        -fsanitize=undefined -fsanitize-undefined-trap-on-error -fno-sanitize=vptr)
endif()
if(VELTO_FUZZ)
    # Everything is instrumented for the fuzzer and checked for memory and undefined-behaviour faults;
    # only the fuzz programs link the fuzzer's own main.
    set(velto_fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_options(velto_flags INTERFACE ${velto_fuzz_sanitizers} -fsanitize=fuzzer-no-link)
    target_link_options(velto_flags INTERFACE ${velto_fuzz_sanitizers})
endif()
install(TARGETS velto_flags EXPORT VeltoTargets)
