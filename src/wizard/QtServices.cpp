#include "wizard/QtServices.h"
