#include "output/HtmlReport.h"

#include "output/CosinorReport.h"
#include "output/SvgText.h"
#include "state/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace korvel {

namespace {

constexpr const char* Style
    = R"(body{font-family:sans-serif;margin:2em auto;max-width:1180px;padding:0 1em;color:#111;line-height:1.4}
h1{font-size:1.6em}h2{font-size:1.25em;border-bottom:1px solid #ccc;padding-bottom:.2em;margin-top:1.6em}
table{border-collapse:collapse;margin:.6em 0;font-size:.92em}
th,td{border:1px solid #ccc;padding:.25em .6em;text-align:left;vertical-align:top}
th{background:#f2f2f2}
table.sortable th{cursor:pointer}
table.sortable th::after{content:" \2195";color:#999}
code,pre{font-family:monospace;font-size:.9em}
pre{white-space:pre-wrap;word-break:break-all;background:#f7f7f7;padding:.5em}
figure{display:inline-block;margin:.6em 1em .6em 0;vertical-align:top;page-break-inside:avoid;break-inside:avoid}
figure svg{max-width:100%;height:auto}
figcaption{font-size:.9em;color:#333}
ul.warnings li{font-family:monospace;font-size:.9em}
@media print{body{margin:0;max-width:none;font-size:10pt}table.sortable th::after{content:""}
h2{page-break-after:avoid;break-after:avoid}table,figure{page-break-inside:avoid;break-inside:avoid}}
)";

// Sorts a table by the clicked column: by the leading number when both cells have one,
// else by text; a second click reverses.
constexpr const char* Script = R"(document.querySelectorAll('table.sortable th').forEach(function(th,col){
th.addEventListener('click',function(){var body=th.closest('table').tBodies[0];
var rows=Array.prototype.slice.call(body.rows);var dir=th.dataset.dir==='1'?-1:1;th.dataset.dir=dir===1?'1':'-1';
rows.sort(function(a,b){var x=a.cells[col].textContent,y=b.cells[col].textContent;
var nx=parseFloat(x),ny=parseFloat(y);if(!isNaN(nx)&&!isNaN(ny))return (nx-ny)*dir;return x.localeCompare(y)*dir;});
rows.forEach(function(r){body.appendChild(r);});});});
)";

std::string fixed(double value, int decimals)
{
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string pText(double p)
{
    return p < 0.0001 ? "&lt; 0.0001" : fixed(p, 4);
}

std::string cell(const std::string& text, const char* tag = "td")
{
    return std::string("<") + tag + ">" + HtmlEscape(text) + "</" + tag + ">";
}

std::string resultTable(const std::vector<SummaryRow>& rows, bool sortable)
{
    std::string html = std::string("<table") + (sortable ? " class=\"sortable\"" : "") + "><thead><tr>";
    for (const char* h : {"Group", "Series", "n", "MESOR (95% CI)", "Amplitude (95% CI)",
                          "Acrophase, h (95% CI)", "p", "Percent rhythm"})
        html += cell(h, "th");
    html += "</tr></thead><tbody>\n";
    for (const SummaryRow& row : rows) {
        html += "<tr>" + cell(row.group) + cell(row.name) + cell(std::to_string(row.fit.n));
        if (row.fit.determined()) {
            const CosinorTexts t = CosinorEstimateTexts(row.fit);
            html += cell(t.mesor) + cell(t.amplitude) + cell(t.acrophase) + cell(t.p) + cell(t.percentRhythm);
        } else {
            html
                += "<td colspan=\"5\">" + HtmlEscape("undetermined: " + row.fit.undeterminedReason) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody></table>\n";
}

std::string estimateRow(const std::string& name, const Estimate& e, int decimals)
{
    return "<tr>" + cell(name)
        + cell(fixed(e.value, decimals) + " (" + fixed(e.interval.first, decimals) + " to "
               + fixed(e.interval.second, decimals) + ")")
        + "</tr>\n";
}

std::string comparisonTable(const PopulationComparison& c)
{
    if (!c.determined())
        return "<p>Comparison undetermined: " + HtmlEscape(c.undeterminedReason) + ".</p>\n";
    std::string html = "<table><thead><tr><th>Test</th><th>F</th><th>df</th><th>p</th></tr></thead><tbody>\n";
    const auto test = [&](const std::string& name, const TestResult& t) {
        html += "<tr>" + cell(name) + cell(fixed(t.f, 2)) + cell(NumberText(t.df1) + ", " + NumberText(t.df2))
            + "<td>" + pText(t.p) + "</td></tr>\n";
    };
    test("MESOR", c.mesor);
    test("Amplitude and acrophase together", c.rhythm);
    test("Amplitude", c.amplitude);
    test("Acrophase", c.acrophase);
    html += "</tbody></table>\n";
    if (c.differences) {
        html += "<table><thead><tr><th>Difference (second minus first)</th><th>Estimate (95% CI)</th>"
                "</tr></thead><tbody>\n";
        html += estimateRow("MESOR", c.differences->mesor, 3);
        html += estimateRow("Amplitude", c.differences->amplitude, 3);
        html += estimateRow("Acrophase (h)", c.differences->acrophaseHours, 2);
        html += "</tbody></table>\n";
    }
    return html;
}

std::string methods(const HtmlReportInput& in)
{
    std::string text = "Each series was fitted by the single-component least-squares cosinor "
                       "y = M + &beta; cos(2&pi;t/&tau;) + &gamma; sin(2&pi;t/&tau;) with &tau; = "
        + HtmlEscape(NumberText(in.periodHours))
        + " h (Nelson et al. 1979), giving the MESOR, amplitude and acrophase with 95% confidence "
          "intervals from the joint confidence region of (&beta;, &gamma;) and the zero-amplitude F test.";
    if (in.phaseSearch)
        text
            += " The acrophase was also found by Korvel's phase search of the standardised (averaged) cycle.";
    if (!in.groups.empty())
        text += " Each group's rhythm is the population-mean cosinor of its subjects' coefficients "
                "(Bingham et al. 1982).";
    if (!in.comparisons.empty())
        text += " Groups were compared as Bingham et al. (1982) describe: MESORs by a one-way F test, "
                "amplitude "
                "and acrophase together by the bivariate F test on (&beta;, &gamma;) (Hotelling's T&sup2; "
                "for two "
                "groups), and amplitudes and acrophases separately; reviewed by Cornelissen (2014).";
    if (in.multiComponent)
        text += " The cosinor of several components was fitted by least squares, with each component's "
                "amplitude and acrophase from its own joint confidence region (Cornelissen 2014).";
    if (in.perCycle)
        text += " Each whole cycle was also fitted alone, and the cycles summarised with t intervals of the "
                "MESOR and amplitude and a circular mean of the acrophases with an interval from their "
                "spread across cycles.";
    if (in.periodogram)
        text += " Periodograms are the generalised Lomb&ndash;Scargle periodogram (Zechmeister &amp; "
                "K&uuml;rster 2009) with the false-alarm bound of Baluev (2008), and the chi-square "
                "periodogram (Sokolove &amp; Bushell 1978) with its Bonferroni 5% line.";
    if (in.restActivity)
        text += " Interdaily stability, intradaily variability, relative amplitude, L5 and M10 are those of "
                "Van Someren et al. (1999), on hourly means of the whole days.";
    return "<p>" + text + "</p>\n";
}

constexpr const char* Literature
    = "<ul>\n<li>Nelson W, Tong YL, Lee JK, Halberg F (1979). Methods for cosinor-rhythmometry. "
      "<i>Chronobiologia</i> 6: 305&ndash;323.</li>\n"
      "<li>Bingham C, Arbogast B, Guill&eacute;n Cornelissen G, Lee JK, Halberg F (1982). Inferential "
      "statistical "
      "methods for estimating and comparing cosinor parameters. <i>Chronobiologia</i> 9: "
      "397&ndash;439.</li>\n"
      "<li>Cornelissen G (2014). Cosinor-based rhythmometry. <i>Theoretical Biology and Medical "
      "Modelling</i> "
      "11: 16.</li>\n";

std::string inlineSvg(const std::string& svg)
{
    if (svg.rfind("<?xml", 0) == 0) {
        const auto end = svg.find("?>");
        if (end != std::string::npos)
            return svg.substr(svg.find_first_not_of("\r\n", end + 2));
    }
    return svg;
}

} // namespace

std::string HtmlEscape(const std::string& text)
{
    return svg::Escaped(text);
}

std::string HtmlReportText(const HtmlReportInput& in)
{
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Korvel study report</title>\n<style>\n";
    html += Style;
    html += "</style>\n</head>\n<body>\n<h1>Korvel study report</h1>\n";

    html += "<h2 id=\"run\">What was run</h2>\n<p>korvel-cli " + HtmlEscape(in.version) + "</p>\n<pre>"
        + HtmlEscape(in.command) + "</pre>\n";
    html += "<table><thead><tr><th>Input</th><th>Bytes</th><th>SHA-256</th></tr></thead><tbody>\n";
    for (const ReportInput& input : in.inputs)
        html += "<tr>" + cell(input.path)
            + (input.digest ? cell(std::to_string(input.digest->size)) + "<td><code>" + input.digest->sha256
                       + "</code></td>"
                            : std::string("<td colspan=\"2\">could not be read</td>"))
            + "</tr>\n";
    html += "</tbody></table>\n";

    html += "<h2 id=\"methods\">Methods</h2>\n" + methods(in) + Literature;
    if (in.periodogram)
        html += "<li>Zechmeister M, K&uuml;rster M (2009). The generalised Lomb-Scargle periodogram. "
                "<i>Astronomy &amp; Astrophysics</i> 496: 577&ndash;584.</li>\n"
                "<li>Baluev RV (2008). Assessing the statistical significance of periodogram peaks. "
                "<i>MNRAS</i> 385: 1279&ndash;1285.</li>\n"
                "<li>Sokolove PG, Bushell WN (1978). The chi square periodogram: its utility for analysis of "
                "circadian rhythms. <i>Journal of Theoretical Biology</i> 72: 131&ndash;160.</li>\n";
    if (in.restActivity)
        html += "<li>Van Someren EJW, Swaab DF, Colenda CC, Cohen W, McCall WV, Rosenquist PB (1999). Bright "
                "light therapy: improved sensitivity to its effects on rest-activity rhythms in Alzheimer "
                "patients by application of nonparametric methods. <i>Chronobiology International</i> 16: "
                "505&ndash;518.</li>\n";
    html += "</ul>\n";

    if (!in.groups.empty()) {
        html += "<h2 id=\"groups\">Groups</h2>\n" + resultTable(in.groups, false);
        for (const GroupComparison& c : in.comparisons) {
            html += "<h3>Comparison of the groups";
            if (!c.variable.empty())
                html += " of " + HtmlEscape(c.variable);
            if (c.groupNames.size() == 2)
                html += " (" + HtmlEscape(c.groupNames[1]) + " minus " + HtmlEscape(c.groupNames[0]) + ")";
            html += "</h3>\n" + comparisonTable(c.comparison);
        }
    }
    html += "<h2 id=\"series\">Series</h2>\n<p>Click a column's heading to sort by it.</p>\n"
        + resultTable(in.series, true);

    if (!in.figures.empty()) {
        html += "<h2 id=\"figures\">Figures</h2>\n";
        for (const ReportFigure& figure : in.figures)
            html += "<figure>\n" + inlineSvg(figure.svg) + "<figcaption>" + HtmlEscape(figure.caption)
                + "</figcaption>\n</figure>\n";
    }
    html += "<h2 id=\"warnings\">Warnings</h2>\n";
    if (in.warnings.empty()) {
        html += "<p>None.</p>\n";
    } else {
        html += "<ul class=\"warnings\">\n";
        for (const std::string& w : in.warnings)
            html += "<li>" + HtmlEscape(w) + "</li>\n";
        html += "</ul>\n";
    }
    html += "<script>\n";
    html += Script;
    html += "</script>\n</body>\n</html>\n";
    return html;
}

} // namespace korvel
