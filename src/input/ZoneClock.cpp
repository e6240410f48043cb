#include "input/ZoneClock.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

namespace korvel {

struct ZoneClock::Zone
{
    cctz::time_zone zone;
};

namespace {

const cctz::civil_second CivilEpoch(1970, 1, 1, 0, 0, 0);

std::int64_t secondsOf(const cctz::time_point<cctz::seconds>& point)
{
    return point.time_since_epoch().count();
}

} // namespace

ZoneClock::ZoneClock(std::string name, std::unique_ptr<Zone> zone)
    : m_name(std::move(name))
    , m_zone(std::move(zone))
{
}

ZoneClock::~ZoneClock() = default;

ZoneClock::ZoneClock(const ZoneClock& other)
    : m_name(other.m_name)
    , m_zone(std::make_unique<Zone>(*other.m_zone))
{
}

ZoneClock& ZoneClock::operator=(const ZoneClock& other)
{
    m_name = other.m_name;
    m_zone = std::make_unique<Zone>(*other.m_zone);
    return *this;
}

std::optional<ZoneClock> ZoneClock::Load(const std::string& name)
{
    auto zone = std::make_unique<Zone>();
    // cctz falls back to UTC for an unknown name and says so only by its result.
    if (name.empty() || !cctz::load_time_zone(name, &zone->zone))
        return std::nullopt;
    return ZoneClock(name, std::move(zone));
}

ZoneLookup ZoneClock::instantOf(std::int64_t civilSeconds) const
{
    const cctz::time_zone::civil_lookup found = m_zone->zone.lookup(CivilEpoch + civilSeconds);
    ZoneLookup out;
    switch (found.kind) {
    case cctz::time_zone::civil_lookup::UNIQUE:
        out.earlier = out.later = secondsOf(found.pre);
        break;
    case cctz::time_zone::civil_lookup::REPEATED:
        // pre uses the offset before the change: the first time the clock shows it.
        out.kind = ZoneLookup::Kind::Repeated;
        out.earlier = secondsOf(found.pre);
        out.later = secondsOf(found.post);
        break;
    case cctz::time_zone::civil_lookup::SKIPPED:
        out.kind = ZoneLookup::Kind::Skipped;
        out.earlier = out.later = secondsOf(found.trans);
        break;
    }
    return out;
}

std::int64_t ZoneClock::civilOf(std::int64_t instant) const
{
    const cctz::time_point<cctz::seconds> point{cctz::seconds(instant)};
    return m_zone->zone.lookup(point).cs - CivilEpoch;
}

} // namespace korvel
