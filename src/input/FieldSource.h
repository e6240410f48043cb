#pragma once
// Where a reader takes its numbers from: the fields of a data file (FieldReader) or
// numbers already held in memory (HeldFields). The readers run the same steps on
// either, so that numbers handed over in memory give the very figures of a file that
// holds them.

#include "input/CycleFigures.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace korvel {

class FieldSource
{
public:
    virtual ~FieldSource() = default;

    // True when no further field follows.
    virtual bool AtEnd() = 0;
    // The next field; throws DataError when none is left (what names what was
    // expected, e.g. "value") or the field is not a finite number.
    virtual double ReadField(const char* what = "value") = 0;
    // Up to count further fields into out, as that many calls of AtEnd and ReadField
    // would read them; fewer only at the end.
    virtual std::size_t ReadFields(double* out, std::size_t count) = 0;
    // ReadFields, each field read also added to figures in order; when it throws,
    // figures are left as they were.
    virtual std::size_t ReadFieldsAdding(double* out, std::size_t count, CycleFigures& figures)
    {
        const std::size_t read = ReadFields(out, count);
        for (std::size_t i = 0; i < read; ++i)
            figures.add(out[i]);
        return read;
    }
    // Line of the last field read (1-based), its position among all fields and its
    // position on its line; all 0 before the first field.
    virtual long line() const = 0;
    virtual long fieldNumber() const = 0;
    virtual long fieldOnLine() const = 0;
    // Moves to the end, counting the fields passed without reading them as numbers.
    virtual long SkipRemainingFields() = 0;
    // True when every line that held fields held exactly two: a file of pairs.
    virtual bool EveryLineHoldsTwoFields() const = 0;
    virtual void close() = 0;
};

// Opens the source of one reading; called by the reader at the moment it opens its file.
using FieldOpener = std::function<std::unique_ptr<FieldSource>()>;

} // namespace korvel
