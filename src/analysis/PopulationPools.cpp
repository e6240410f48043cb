#include "analysis/PopulationPools.h"

#include <algorithm>

namespace korvel {

namespace {

std::optional<std::size_t> indexOf(const std::vector<std::string>& names, const std::string& name)
{
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - names.begin());
}

void addOnce(std::vector<std::string>& names, const std::string& name)
{
    if (!indexOf(names, name))
        names.push_back(name);
}

} // namespace

std::optional<std::size_t> PopulationPools::poolOf(const PoolKey& key) const
{
    const auto variable = indexOf(variables, key.variable);
    if (!variable)
        return std::nullopt;
    if (!grouped)
        return index(*variable, 0);
    const auto group = key.group.empty() ? std::nullopt : indexOf(groups, key.group);
    if (!group)
        return std::nullopt;
    return index(*variable, *group);
}

std::string PopulationPools::variableName(std::size_t variable) const
{
    return variables.size() > 1 ? variables[variable] : std::string();
}

PopulationPools PoolsOf(std::span<const PoolKey> keys, bool grouped, std::span<const std::string> groupOrder)
{
    PopulationPools pools;
    pools.grouped = grouped;
    if (grouped)
        pools.groups.assign(groupOrder.begin(), groupOrder.end());
    else
        pools.groups.push_back({});
    for (const PoolKey& key : keys) {
        if (grouped && key.group.empty())
            continue;
        addOnce(pools.variables, key.variable);
        if (grouped)
            addOnce(pools.groups, key.group);
    }
    if (pools.variables.empty())
        pools.variables.push_back({});
    return pools;
}

} // namespace korvel
