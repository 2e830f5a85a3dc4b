#ifndef VWINVERSION_P_H
#define VWINVERSION_P_H

// The Windows version seam lives with the foundation, whose files need it before any application exists.
#include "../../tools/vwindows_p.h"

#endif
