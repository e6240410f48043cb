#include "analysis/PhaseFit.h"
