// A program entered the way every Velto program is: through the toolkit's WinMain. It prints what its
// main was given, one argument a line in brackets, and returns 7.

#include <vmain.h>

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("argc %d\n", argc);
    for (int i = 0; i < argc; ++i)
        std::printf("[%s]\n", argv[i]);
    std::printf("instance %s\n", velto_instance_handle() == GetModuleHandleA(nullptr) ? "recorded" : "missing");
    std::printf("name %s\n", argv[0] == velto_application_name() ? "shared" : "copied");
    return 7;
}
