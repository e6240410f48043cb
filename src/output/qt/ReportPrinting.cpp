#include "output/qt/ReportPrinting.h"
