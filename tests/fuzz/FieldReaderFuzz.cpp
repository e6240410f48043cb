// Fuzz target: the field reader against a plain model of the format.
//
// Byte 0 also picks the way of reading: field by field, or ReadFields in chunks, whose
// quicker way for lines of one plain decimal must give the same fields and failures;
// and whether the chunks are
// read with ReadFieldsAdding, whose figures must be those of the fields read, taken in
// order, and stay as they were when a chunk fails.
//
// The model reads the whole input in memory, one byte at a time, by the rules the
// reader documents; the reader reads the same bytes from a file, in blocks. Both must
// give the same fields, bit for bit, and fail on the same field with the same kind of
// reason. With a first byte of 240 or more the data are moved behind blanks to start
// up to 15 bytes before the end of the reader's first block, so that fields, CR LF pairs and trailing commas
// straddle a block boundary.

#include "FuzzSupport.h"
#include "input/FieldReader.h"
#include "state/Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace korvel;
using namespace korvel::fuzz;

struct Failure
{
    std::string kind; // the reason without the quoted field
    long line = 0;
    long field = 0;
};

struct Place
{
    long line = 0;
    long onLine = 0;
};

struct Reading
{
    std::vector<double> fields;
    std::optional<Failure> failure;
    CycleFigures figures; // of the fields read, when read adding
    std::vector<Place> places; // of each field (the model's)
    bool pairs = false; // every line with fields held two, at the end (the model's)
};

struct Way
{
    std::size_t chunk = 0; // 0: field by field
    bool adding = false;
};

