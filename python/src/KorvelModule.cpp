// The korvel Python module: converts arguments and results and calls the core, the
// same functions korvel-cli calls. No figure is computed here.

#include "analysis/AnalysisOptions.h"
#include "HeldNumbers.h"
#include "output/CsvWriter.h"
#include "output/FileAnalysis.h"
#include "output/ReportWriter.h"

#include <cmath>
#include <optional>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <string>

namespace py = pybind11;

namespace korvel::python {

namespace {

// The figures of one analysis by column name, the report as korvel-cli prints it, and
// the warnings given on the way.
struct Result
{
    py::dict figures;
    std::string report;
    py::list warnings;
};

[[noreturn]] void raise(py::handle type, const std::string& message)
{
    PyErr_SetString(type.ptr(), message.c_str());
    throw py::error_already_set();
}

[[noreturn]] void raiseDataError(const std::string& message)
{
    raise(py::module_::import("korvel._korvel").attr("DataError"), message);
}

py::object cellObject(const ResultCell& cell)
{
    switch (cell.kind) {
    case ResultCell::Kind::Empty:
        return py::none();
    case ResultCell::Kind::Number:
        return py::float_(cell.number);
    case ResultCell::Kind::Text:
        return py::str(cell.text);
    case ResultCell::Kind::Flag:
        return py::bool_(cell.flag);
    case ResultCell::Kind::Missing:
        return py::float_(std::nan(""));
    }
    return py::none();
}

AnalysisOptions analysisOptions(const NumericRequest& request, bool cosinor)
{
    AnalysisOptions options;
    const std::string fault = OptionsFromNumbers(request, options);
    if (!fault.empty())
        raise(PyExc_ValueError, fault);
    if (cosinor)
        raise(PyExc_NotImplementedError, "the least-squares cosinor is not part of this build");
    return options;
}

// The warnings go to Python's warnings machinery too, named as korvel-cli names them.
Result toResult(const FileOutcome& outcome, bool thresholdTicked)
{
    Result result;
    for (const std::string& warning : outcome.warnings) {
        result.warnings.append(warning);
        const std::string text = outcome.path.empty() ? warning : outcome.path + ": " + warning;
        if (PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 2) != 0)
            throw py::error_already_set();
    }
    if (outcome.error || !outcome.analysis) {
        const std::string reason = outcome.error.value_or("not analysed");
        raiseDataError(outcome.path.empty() ? reason : outcome.path + ": " + reason);
    }
    const std::vector<ResultCell> cells = ResultCells(outcome, CsvColumns{thresholdTicked, false});
    const std::vector<ResultColumn> columns = ResultColumns(CsvColumns{thresholdTicked, false});
    for (std::size_t i = 0; i < columns.size(); ++i)
        result.figures[py::str(std::string(columns[i].name))] = cellObject(cells[i]);
    result.report = PrintedReport(outcome.analysis->report);
    return result;
}

Result analyse(const py::object& values, double period, double spacing, double firstPoint,
               const py::object& times, std::optional<double> average, double skip,
               std::optional<double> threshold, bool cosinor, const std::optional<std::string>& name)
{
    const AnalysisOptions options
        = analysisOptions({period, spacing, firstPoint, !times.is_none(), average, skip, threshold}, cosinor);
    const HeldNumbers heldValues(values, "values");
    std::optional<HeldNumbers> heldTimes;
    if (!times.is_none())
        heldTimes.emplace(times, "times");
    FileOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = AnalyseValues(options, heldValues.span(),
                                heldTimes ? heldTimes->span() : std::span<const double>{}, name.value_or(""));
    }
    return toResult(outcome, options.thresholdTicked);
}

Result analyseFile(const std::string& path, double period, double spacing, double firstPoint, bool times,
                   std::optional<double> average, double skip, std::optional<double> threshold, bool cosinor)
{
    const AnalysisOptions options
        = analysisOptions({period, spacing, firstPoint, times, average, skip, threshold}, cosinor);
    FileOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = AnalyseFile(options, path);
    }
    return toResult(outcome, options.thresholdTicked);
}

py::tuple columnNames()
{
    py::list names;
    for (const ResultColumn& column : ResultColumns(CsvColumns{}))
        names.append(std::string(column.name));
    return py::tuple(names);
}

py::dict columnKinds()
{
    py::dict kinds;
    for (const ResultColumn& column : ResultColumns(CsvColumns{})) {
        const char* kind = column.kind == ResultCell::Kind::Number ? "number"
            : column.kind == ResultCell::Kind::Flag                ? "flag"
                                                                   : "text";
        kinds[py::str(std::string(column.name))] = kind;
    }
    return kinds;
}

