// The command-line splitter over arbitrary lines, and over lines written from arbitrary arguments. Every
// argument lies inside the line, after the one before it, and without the blank that ended it; arguments
// quoted the way the splitter reads quotes come back as they were.
#include <varray.h>

#include "application/vcommandline_p.h"
#include "check.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isQuote(char c) { return c == '"' || c == '\''; }

std::vector<std::string> split(std::string line)
{
    VArray<char*> argv;
    int argc = 0;
    velto_split_command_line(line.data(), argc, argv);
    check(argc >= 0 && uint(argc) <= argv.size());
    std::vector<std::string> arguments;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* after = begin;
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv.data()[i];
        check(argument >= after && argument <= end);
        const std::size_t length = std::strlen(argument);
        after = argument + length + 1;
        check(after <= end + 1);
        arguments.emplace_back(argument, length);
    }
    return arguments;
}

// Double quotes around the argument, with a backslash before each quote inside. The backslashes that end an
// argument follow the closing quote, where nothing can make them escape it.
std::string quoted(const std::string& argument)
{
    std::size_t body = argument.size();
    while (body > 0 && argument[body - 1] == '\\')
        --body;
    std::string text("\"");
    for (std::size_t i = 0; i < body; ++i) {
        if (isQuote(argument[i]))
            text += '\\';
        text += argument[i];
    }
    text += '"';
    text.append(argument, body, std::string::npos);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // The line as it stands, up to its first zero byte as Windows would pass it.
    const std::string line = input.substr(0, input.find('\0'));
    const std::vector<std::string> arguments = split(line);
    std::size_t characters = 0;
    for (const std::string& argument : arguments)
        characters += argument.size();
    check(characters + arguments.size() <= line.size() + 1);
    // The blanks that separate arguments never reach one unless a quote put them there.
    if (line.find_first_of("\"'") == std::string::npos) {
        for (const std::string& argument : arguments) {
            check(!argument.empty());
            for (char c : argument)
                check(!isBlank(c));
        }
    }

    // The input's zero bytes separate arguments, which are quoted into one line and split again.
    std::vector<std::string> given;
    std::string rebuilt;
    for (std::size_t at = 0; at <= input.size();) {
        std::size_t end = input.find('\0', at);
        if (end == std::string::npos)
            end = input.size();
        given.push_back(input.substr(at, end - at));
        rebuilt += quoted(given.back());
        rebuilt += ' ';
        at = end + 1;
    }
    check(split(rebuilt) == given);
    return 0;
}
