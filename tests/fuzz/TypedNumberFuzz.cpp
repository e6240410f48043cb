// Fuzz target: the typed-number parser against a model of the rule. The model first
// drops every blank, tab and line feed, takes the longest leading [sign] digits [point
// digits] and converts it with strtod; the parser must give the same double (a result
// that underflows may read as 0), never a NaN, and never throw.

#include "FuzzSupport.h"
#include "state/TypedNumber.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

double model(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n')
            kept += c;
    }
    std::size_t i = 0;
    std::string number;
    if (i < kept.size() && (kept[i] == '+' || kept[i] == '-'))
        number += kept[i++];
    bool point = false;
    bool digit = false;
    for (; i < kept.size(); ++i) {
        const char c = kept[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
    }
    return digit ? std::strtod(number.c_str(), nullptr) : 0.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = asText(data, size);
    const double parsed = ParseTypedNumber(text);
    const double expected = model(text);
    require(!std::isnan(parsed), "typed number parsed to NaN");
    const bool underflow = expected != 0 && std::fabs(expected) < DBL_MIN && parsed == 0;
    require(std::memcmp(&parsed, &expected, sizeof parsed) == 0 || underflow,
            "parsed " + std::to_string(parsed) + ", model " + std::to_string(expected));
    return 0;
}
