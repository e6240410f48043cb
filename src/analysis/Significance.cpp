#include "analysis/Significance.h"
