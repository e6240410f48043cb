#pragma once
// Which series one population-mean cosinor pools: the series of one variable (a table's
// value-column name; empty for a plain file's series, or for every series when a wide
// table's columns are the subjects of one variable) and, when the study has groups, of
// one group. One variable is never pooled with another. The variables come in the order
// first seen; the groups in the order given (a groups file's), then in the order first
// seen. Every writer of populations (the report, the CSV rows, the summary table, the
// study report and figures) pools and orders by this one rule.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvel {

struct PoolKey
{
    std::string group; // empty: in no group
    std::string variable;
};

struct PopulationPools
{
    bool grouped = false;
    std::vector<std::string> variables; // one, empty, when no series is pooled
    std::vector<std::string> groups; // one, empty, when not grouped

    // Pools are numbered variable by variable, the groups in their order within each.
    std::size_t size() const { return variables.size() * groups.size(); }
    std::size_t index(std::size_t variable, std::size_t group) const
    {
        return variable * groups.size() + group;
    }
    // The pool of a series: none for one of an unlisted variable, or with groups for one
    // in no group or an unlisted one.
    std::optional<std::size_t> poolOf(const PoolKey& key) const;
    // The variable's name as labels give it: empty when it is the only one.
    std::string variableName(std::size_t variable) const;
};

// The pools of the keys (of the series whose cosinor is pooled). With grouped, a key in
// no group lists neither its group nor its variable.
PopulationPools PoolsOf(std::span<const PoolKey> keys, bool grouped,
                        std::span<const std::string> groupOrder = {});

} // namespace korvel