const char* const AnalyseDoc = R"(Analyse a series of values held in memory.

values: the measurements, any sequence of numbers; a one-dimensional float64 buffer
    (a numpy array, array.array('d')) is read where it lies, without a copy.
period: the period of the cycle in hours, above 0 (default 24).
spacing: minutes between two values, above 0 (default 6); not used with times.
first_point: clock time of the first value in hours (default 0).
times: clock times in hours (0 to 24, past midnight at most once), one for each
    value; the values are then taken an hour apart, whatever spacing says.
average: average this many cycles point by point (1 or more; may have a fraction).
skip: skip this many leading cycles first (0 or more). With average None and skip 0
    one cycle is read, as korvel-cli reads without --average and --skip.
threshold: percent of the range: also find the clock time (hours) at which the
    fitted wave rises through it.
name: the file name that heads the report; without it the report has the header of
    typed data.

The values are read as a file holding one value (or a time and a value) on each line
would be: the figures are those korvel-cli gives for that file, to the last bit, and a
reason names the line and field of that file.

Returns a Result. Raises DataError (a ValueError) with the reason korvel-cli prints
when the data cannot be analysed, ValueError for an option out of its range.)";

const char* const AnalyseFileDoc = R"(Analyse a data file as korvel-cli does.

path: a plain text file of decimal numbers: one value on each line, or with times=True
    a clock time in hours and a value on each line.
The other options are those of analyse (period in hours, spacing in minutes,
first_point in hours, average, skip, threshold in percent); times is True for a file of
time marks and values.

Returns a Result whose figures and report equal korvel-cli's for the file. Raises
DataError (a ValueError) with korvel-cli's message "PATH: reason" when the file cannot
be analysed.)";

} // namespace

} // namespace korvel::python

PYBIND11_MODULE(_korvel, m)
{
    using namespace korvel::python;
    m.doc() = "Acrophase of circadian rhythms: the analysis of korvel-cli, called from Python.";

    const py::object dataError = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "korvel._korvel.DataError",
        "Data that cannot be analysed; the message is the reason korvel-cli prints.", PyExc_ValueError,
        nullptr));
    m.add_object("DataError", dataError);

    py::class_<Result>(
        m, "Result", "The figures of one analysis, by the names of korvel-cli's CSV columns, and its report.")
        .def_property_readonly(
            "report", [](const Result& r) { return r.report; },
            "The report exactly as korvel-cli prints it for this file, ending with a newline.")
        .def_property_readonly(
            "warnings", [](const Result& r) { return r.warnings; },
            "Notices given on the way, one line each.")
        .def(
            "to_dict", [](const Result& r) { return r.figures.attr("copy")(); },
            "The figures by column name: float, str, bool, None where the CSV is empty, nan where it says "
            "NA.")
        .def("__getattr__",
             [](const Result& r, const py::str& name) -> py::object {
                 if (!r.figures.contains(name))
                     raise(PyExc_AttributeError, "Result has no figure " + std::string(name));
                 return r.figures[name];
             })
        .def("__dir__",
             [](const Result& r) {
                 py::list names = py::list(r.figures.attr("keys")());
                 for (const char* extra : {"report", "warnings", "to_dict"})
                     names.append(extra);
                 return names;
             })
        .def("__repr__",
             [](const Result& r) { return "<korvel.Result " + std::string(py::repr(r.figures)) + ">"; });

    m.def("analyse", &analyse, AnalyseDoc, py::arg("values"), py::kw_only(), py::arg("period") = 24.0,
          py::arg("spacing") = 6.0, py::arg("first_point") = 0.0, py::arg("times") = py::none(),
          py::arg("average") = py::none(), py::arg("skip") = 0.0, py::arg("threshold") = py::none(),
          py::arg("cosinor") = false, py::arg("name") = py::none());
    m.def("analyse_file", &analyseFile, AnalyseFileDoc, py::arg("path"), py::kw_only(),
          py::arg("period") = 24.0, py::arg("spacing") = 6.0, py::arg("first_point") = 0.0,
          py::arg("times") = false, py::arg("average") = py::none(), py::arg("skip") = 0.0,
          py::arg("threshold") = py::none(), py::arg("cosinor") = false);
    m.def("columns", &columnNames, "The names of the figures of a Result, in the order of korvel-cli's CSV.");
    m.def("column_kinds", &columnKinds, "The kind of each column's figures: 'number', 'text' or 'flag'.");
}
