#pragma once
// The clock of one IANA time zone (Area/City), read from the system's tz database
// through cctz: which instant a local date and time is, and which local date and time
// an instant is. Times are whole seconds: civil seconds count from 1970-01-01 00:00 of
// the local calendar, instants from 1970-01-01 00:00 universal time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvel {

struct ZoneLookup
{
    enum class Kind
    {
        Unique,
        Repeated, // the clocks went back: earlier and later are both this local time
        Skipped // the clocks went forward over it: no instant has this local time
    };
    Kind kind = Kind::Unique;
    std::int64_t earlier = 0; // the instant; Repeated: the first of the two
    std::int64_t later = 0; // Repeated: the second; else as earlier
};

class ZoneClock
{
public:
    // Nothing when the zone is not in the database.
    static std::optional<ZoneClock> Load(const std::string& name);
    ~ZoneClock();
    ZoneClock(const ZoneClock& other);
    ZoneClock& operator=(const ZoneClock& other);

    const std::string& name() const { return m_name; }
    ZoneLookup instantOf(std::int64_t civilSeconds) const;
    std::int64_t civilOf(std::int64_t instant) const;

private:
    struct Zone;
    ZoneClock(std::string name, std::unique_ptr<Zone> zone);
    std::string m_name;
    std::unique_ptr<Zone> m_zone;
};

} // namespace korvel