CycleFigures figuresOf(const std::vector<double>& fields, std::size_t count)
{
    CycleFigures figures;
    for (std::size_t i = 0; i < count; ++i)
        figures.add(fields[i]);
    return figures;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string kindOf(const std::string& reason)
{
    for (const char* suffix : {" is not a number", " is out of range"}) {
        if (reason.ends_with(suffix))
            return suffix + 1;
    }
    return reason;
}

Reading model(std::string_view bytes)
{
    Reading out;
    std::size_t pos = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    long line = 1;
    long onLine = 0; // fields on the current line
    bool lineOfTwo = false;
    bool lineNotOfTwo = false;
    bool pendingComma = false;
    bool lastWasCr = false;
    long count = 0;
    auto failWith = [&](std::string kind, long field) {
        out.failure = Failure{std::move(kind), line, field};
        return out;
    };
    for (;;) {
        if (pos == bytes.size()) {
            if (pendingComma)
                return failWith("empty field", count + 1);
            out.pairs = (lineOfTwo || onLine == 2) && !lineNotOfTwo && (onLine == 0 || onLine == 2);
            return out;
        }
        const char c = bytes[pos];
        if (c == ' ' || c == '\t') {
            lastWasCr = false;
        } else if (c == '\r' || c == '\n') {
            if (pendingComma)
                return failWith("empty field", count + 1);
            if (c == '\r' || !lastWasCr)
                ++line;
            lastWasCr = c == '\r';
            lineOfTwo = lineOfTwo || onLine == 2;
            lineNotOfTwo = lineNotOfTwo || (onLine != 0 && onLine != 2);
            onLine = 0;
        } else if (c == ',') {
            if (pendingComma || onLine == 0)
                return failWith("empty field", count + 1);
            pendingComma = true;
            lastWasCr = false;
        } else {
            const std::size_t end = bytes.find_first_of(std::string_view(" \t\r\n,", 5), pos);
            const std::string_view field = bytes.substr(pos, end == std::string_view::npos ? end : end - pos);
            if (field.size() > FieldReader::MaxFieldLength)
                return failWith("field of more than 128 characters", count + 1);
            std::string_view digits = field;
            if (digits.starts_with('+') || digits.starts_with('-'))
                digits.remove_prefix(1);
            const bool number = !digits.empty()
                && (isDigit(digits[0]) || (digits[0] == '.' && digits.size() > 1 && isDigit(digits[1])));
            if (!number)
                return failWith("is not a number", count + 1);
            const char* first = field.data() + (field[0] == '+' ? 1 : 0);
            const char* last = field.data() + field.size();
            double value = 0;
            const auto [stop, ec] = std::from_chars(first, last, value, std::chars_format::general);
            if (ec == std::errc::result_out_of_range)
                return failWith("is out of range", count + 1);
            if (ec != std::errc() || stop != last)
                return failWith("is not a number", count + 1);
            out.fields.push_back(value);
            out.places.push_back({line, ++onLine});
            ++count;
            pendingComma = false;
            pos += field.size();
            lastWasCr = false;
            continue;
        }
        ++pos;
    }
}

// chunk 0: field by field with AtEnd and ReadField; otherwise ReadFields or
// ReadFieldsAdding, chunk fields at a time (the fields of a chunk that fails are lost
// with its exception).
Reading read(const std::string& path, const Way& way, const Reading& expected)
{
    Reading out;
    const std::size_t chunk = way.chunk;
    // Where the reader stands: at the model's place of the last field read.
    const auto checkPlace = [&out, &expected](const FieldReader& reader) {
        require(reader.fieldNumber() == static_cast<long>(out.fields.size()), "field number out of step");
        if (out.fields.empty() || out.fields.size() > expected.places.size())
            return;
        const Place& place = expected.places[out.fields.size() - 1];
        require(reader.line() == place.line && reader.fieldOnLine() == place.onLine,
                "place " + std::to_string(reader.line()) + "/" + std::to_string(reader.fieldOnLine())
                    + ", model " + std::to_string(place.line) + "/" + std::to_string(place.onLine));
    };
    try {
        FieldReader reader(path);
        std::vector<double> buffer(chunk);
        while (chunk > 0) {
            std::size_t read = 0;
            if (way.adding) {
                const CycleFigures before = out.figures;
                try {
                    read = reader.ReadFieldsAdding(buffer.data(), chunk, out.figures);
                } catch (const DataError&) {
                    require(sameBits(out.figures.sum, before.sum)
                                && sameBits(out.figures.maxValue, before.maxValue)
                                && sameBits(out.figures.minValue, before.minValue),
                            "a failed chunk changed the figures");
                    throw;
                }
            } else {
                read = reader.ReadFields(buffer.data(), chunk);
            }
            out.fields.insert(out.fields.end(), buffer.begin(), buffer.begin() + static_cast<long>(read));
            checkPlace(reader);
            if (read < chunk) {
                require(reader.AtEnd(), "a short chunk before the end");
                break;
            }
        }
        while (!reader.AtEnd()) {
            out.fields.push_back(reader.ReadField());
            checkPlace(reader);
        }
        out.pairs = reader.EveryLineHoldsTwoFields();
        // Past the end the reader refuses to go on, with a reason.
        try {
            reader.ReadField();
            fail("a field was read past the end");
        } catch (const DataError& e) {
            require(e.reason() == "value missing: the file ends", "end reason: " + e.reason());
        }
    } catch (const DataError& e) {
        require(!e.reason().empty(), "data error without a reason");
        require(e.file() == path, "data error names another file");
        out.failure = Failure{kindOf(e.reason()), e.line(), e.field()};
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(asText(data + 1, size - 1));
    if (data[0] >= 240)
        bytes.insert(0, FieldReader::BlockSize - (data[0] - 240u), ' ');

    // Field by field, or in chunks of 8, 64 or 512 fields; adding or not.
    Way way;
    way.chunk = data[0] % 4 == 0 ? 0 : std::size_t{1} << (3 * (data[0] % 4));
    way.adding = way.chunk > 0 && data[0] / 4 % 2 == 1;

    const Reading expected = model(bytes);
    const Reading actual = read(MemoryFile::instance().write(bytes), way, expected);

    const bool chunkLost = way.chunk > 0 && actual.failure;
    require(chunkLost ? actual.fields.size() <= expected.fields.size()
                      : actual.fields.size() == expected.fields.size(),
            "field count " + std::to_string(actual.fields.size()) + ", model "
                + std::to_string(expected.fields.size()));
    for (std::size_t i = 0; i < actual.fields.size(); ++i) {
        require(std::isfinite(actual.fields[i]), "non-finite field accepted");
        require(sameBits(actual.fields[i], expected.fields[i]),
                "field " + std::to_string(i + 1) + " differs");
    }
    if (way.adding) {
        const CycleFigures figures = figuresOf(expected.fields, actual.fields.size());
        require(sameBits(actual.figures.sum, figures.sum)
                    && sameBits(actual.figures.maxValue, figures.maxValue)
                    && sameBits(actual.figures.minValue, figures.minValue),
                "figures differ from those of the fields read");
    }
    if (actual.failure.has_value() != expected.failure.has_value())
        fail(actual.failure ? "reader failed: " + actual.failure->kind
                            : "model failed: " + expected.failure->kind);
    if (!actual.failure)
        require(actual.pairs == expected.pairs, "lines of two fields judged otherwise");
    if (actual.failure) {
        const Failure& a = *actual.failure;
        const Failure& e = *expected.failure;
        require(a.kind == e.kind, "reason '" + a.kind + "', model '" + e.kind + "'");
        require(a.line == e.line && a.field == e.field,
                "place " + std::to_string(a.line) + "/" + std::to_string(a.field) + ", model "
                    + std::to_string(e.line) + "/" + std::to_string(e.field));
    }
    return 0;
}
