#include "output/SummaryTable.h"

#include "output/CosinorReport.h"
#include "output/CsvWriter.h"

#include <array>

namespace korvel {

namespace {

constexpr std::array<const char*, 8> Header{
    "Group", "Series",        "n", "MESOR (95% CI)", "Amplitude (95% CI)", "Acrophase, h (95% CI)",
    "p",     "Percent rhythm"};

std::string markdownField(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '|' || c == '\\' || c == '*' || c == '_')
            out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

std::string latexField(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
            out += '\\';
            out += c;
            break;
        case '<':
            out += "$<$";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '\\':
            out += "\\textbackslash{}";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::array<std::string, 8> fields(const SummaryRow& row)
{
    const CosinorTexts t = CosinorEstimateTexts(row.fit);
    if (!row.fit.determined())
        return {row.group,
                row.name,
                std::to_string(row.fit.n),
                "undetermined: " + row.fit.undeterminedReason,
                "",
                "",
                "",
                ""};
    return {row.group, row.name,       std::to_string(row.fit.n), t.mesor, t.amplitude, t.acrophase,
            t.p,       t.percentRhythm};
}

template <typename Escape>
std::string joined(const std::array<std::string, 8>& cells, const std::string& lead,
                   const std::string& between, const std::string& end, Escape escape)
{
    std::string line = lead;
    for (std::size_t i = 0; i < cells.size(); ++i)
        line += (i ? between : "") + escape(cells[i]);
    return line + end;
}

} // namespace

std::optional<SummaryForm> SummaryFormOf(const std::string& path)
{
    const auto ends = [&](const std::string& tail) {
        return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends(".csv"))
        return SummaryForm::Csv;
    if (ends(".md"))
        return SummaryForm::Markdown;
    if (ends(".tex"))
        return SummaryForm::Latex;
    return std::nullopt;
}

std::string SummaryTableText(const std::vector<SummaryRow>& rows, SummaryForm form)
{
    std::array<std::string, 8> header;
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = Header[i];
    std::string text;
    switch (form) {
    case SummaryForm::Csv:
        text = joined(header, "", ",", "\n", CsvField);
        for (const SummaryRow& row : rows)
            text += joined(fields(row), "", ",", "\n", CsvField);
        break;
    case SummaryForm::Markdown:
        text = joined(header, "| ", " | ", " |\n", markdownField);
        text += "|---|---|--:|---|---|---|---|--:|\n";
        for (const SummaryRow& row : rows)
            text += joined(fields(row), "| ", " | ", " |\n", markdownField);
        break;
    case SummaryForm::Latex:
        text = "\\begin{tabular}{llrlllll}\n\\hline\n";
        text += joined(header, "", " & ", " \\\\\n\\hline\n", latexField);
        for (const SummaryRow& row : rows)
            text += joined(fields(row), "", " & ", " \\\\\n", latexField);
        text += "\\hline\n\\end{tabular}\n";
        break;
    }
    return text;
}

} // namespace korvel
