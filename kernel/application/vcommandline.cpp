#include "vcommandline_p.h"

#include <cctype>

namespace {

// An empty vector gets as many slots as WinMain's starts with.
constexpr uint FirstSlots = 8;

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isQuote(char c) { return c == '"' || c == '\''; }

void store(char* argument, int& argc, VArray<char*>& argv)
{
    if (uint(argc) >= argv.size())
        argv.resize(argv.size() ? argv.size() * 2 : FirstSlots);
    argv.data()[argc++] = argument;
}

} // namespace

// The characters of each argument are copied towards the front of the line as its quotes and escapes are
// dropped, so an argument begins where its first character stood.
void velto_split_command_line(char* line, int& argc, VArray<char*>& argv)
{
    char* p = line;
    for (;;) {
        while (isBlank(*p))
            ++p;
        if (!*p)
            return;

        char openQuote = 0;
        if (isQuote(*p))
            openQuote = *p++;
        char* const start = p;
        char* out = p;
        bool lineEnds = false;
        for (;;) {
            const char c = *p;
            if (!c) {
                lineEnds = true;
                break;
            }
            if (c == '\\') {
                if (isQuote(p[1]))
                    ++p;
                *out++ = *p++;
                continue;
            }
            if (openQuote) {
                if (c != openQuote) {
                    *out++ = *p++;
                    continue;
                }
                ++p;
                if (isBlank(*p))
                    break;
                if (!*p) {
                    lineEnds = true;
                    break;
                }
                // The quote is closed, and what follows it is taken literally, unexamined.
                openQuote = 0;
                *out++ = *p++;
                continue;
            }
            if (isQuote(c)) {
                openQuote = c;
                ++p;
                continue;
            }
            if (isBlank(c))
                break;
            *out++ = *p++;
        }
        if (!lineEnds)
            ++p; // the one blank that ended the argument
        *out = '\0';
        store(start, argc, argv);
        if (lineEnds)
            return;
    }
}
