#include "vkernel_p.h"

// Every entry starts null: the providers fill theirs in.
VUpwardCalls velto_upward;
