#include "analysis/ResultsReport.h"
