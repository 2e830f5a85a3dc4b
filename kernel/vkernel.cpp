#include "vkernel_p.h"

VUpwardCalls velto_upward;
