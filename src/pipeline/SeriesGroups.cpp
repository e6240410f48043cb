#include "pipeline/SeriesGroups.h"

#include "pipeline/FileAnalysis.h"

#include <vector>

namespace korvel {

std::string GroupOfSeries(const std::map<std::string, std::string>& groupOf, const std::string& path,
                          const std::string& series)
{
    // The most particular name first: a table's series, then its file (whose group its
    // series share), each as given, without its folder and without its extension.
    const std::string base = BaseName(path);
    const auto dot = base.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    std::vector<std::string> names;
    if (!series.empty())
        for (const std::string& file : {path, base, stem})
            names.push_back(file + ":" + series);
    for (const std::string& file : {path, base, stem})
        names.push_back(file);
    for (const std::string& name : names)
        if (const auto found = groupOf.find(name); found != groupOf.end())
            return found->second;
    return {};
}

} // namespace korvel
