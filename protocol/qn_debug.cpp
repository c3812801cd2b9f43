#include "qn_debug.h"
