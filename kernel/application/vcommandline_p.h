#ifndef VCOMMANDLINE_P_H
#define VCOMMANDLINE_P_H

#include <varray.h>

/// Splits \a line in place into arguments stored from argv[argc] on, raising \a argc; the vector doubles
/// whenever it is full. Blanks separate arguments; double or single quotes group, a backslash before
/// either quote makes it literal, and the character right after a closing quote is taken as it is.
void velto_split_command_line(char* line, int& argc, VArray<char*>& argv);

#endif
