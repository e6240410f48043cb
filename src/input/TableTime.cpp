#include "input/TableTime.h"

#include "input/CivilDate.h"

namespace korvel {

namespace {

class Scanner
{
public:
    explicit Scanner(std::string_view text)
        : m_p(text.data())
        , m_end(text.data() + text.size())
    {
    }

    bool atEnd() const { return m_p == m_end; }
    char peek() const { return m_p == m_end ? '\0' : *m_p; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_p;
        return true;
    }
    // Between minDigits and maxDigits decimal digits as a number; false when fewer.
    bool digits(int minDigits, int maxDigits, long& value)
    {
        value = 0;
        int count = 0;
        while (count < maxDigits && m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            value = value * 10 + (*m_p - '0');
            ++m_p;
            ++count;
        }
        return count >= minDigits;
    }
    // A fraction after its point: any number of digits, at least one.
    bool fraction(double& value)
    {
        double scale = 0.1;
        value = 0;
        const char* const start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            value += (*m_p - '0') * scale;
            scale /= 10;
            ++m_p;
        }
        if (value >= 1) // only rounding of a long run of nines gets here
            value = 0.9999999999999999;
        return m_p != start;
    }
    void skipBlanks()
    {
        while (m_p != m_end && *m_p == ' ')
            ++m_p;
    }
    // Case-insensitive two-letter word (AM, PM).
    bool word(char a, char b)
    {
        if (m_end - m_p < 2)
            return false;
        const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
        if (lower(m_p[0]) != a || lower(m_p[1]) != b)
            return false;
        m_p += 2;
        return true;
    }
    const char* position() const { return m_p; }
    void reset(const char* p) { m_p = p; }

private:
    const char* m_p;
    const char* m_end;
};

bool scanDate(Scanner& s, WrittenTime& out)
{
    const char* const start = s.position();
    long first = 0;
    if (s.digits(4, 4, first) && s.take('-')) {
        long month = 0;
        long day = 0;
        if (!s.digits(1, 2, month) || !s.take('-') || !s.digits(1, 2, day))
            return false;
        out.date = DateStyle::Iso;
        out.year = first;
        out.dateFirst = static_cast<int>(month);
        out.dateSecond = static_cast<int>(day);
        return true;
    }
    s.reset(start);
    long second = 0;
    long year = 0;
    if (!s.digits(1, 2, first))
        return false;
    const char separator = s.peek();
    if ((separator != '/' && separator != '.') || !s.take(separator) || !s.digits(1, 2, second)
        || !s.take(separator) || !s.digits(4, 4, year))
        return false;
    out.date = separator == '/' ? DateStyle::Slash : DateStyle::Dot;
    out.year = year;
    out.dateFirst = static_cast<int>(first);
    out.dateSecond = static_cast<int>(second);
    return true;
}

bool scanOffset(Scanner& s, WrittenTime& out)
{
    if (s.take('Z') || s.take('z')) {
        out.hasOffset = true;
        return true;
    }
    const char sign = s.peek();
    if (sign != '+' && sign != '-')
        return true;
    s.take(sign);
    long hours = 0;
    long minutes = 0;
    if (!s.digits(2, 2, hours))
        return false;
    if (s.take(':')) {
        if (!s.digits(2, 2, minutes))
            return false;
    } else if (!s.atEnd() && !s.digits(2, 2, minutes)) {
        return false;
    }
    if (hours > 23 || minutes > 59)
        return false;
    out.hasOffset = true;
    out.offsetSeconds = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    // The zone's name after the offset, "+0100 [Europe/London]": the offset times it.
    const char* const beforeZone = s.position();
    s.skipBlanks();
    if (s.take('[')) {
        bool named = false;
        while (!s.atEnd() && s.peek() != ']') {
            s.take(s.peek());
            named = true;
        }
        if (!named || !s.take(']'))
            return false;
    } else {
        s.reset(beforeZone);
    }
    return true;
}

bool scanClock(Scanner& s, WrittenTime& out)
{
    long hour = 0;
    long minute = 0;
    long second = 0;
    if (!s.digits(1, 2, hour) || !s.take(':') || !s.digits(2, 2, minute))
        return false;
    if (s.take(':')) {
        if (!s.digits(2, 2, second))
            return false;
        if ((s.peek() == '.' || s.peek() == ',') && (s.take('.') || s.take(',')) && !s.fraction(out.fraction))
            return false;
        // Milliseconds after a colon, as GENEActiv writes them (13:00:00:500).
        long millis = 0;
        if (s.peek() == ':' && (!s.take(':') || !s.digits(3, 3, millis)))
            return false;
        if (millis > 0)
            out.fraction = static_cast<double>(millis) / 1000;
    }
    const char* const beforeBlanks = s.position();
    s.skipBlanks();
    const bool am = s.word('a', 'm');
    const bool pm = !am && s.word('p', 'm');
    if (am || pm) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (pm ? 12 : 0);
    } else {
        s.reset(beforeBlanks);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    out.hasClock = true;
    out.secondOfDay = hour * 3600 + minute * 60 + second;
    return scanOffset(s, out);
}

struct MonthDay
{
    int month = 0;
    int day = 0;
};

// The month and day of a scanned date read in the order (dot dates: day first).
MonthDay monthDayOf(const WrittenTime& time, DateOrder order)
{
    if (time.date == DateStyle::Dot || (time.date == DateStyle::Slash && order == DateOrder::DayMonth))
        return {time.dateSecond, time.dateFirst};
    return {time.dateFirst, time.dateSecond};
}

bool isCalendarDate(const WrittenTime& time, DateOrder order)
{
    if (time.date == DateStyle::None
        || (time.date == DateStyle::Slash && order != DateOrder::DayMonth && order != DateOrder::MonthDay))
        return false;
    const MonthDay date = monthDayOf(time, order);
    return IsValidDate(time.year, date.month, date.day);
}

} // namespace

bool ScanTime(std::string_view text, WrittenTime& out)
{
    out = WrittenTime{};
    Scanner s(text);
    const char* const start = s.position();
    if (scanDate(s, out)) {
        if (!s.atEnd()) {
            const bool isoSeparator = out.date == DateStyle::Iso && (s.take('T') || s.take('t'));
            if (!isoSeparator) {
                if (s.peek() != ' ')
                    return false;
                s.skipBlanks();
            }
            if (!scanClock(s, out) || !s.atEnd())
                return false;
        }
        // Only whether it is a date: the day number is counted once per date, by the reader.
        return out.date == DateStyle::Slash || isCalendarDate(out, DateOrder::Undecided);
    }
    out = WrittenTime{};
    s.reset(start);
    return scanClock(s, out) && s.atEnd();
}

bool ResolveDate(const WrittenTime& time, DateOrder order, std::int64_t& dayNumber)
{
    if (!isCalendarDate(time, order))
        return false;
    const MonthDay date = monthDayOf(time, order);
    dayNumber = DayNumber(time.year, date.month, date.day);
    return true;
}

} // namespace korvel
