#pragma once
// Runs of lines that each hold one short plain decimal, [sign] digits [. digits],
// ended by CR LF or LF: the usual data file, converted without a branch per byte.
//
// Method: the line feeds ahead are found 64 bytes at a time (by SSE2 vector compares on
// x86-64, else eight bytes to a 64-bit word), so that each line's field
// is known before it is converted. A field of up to 8 bytes is loaded as the one word
// that ends at its last byte, the bytes before it masked off, the point taken out by one
// shift of the digits before it, and the digits combined in pairs, quadruples and halves
// by multiplications; a field of 9 to 16 bytes is read eight digits at a time from its
// start. With SSE2, the fields of two lines that have the decimals of the last field
// read are converted at once, one to each 64-bit lane, by the same steps; a pair that
// does not is read field by field. The bookkeeping of lines and fields is the caller's,
// once per run.
//
// Cost, a warm file of 31.5 million lines read by the averaging reader (bench/run):
// the SSE2 way takes 0.64 of the time of the word way, and the word way 0.63 of the time
// of reading field by field with from_chars.
//
// Exactness: every byte of the field is checked to be a digit, the one point (with a
// digit on each side) or a leading sign, so only texts that from_chars reads wholly as
// plain decimals are taken. Their integer m of at most 16 digits is computed exactly in
// 64 bits, and only m <= 2^53 with at most 16 decimals is taken: m and 10^k are then
// exact doubles and the one correctly rounded division m / 10^k gives the correctly
// rounded value, the very double from_chars gives (Clinger's fast path). A multiply by
// 10^-k would round twice and is not used. Any other field ends the run, unread.

#include "input/CycleFigures.h"

#include <cstddef>

namespace korvel {

// Bytes readable before any field and from any place before limit, beyond what the
// lines themselves take.
inline constexpr std::size_t PlainLineBefore = 8;
inline constexpr std::size_t PlainLineReach = 64;

struct PlainLineRun
{
    std::size_t fields = 0; // fields converted into out, one per line
    const char* lastEnd = nullptr; // the end of the last of them (its CR LF or LF follows)
    int decimals = -1; // what the paired way expects of the next line: for the next run
};

// Converts the fields of the lines from first, the start of a field, into out: at most
// count, each a whole line whose line feed stands before limit. Stops at count, at the
// first line whose line feed is not before limit, or at the first line that holds
// anything but one short plain decimal (a blank, a second field, an exponent, an empty
// line), which is left unread. decimals: what the last run expected (its result's), -1
// at first; only speed depends on it. With figures, each field converted is also added
// to them, in order.
PlainLineRun ReadPlainLineRun(const char* first, const char* limit, double* out, std::size_t count,
                              int decimals = -1, CycleFigures* figures = nullptr);

} // namespace korvel
