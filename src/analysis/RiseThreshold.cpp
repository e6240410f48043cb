#include "analysis/RiseThreshold.h"
