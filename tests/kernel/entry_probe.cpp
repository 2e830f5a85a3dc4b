// A program entered the way every Velto program is: through the toolkit's WinMain. It prints what its
// main was given, one argument a line in brackets, and returns 7. Given "--libraries" alone, it prints
// the versions of the compression and PNG libraries that linking Velto brings in.

#include <vmain.h>

#include <png.h>
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--libraries") == 0) {
        std::printf("zlib %s, libpng %s\n", zlibVersion(), png_get_libpng_ver(nullptr));
        return 0;
    }
    std::printf("argc %d\n", argc);
    for (int i = 0; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    std::printf("instance %s\n", velto_instance_handle() == GetModuleHandleA(nullptr) ? "recorded" : "missing");
    std::printf("name %s\n", argv[0] == velto_application_name() ? "shared" : "copied");
    return 7;
}
