#pragma once
// Runs of lines that each hold one short plain decimal, [sign] digits [. digits],
// ended by CR LF or LF: the usual data file, converted without a branch per byte.
//
// Method: the line feeds ahead are found 64 bytes at a time (by vector compares where
// the processor has them, else eight bytes to a 64-bit word), so that each line's field
// is known before it is converted. A field of up to 8 bytes is loaded as the one word
// that ends at its last byte, the bytes before it masked off, the point taken out by one
// shift of the digits before it, and the digits combined in pairs, quadruples and halves
// by multiplications; a field of 9 to 16 bytes is read eight digits at a time from its
// start. With vectors, the fields of two lines (four with AVX2) that have the decimals
// of the last field read are converted at once, one to each 64-bit lane, by the same
// steps; a group that does not is read field by field. The bookkeeping of lines and
// fields is the caller's, once per run.
//
// Exactness: every byte of the field is checked to be a digit, the one point (with a
// digit on each side) or a leading sign, so only texts that from_chars reads wholly as
// plain decimals are taken. Their integer m of at most 16 digits is computed exactly in
// 64 bits, and only m <= 2^53 with at most 16 decimals is taken: m and 10^k are then
// exact doubles and the one correctly rounded division m / 10^k gives the correctly
// rounded value, the very double from_chars gives (Clinger's fast path). A multiply by
// 10^-k would round twice and is not used. Any other field ends the run, unread.

#include "data/CycleFigures.h"

#include <cstddef>
#include <optional>

namespace korvel {

// The instructions a run is read with; every kernel gives the same fields and state.
// Word: 64-bit integer words only, on any processor. Sse2: vector compares find the
// line feeds and two fields of the same decimals are converted at once, with the
// x86-64 base instruction set. Avx2: the Sse2 steps in the encoding of processors
// with AVX2 and the BMI bit instructions.
enum class PlainLineKernel
{
    Word,
    Sse2,
    Avx2
};

// The fastest kernel this processor runs.
PlainLineKernel FastestPlainLineKernel();
// The kernel for a file of `bytes` (unknown for a stream): the fastest, except that a file
// that fits in one block of ShortFileBytes takes the base vector kernel. The first use of
// the wider units costs some processors about 40 us while they wake, more than such a
// file wins back (they save about 0.2 ms a megabyte).
inline constexpr std::size_t ShortFileBytes = 256 * 1024;
PlainLineKernel PlainLineKernelFor(std::optional<std::size_t> bytes);
// True when this processor runs kernel.
bool PlainLineKernelRuns(PlainLineKernel kernel);

// Bytes readable before any field and from any place before limit, beyond what the
// lines themselves take.
inline constexpr std::size_t PlainLineBefore = 8;
inline constexpr std::size_t PlainLineReach = 64;

struct PlainLineRun
{
    std::size_t fields = 0; // fields converted into out, one per line
    const char* lastEnd = nullptr; // the end of the last of them (its CR LF or LF follows)
    int decimals = -1; // what the vector kernels expect of the next line: for the next run
};

// Converts the fields of the lines from first, the start of a field, into out: at most
// count, each a whole line whose line feed stands before limit. Stops at count, at the
// first line whose line feed is not before limit, or at the first line that holds
// anything but one short plain decimal (a blank, a second field, an exponent, an empty
// line), which is left unread. decimals: what the last run expected (its result's), -1
// at first; only speed depends on it. With figures, each field converted is also added
// to them, in order.
PlainLineRun ReadPlainLineRun(const char* first, const char* limit, double* out, std::size_t count,
                              PlainLineKernel kernel, int decimals = -1, CycleFigures* figures = nullptr);

} // namespace korvel
