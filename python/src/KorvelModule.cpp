// The korvel Python module: converts arguments and results and calls the core, the
// same functions korvel-cli calls. No figure is computed here.

#include "analysis/Cosinor.h"
#include "analysis/CosinorErrors.h"
#include "analysis/PopulationComparison.h"
#include "analysis/PopulationCosinor.h"
#include "analysis/SeriesComparison.h"
#include "FigureBindings.h"
#include "HeldNumbers.h"
#include "input/FileBatches.h"
#include "input/TableColumns.h"
#include "input/TableOptionTexts.h"
#include "input/TablePreamble.h"
#include "output/CosinorReport.h"
#include "output/CsvWriter.h"
#include "output/FigureDrawing.h"
#include "output/Outcomes.h"
#include "output/ReportWriter.h"
#include "output/SeriesComparisonOutput.h"
#include "output/StudyColumns.h"
#include "output/StudyReport.h"
#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"
#include "pipeline/StandardInput.h"
#include "pipeline/TableAnalysis.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <string>
#include <thread>

namespace py = pybind11;

namespace korvel::python {

namespace {

// Texts of the core are bytes as korvel-cli writes them: UTF-8 where the input was. A
// path becomes the str that os.fsdecode makes of it (bytes that are not UTF-8 kept as
// lone surrogates), so that it names the same file again; every other text (reports,
// warnings, reasons, column names) shows such bytes as U+FFFD, as a UTF-8 terminal shows
// korvel-cli's output, so that it prints and writes to any UTF-8 file.
py::str decoded(PyObject* text)
{
    if (!text)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

py::str pathText(const std::string& bytes)
{
    return decoded(PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size())));
}

py::str text(const std::string& bytes)
{
    return decoded(PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace"));
}

// A path as the bytes the system opens: a str (lone surrogates back to their bytes, as
// os.fsencode does), bytes or an os.PathLike.
std::string pathBytes(const py::handle& path)
{
    PyObject* converted = nullptr;
    if (!PyUnicode_FSConverter(path.ptr(), &converted))
        throw py::error_already_set();
    const auto bytes = py::reinterpret_steal<py::bytes>(converted);
    return std::string(bytes);
}

std::vector<std::string> pathsBytes(const std::vector<py::object>& paths)
{
    std::vector<std::string> files;
    files.reserve(paths.size());
    for (const py::object& path : paths)
        files.push_back(pathBytes(path));
    return files;
}

[[noreturn]] void raise(py::handle type, const std::string& message)
{
    PyErr_SetObject(type.ptr(), text(message).ptr());
    throw py::error_already_set();
}

[[noreturn]] void raiseDataError(const std::string& message)
{
    raise(py::module_::import("korvel._korvel").attr("DataError"), message);
}

py::object cellObject(const ResultCell& cell, bool path)
{
    switch (cell.kind) {
    case ResultCell::Kind::Empty:
        return py::none();
    case ResultCell::Kind::Number:
        return py::float_(cell.number);
    case ResultCell::Kind::Text:
        return path ? pathText(cell.text) : text(cell.text);
    case ResultCell::Kind::Flag:
        return py::bool_(cell.flag);
    case ResultCell::Kind::Missing:
        return py::float_(std::nan(""));
    }
    return py::none();
}

// The study keywords of analyse, analyse_file and analyse_table.
struct StudyKeywords
{
    std::optional<int> harmonics;
    std::optional<std::vector<double>> components;
    bool perCycle = false;
    bool periodogram = false;
    std::optional<std::pair<double, double>> periodRange;
    bool restActivity = false;
    double binMinutes = 60;
};

// period: hours, or "auto" for the Lomb-Scargle peak (the phase search keeps 24 h).
double periodHoursOf(const py::object& period, StudyRequest& study)
{
    if (py::isinstance<py::str>(period)) {
        if (std::string(py::str(period)) != "auto")
            raise(PyExc_ValueError, "period must be hours or 'auto', not " + std::string(py::str(period)));
        study.autoPeriod = true;
        return 24;
    }
    return period.cast<double>();
}

AnalysisOptions analysisOptions(const NumericRequest& request, bool cosinor, StudyRequest study = {},
                                const StudyKeywords& keywords = {})
{
    AnalysisOptions options;
    const std::string fault = OptionsFromNumbers(request, options);
    if (!fault.empty())
        raise(PyExc_ValueError, fault);
    study.harmonics = keywords.harmonics.value_or(0);
    study.components = keywords.components.value_or(std::vector<double>{});
    study.perCycle = keywords.perCycle;
    study.periodogram = keywords.periodogram;
    if (keywords.periodRange) {
        study.range.minHours = keywords.periodRange->first;
        study.range.maxHours = keywords.periodRange->second;
    }
    study.restActivity = keywords.restActivity;
    study.binMinutes = keywords.binMinutes;
    if (const std::string studyFault = StudyRequestFault(study); !studyFault.empty())
        raise(PyExc_ValueError, studyFault);
    options.study = study;
    options.cosinor = cosinor || StudyNeedsCosinor(study);
    return options;
}

py::dict figuresDict(const std::vector<ResultColumn>& columns, const std::vector<ResultCell>& cells)
{
    py::dict figures;
    for (std::size_t i = 0; i < columns.size(); ++i)
        figures[py::str(std::string(columns[i].name))] = cellObject(cells[i], columns[i].name == "file");
    return figures;
}

void setFigures(Result& result, const std::vector<ResultColumn>& columns,
                const std::vector<ResultCell>& cells)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool file = columns[i].name == "file";
        py::object figure = cellObject(cells[i], file);
        if (file)
            result.file = figure;
        result.figures[py::str(std::string(columns[i].name))] = std::move(figure);
    }
}

// A warning to Python's warnings machinery, beginning with the name of its series as
// korvel-cli names it, so that the filter that shows a warning once for each place and
// text keeps those of different series apart.
void warnNamed(const std::string& series, const std::string& warning)
{
    const py::str named = text(series + ": " + warning);
    if (PyErr_WarnEx(PyExc_UserWarning, PyUnicode_AsUTF8(named.ptr()), 2) != 0)
        throw py::error_already_set();
}

// The warnings of a result go to Python's warnings machinery too.
void warn(Result& result, const std::string& series, const std::string& warning)
{
    result.warnings.append(text(warning));
    warnNamed(series, warning);
}

// How korvel-cli names the outcome in its diagnostics: the file, or FILE:COLUMN for a
// table's series; values held in memory by their name, else "values".
std::string diagnosticName(const FileOutcome& outcome)
{
    const std::string& series = outcome.parameters.series;
    const std::string file = outcome.path.empty() ? "values" : outcome.path;
    return series.empty() ? file : file + ":" + series;
}

std::optional<PooledPart> pooledPart(const std::optional<CosinorFit>& fit)
{
    if (!fit)
        return std::nullopt;
    return PooledPart{fit->periodHours, fit->determined(), fit->coefficients};
}

Result toResult(const FileOutcome& outcome, const AnalysisOptions& options)
{
    Result result;
    // A table's columns left out: named as korvel-cli names them, not the result's own.
    for (const ColumnWarning& warning : outcome.columnWarnings)
        warnNamed(outcome.path + ":" + warning.column, warning.text);
    for (const std::string& warning : outcome.warnings)
        warn(result, diagnosticName(outcome), warning);
    if (outcome.error || !(outcome.analysis || outcome.methodNotRun)) {
        const std::string reason = outcome.error.value_or("not analysed");
        raiseDataError(outcome.path.empty() ? reason : outcome.path + ": " + reason);
    }
    // A table's series has its clock, missing and group figures too.
    CsvColumns columns = ColumnsFor(options);
    columns.table = !outcome.parameters.clock.empty();
    const std::vector<ResultColumn> names = ResultColumns(columns);
    setFigures(result, names, ResultCells(outcome, columns));
    for (const std::vector<ResultCell>& row : StudyRows(outcome, columns))
        result.rows.append(figuresDict(names, row));
    if (outcome.parameters.missing)
        result.missing = py::int_(*outcome.parameters.missing);
    result.report = text(PrintedReport(FileReport(outcome)));
    result.cosinor = pooledPart(outcome.cosinor);
    result.path = outcome.path;
    result.series = outcome.parameters.series;
    return result;
}

// A Result as a tuple of its fields, for pickle and copy (through __reduce__); the
// cosinor's part as (period, determined, mesor, beta, gamma).
py::tuple resultState(const Result& r)
{
    py::object cosinor = py::none();
    if (r.cosinor)
        cosinor = py::make_tuple(r.cosinor->periodHours, r.cosinor->determined, r.cosinor->coefficients.mesor,
                                 r.cosinor->coefficients.beta, r.cosinor->coefficients.gamma);
    return py::make_tuple(r.figures, r.report, r.warnings, r.file, r.missing, cosinor, r.rows,
                          py::bytes(r.path), py::bytes(r.series));
}

Result resultFromState(const py::tuple& state)
{
    if (state.size() != 6 && state.size() != 9)
        raise(PyExc_ValueError, "a Result's state has 9 fields, not " + std::to_string(state.size()));
    Result r;
    r.figures = state[0].cast<py::dict>();
    r.report = state[1].cast<py::str>();
    r.warnings = state[2].cast<py::list>();
    r.file = state[3];
    r.missing = state[4];
    if (!state[5].is_none()) {
        const auto c = state[5].cast<py::tuple>();
        r.cosinor = PooledPart{c[0].cast<double>(),
                               c[1].cast<bool>(),
                               {c[2].cast<double>(), c[3].cast<double>(), c[4].cast<double>()}};
    }
    if (state.size() == 9) {
        r.rows = state[6].cast<py::list>();
        r.path = state[7].cast<std::string>();
        r.series = state[8].cast<std::string>();
    }
    return r;
}

double periodOf(double periodHours)
{
    AnalysisOptions unused;
    const std::string fault = SetNumericOption(unused, "period", periodHours);
    if (!fault.empty())
        raise(PyExc_ValueError, fault);
    return periodHours;
}

// A name given to values held in memory: as a path is given (a file name heads the
// report), "" for None.
std::string nameBytes(const py::object& name)
{
    return name.is_none() ? std::string() : pathBytes(name);
}

// The pairs whose value is NaN are left out and counted, as the table reader leaves out
// and counts its missing values.
struct PresentPairs
{
    std::vector<double> hours;
    std::vector<double> values;
    long missing = 0;
};

PresentPairs presentPairs(std::span<const double> hours, std::span<const double> values)
{
    PresentPairs present;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i])) {
            ++present.missing;
            continue;
        }
        present.hours.push_back(hours[i]);
        present.values.push_back(values[i]);
    }
    return present;
}

Result cosinor(const py::object& times, const py::object& values, double period, const py::object& name)
{
    const HeldNumbers heldTimes(times, "t");
    const HeldNumbers heldValues(values, "y");
    if (heldTimes.span().size() != heldValues.span().size())
        raise(PyExc_ValueError,
              std::to_string(heldTimes.span().size()) + " times for "
                  + std::to_string(heldValues.span().size()) + " values");
    const double periodHours = periodOf(period);
    const std::string series = nameBytes(name);
    Result result;
    CosinorFit fit;
    std::optional<CoefficientErrors> errors;
    long missing = 0;
    {
        py::gil_scoped_release unlocked;
        const std::span<const double> values = heldValues.span();
        // The errors from the fit's own sums: one pass over the values.
        CosinorFitAndSums fitted;
        if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
            const PresentPairs present = presentPairs(heldTimes.span(), values);
            missing = present.missing;
            fitted = FitCosinorKeepingSums(present.hours, present.values, periodHours);
        } else {
            fitted = FitCosinorKeepingSums(heldTimes.span(), values, periodHours);
        }
        fit = std::move(fitted.fit);
        errors = MomentCosinorErrors(fitted.sums, fit);
    }
    if (!fit.determined())
        warn(result, series.empty() ? "y" : series, "cosinor undetermined: " + fit.undeterminedReason);
    setFigures(result, CosinorColumns(), CosinorCells(fit, errors));
    result.report = text(PrintedReport(CosinorBlock(fit, CosinorKind::OneSeries)));
    if (!series.empty())
        result.file = pathText(series);
    result.path = series;
    result.missing = py::int_(missing);
    result.cosinor = pooledPart(fit);
    return result;
}

// As korvel-cli --population: the fits whose cosinor is determined make the population.
Result populationCosinor(const py::iterable& fits)
{
    std::vector<CosinorCoefficients> subjects;
    std::optional<double> periodHours;
    std::size_t count = 0;
    bool allSeries = true; // every fit a table's series: the block counts series, not files
    for (const py::handle item : fits) {
        if (!py::isinstance<Result>(item)) {
            PyErr_Format(PyExc_TypeError, "population_cosinor takes Results, not %s",
                         Py_TYPE(item.ptr())->tp_name);
            throw py::error_already_set();
        }
        const Result& fit = item.cast<const Result&>();
        if (!fit.cosinor)
            raise(PyExc_ValueError,
                  "a result without a cosinor: analyse with cosinor=True, or use korvel.cosinor");
        if (periodHours && *periodHours != fit.cosinor->periodHours)
            raise(PyExc_ValueError,
                  "the fits have different periods: " + RoundTripText(*periodHours) + " and "
                      + RoundTripText(fit.cosinor->periodHours) + " h");
        periodHours = fit.cosinor->periodHours;
        ++count;
        allSeries = allSeries && fit.figures.contains("series") && !fit.figures["series"].is_none();
        if (fit.cosinor->determined)
            subjects.push_back(fit.cosinor->coefficients);
    }
    const CosinorFit population = FitPopulationCosinor(subjects, periodHours.value_or(0));
    if (!population.determined())
        raiseDataError("population cosinor undetermined: " + population.undeterminedReason + " ("
                       + std::to_string(subjects.size()) + " of " + std::to_string(count)
                       + " fits with a determined cosinor)");
    Result result;
    // Of a table's series, the row korvel-cli --table writes: with the table's columns, empty.
    const bool ofSeries = allSeries && count > 0;
    const CsvColumns columns{.cosinor = true, .table = ofSeries};
    setFigures(result, ResultColumns(columns), PopulationCells(population, columns));
    result.report = text(PrintedReport(CosinorBlock(
        population, allSeries && count > 0 ? CosinorKind::PopulationOfSeries : CosinorKind::Population)));
    result.cosinor = pooledPart(population);
    return result;
}

// With figures=True (options.drawGraph), the result keeps what its figures draw.
Result withFigures(Result result, const AnalysisOptions& options, bool isTable, const std::string& path,
                   const FileOutcome& outcome)
{
    if (options.drawGraph)
        result.drawn = HeldFigures(options, isTable, path, {outcome}).front();
    return result;
}

Result analyse(const py::object& values, const py::object& periodGiven, double spacing, double firstPoint,
               const py::object& times, std::optional<double> average, double skip,
               std::optional<double> threshold, bool cosinor, const py::object& name, bool figures,
               std::optional<int> harmonics, std::optional<std::vector<double>> components, bool perCycle,
               bool periodogram, std::optional<std::pair<double, double>> periodRange, bool restActivity,
               double binMinutes)
{
    StudyRequest study;
    const double period = periodHoursOf(periodGiven, study);
    AnalysisOptions options = analysisOptions(
        {period, spacing, firstPoint, !times.is_none(), average, skip, threshold}, cosinor, study,
        {harmonics, std::move(components), perCycle, periodogram, periodRange, restActivity, binMinutes});
    options.drawGraph = figures;
    const HeldNumbers heldValues(values, "values");
    std::optional<HeldNumbers> heldTimes;
    if (!times.is_none())
        heldTimes.emplace(times, "times");
    const std::string fileName = nameBytes(name);
    FileOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = AnalyseValues(options, heldValues.span(),
                                heldTimes ? heldTimes->span() : std::span<const double>{}, fileName,
                                RecordingSource::Python);
    }
    return withFigures(toResult(outcome, options), options, false, fileName, outcome);
}

// The keywords of the clock, of long tables and of a device's export (device=,
// skip_lines=, mask_column= a column or a list of them).
struct TableKeywords
{
    std::optional<std::string> timezone;
    std::optional<std::string> clock;
    py::object subjectColumn = py::none();
    py::object groupColumn = py::none();
    std::optional<std::string> device;
    std::optional<long> skipLines;
    py::object maskColumns = py::none();
    std::optional<unsigned> threads; // reading one table; none: one per core for a large file
};

// The table reader's options as the keywords give them.
TableOptions tableOptions(const std::optional<std::string>& delimiter, bool decimalComma, bool header,
                          const py::object& timeColumn, const py::object& dateColumn,
                          const std::optional<std::vector<py::object>>& valueColumns,
                          const std::optional<std::string>& dateOrder, const TableKeywords& more)
{
    // A column by its name or its 1-based number.
    const auto columnText = [](const py::handle& column) { return std::string(py::str(column)); };
    TableOptions table;
    if (more.device) {
        const auto named = DeviceFromText(*more.device);
        if (!named)
            raise(PyExc_ValueError, "device must be one of " + DeviceNames() + ", not " + *more.device);
        table.device = *named;
    }
    if (more.skipLines) {
        if (*more.skipLines < 0)
            raise(PyExc_ValueError, "skip_lines must be 0 or more");
        table.skipLines = *more.skipLines;
    }
    if (py::isinstance<py::str>(more.maskColumns) || py::isinstance<py::int_>(more.maskColumns))
        table.maskColumns.push_back(columnText(more.maskColumns));
    else if (!more.maskColumns.is_none())
        for (const py::handle column : more.maskColumns)
            table.maskColumns.push_back(columnText(column));
    if (delimiter) {
        table.delimiter = DelimiterFromText(*delimiter);
        if (!table.delimiter)
            raise(PyExc_ValueError, "delimiter must be ',', ';' or tab, not " + *delimiter);
    }
    table.decimalComma = decimalComma;
    table.header = header;
    if (!timeColumn.is_none())
        table.timeColumn = columnText(timeColumn);
    if (!dateColumn.is_none())
        table.dateColumn = columnText(dateColumn);
    if (valueColumns)
        for (const py::object& column : *valueColumns)
            table.valueColumns.push_back(columnText(column));
    if (dateOrder) {
        const auto order = DateOrderFromText(*dateOrder);
        if (!order)
            raise(PyExc_ValueError, "date_order must be dmy or mdy, not " + *dateOrder);
        table.dateOrder = *order;
    }
    if (more.timezone)
        table.timeZone = *more.timezone;
    if (more.clock) {
        const auto clock = ClockFromText(*more.clock);
        if (!clock)
            raise(PyExc_ValueError, "clock must be local or elapsed, not " + *more.clock);
        table.clock = *clock;
    }
    if (!more.subjectColumn.is_none())
        table.subjectColumn = columnText(more.subjectColumn);
    if (!more.groupColumn.is_none())
        table.groupColumn = columnText(more.groupColumn);
    if (!table.groupColumn.empty() && table.subjectColumn.empty())
        raise(PyExc_ValueError, "group_column needs subject_column");
    if (more.threads) {
        if (*more.threads < 1)
            raise(PyExc_ValueError, "threads must be 1 or more");
        table.threads = *more.threads;
    }
    if (const std::string fault = TableOptionsFault(table); !fault.empty())
        raise(PyExc_ValueError, fault);
    return table;
}

// A numpy array that owns the vector's numbers, without copying them.
py::array_t<double> arrayOf(std::vector<double>&& numbers)
{
    auto* owned = new std::vector<double>(std::move(numbers));
    const py::capsule owner(owned, [](void* p) { delete static_cast<std::vector<double>*>(p); });
    return py::array_t<double>(static_cast<py::ssize_t>(owned->size()), owned->data(), owner);
}

// A numpy array over numbers that others may share, kept as long as the array lives.
py::array_t<double> sharedArrayOf(std::shared_ptr<const std::vector<double>>&& numbers)
{
    auto* owned = new std::shared_ptr<const std::vector<double>>(std::move(numbers));
    const py::capsule owner(
        owned, [](void* p) { delete static_cast<std::shared_ptr<const std::vector<double>>*>(p); });
    py::array_t<double> array(static_cast<py::ssize_t>((*owned)->size()), (*owned)->data(), owner);
    // The numbers are shared: the array is read-only.
    py::detail::array_proxy(array.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return array;
}

py::list readTable(const py::object& path, const std::optional<std::string>& delimiter, bool decimalComma,
                   bool header, const py::object& timeColumn, const py::object& dateColumn,
                   const std::optional<std::vector<py::object>>& valueColumns,
                   const std::optional<std::string>& dateOrder, const std::optional<std::string>& timezone,
                   const std::optional<std::string>& clock, const py::object& subjectColumn,
                   const py::object& groupColumn, const std::optional<std::string>& device,
                   std::optional<long> skipLines, const py::object& maskColumns,
                   std::optional<unsigned> threads)
{
    const TableOptions table = tableOptions(
        delimiter, decimalComma, header, timeColumn, dateColumn, valueColumns, dateOrder,
        {timezone, clock, subjectColumn, groupColumn, device, skipLines, maskColumns, threads});
    const std::string given = pathBytes(path);
    const std::string file = ReadingPath(given);
    TableColumnsRead read;
    try {
        py::gil_scoped_release unlocked;
        read = ReadTableColumns(file, table);
    } catch (const DataError& e) {
        raiseDataError(e.what());
    }
    for (const LeftOutColumn& left : read.leftOut)
        warnNamed(given + ":" + left.column.name, "left out: " + left.reason);
    py::list series;
    // One times array for the columns that share it (a table's, or a subject's).
    const std::vector<double>* timesOf = nullptr;
    py::object times;
    for (TableColumnValues& column : read.columns) {
        py::dict one;
        one["name"] = text(column.column.name);
        if (column.hours.get() != timesOf) {
            timesOf = column.hours.get();
            times = sharedArrayOf(std::move(column.hours));
        }
        one["times"] = times;
        one["values"] = arrayOf(std::move(column.values));
        one["missing"] = column.missing;
        one["device"] = DeviceName(read.device);
        py::dict metadata;
        for (const auto& [key, value] : read.metadata)
            metadata[text(key)] = text(value);
        one["metadata"] = metadata;
        series.append(one);
    }
    return series;
}

py::list analyseTable(const py::object& path, const py::object& periodGiven, std::optional<double> average,
                      double skip, std::optional<double> threshold,
                      const std::optional<std::string>& delimiter, bool decimalComma, bool header,
                      const py::object& timeColumn, const py::object& dateColumn,
                      const std::optional<std::vector<py::object>>& valueColumns,
                      const std::optional<std::string>& dateOrder, const std::optional<std::string>& timezone,
                      const std::optional<std::string>& clock, const py::object& subjectColumn,
                      const py::object& groupColumn, const py::object& name,
                      const std::optional<std::string>& device, std::optional<long> skipLines,
                      const py::object& maskColumns, bool figures, std::optional<int> harmonics,
                      std::optional<std::vector<double>> components, bool perCycle, bool periodogram,
                      std::optional<std::pair<double, double>> periodRange, bool restActivity,
                      double binMinutes, std::optional<unsigned> threads)
{
    // The times give the spacing and the first point; a table always has its cosinor.
    StudyRequest study;
    const double period = periodHoursOf(periodGiven, study);
    AnalysisOptions options = analysisOptions(
        {period, 6, 0, false, average, skip, threshold}, true, study,
        {harmonics, std::move(components), perCycle, periodogram, periodRange, restActivity, binMinutes});
    options.table = tableOptions(
        delimiter, decimalComma, header, timeColumn, dateColumn, valueColumns, dateOrder,
        {timezone, clock, subjectColumn, groupColumn, device, skipLines, maskColumns, threads});
    options.drawGraph = figures;
    const std::string file = pathBytes(path);
    // What the results, reports, warnings and figures call the table.
    const std::optional<std::string> called = name.is_none() ? std::nullopt : std::optional(nameBytes(name));
    std::vector<FileOutcome> outcomes;
    std::vector<std::shared_ptr<const FigureHeld>> held;
    {
        py::gil_scoped_release unlocked;
        outcomes = AnalyseTable(options, file);
        if (called)
            for (FileOutcome& outcome : outcomes)
                RenameOutcome(outcome, *called);
        if (figures)
            held = HeldFigures(options, true, file, outcomes);
    }
    py::list results;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        Result result = toResult(outcomes[i], options);
        if (figures)
            result.drawn = held[i];
        results.append(std::move(result));
    }
    return results;
}

Result analyseFile(const py::object& path, const py::object& periodGiven, double spacing, double firstPoint,
                   bool times, std::optional<double> average, double skip, std::optional<double> threshold,
                   bool cosinor, bool figures, std::optional<int> harmonics,
                   std::optional<std::vector<double>> components, bool perCycle, bool periodogram,
                   std::optional<std::pair<double, double>> periodRange, bool restActivity, double binMinutes)
{
    StudyRequest study;
    const double period = periodHoursOf(periodGiven, study);
    AnalysisOptions options = analysisOptions(
        {period, spacing, firstPoint, times, average, skip, threshold}, cosinor, study,
        {harmonics, std::move(components), perCycle, periodogram, periodRange, restActivity, binMinutes});
    options.drawGraph = figures;
    const std::string file = pathBytes(path);
    FileOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = AnalyseFile(options, file);
    }
    return withFigures(toResult(outcome, options), options, false, file, outcome);
}

// The CSV rows korvel-cli writes for these files (without the header), made with the GIL
// released for the whole batch: the work of one task of korvel.dask. A file that cannot
// be analysed is a row with its error, as in the CSV; nothing is raised for it.
py::bytes csvRows(const std::vector<py::object>& paths, double period, double spacing, double firstPoint,
                  bool times, std::optional<double> average, double skip, std::optional<double> threshold,
                  bool cosinor, bool table)
{
    AnalysisOptions options
        = analysisOptions({period, spacing, firstPoint, times, average, skip, threshold}, cosinor || table);
    const std::vector<std::string> files = pathsBytes(paths);
    const CsvColumns columns{
        .thresholdTicked = options.thresholdTicked, .cosinor = options.cosinor, .table = table};
    // Rows alone: no report texts; the files of a batch share what their analyses compute
    // alike, as a command line run's do.
    options.reportTexts = false;
    std::string rows;
    {
        py::gil_scoped_release unlocked;
        const RunTables tables = table || files.size() < 2 ? RunTables{} : FileRunTables(options);
        for (const std::string& file : files) {
            if (table) {
                for (const FileOutcome& outcome : AnalyseTable(options, file))
                    AppendCsvRow(rows, outcome, columns);
            } else {
                AppendCsvRow(rows, AnalyseFile(options, file, &tables), columns);
            }
        }
    }
    return py::bytes(rows);
}

// The paths split into `parts` batches of about equal bytes (more when a batch would hold
// more than max_bytes), each as its paths' bytes joined by NUL, which no path holds: a
// task's argument that the scheduler sends as one string. The sizes are looked up on a
// few threads with the GIL released.
py::list pathBatches(const std::vector<py::object>& paths, std::size_t parts, std::uint64_t maxBytes)
{
    const std::vector<std::string> files = pathsBytes(paths);
    std::vector<std::size_t> ends;
    {
        const py::gil_scoped_release unlocked;
        ends = ByteBatchEnds(FileSizes(files, std::clamp(std::thread::hardware_concurrency(), 1U, 16U)),
                             parts, maxBytes);
    }
    py::list batches;
    std::size_t first = 0;
    for (const std::size_t end : ends) {
        std::string joined;
        for (std::size_t i = first; i < end; ++i) {
            if (i > first)
                joined += '\0';
            joined += files[i];
        }
        batches.append(py::bytes(joined));
        first = end;
    }
    return batches;
}

// The columns of a Result of these options, as korvel-cli writes them (groups: those of
// a run that compares groups, whose comparison row compare_groups gives).
std::vector<ResultColumn> columnsOf(bool cosinor, bool table, bool groups, const py::object& period,
                                    std::optional<int> harmonics,
                                    std::optional<std::vector<double>> components, bool perCycle,
                                    bool periodogram, std::optional<std::pair<double, double>> periodRange,
                                    bool restActivity, double binMinutes)
{
    StudyRequest study;
    const double hours = periodHoursOf(period, study);
    AnalysisOptions options = analysisOptions(
        {hours, 6, 0, false, std::nullopt, 0, std::nullopt}, cosinor || groups, study,
        {harmonics, std::move(components), perCycle, periodogram, periodRange, restActivity, binMinutes});
    CsvColumns columns = ColumnsFor(options, groups);
    columns.table = table;
    return ResultColumns(columns);
}

py::tuple columnNames(bool cosinor, bool table, bool groups, const py::object& period,
                      std::optional<int> harmonics, std::optional<std::vector<double>> components,
                      bool perCycle, bool periodogram, std::optional<std::pair<double, double>> periodRange,
                      bool restActivity, double binMinutes)
{
    py::list names;
    for (const ResultColumn& column :
         columnsOf(cosinor, table, groups, period, harmonics, std::move(components), perCycle, periodogram,
                   periodRange, restActivity, binMinutes))
        names.append(std::string(column.name));
    return py::tuple(names);
}

py::dict columnKinds(bool cosinor, bool table, bool groups, const py::object& period,
                     std::optional<int> harmonics, std::optional<std::vector<double>> components,
                     bool perCycle, bool periodogram, std::optional<std::pair<double, double>> periodRange,
                     bool restActivity, double binMinutes)
{
    py::dict kinds;
    for (const ResultColumn& column :
         columnsOf(cosinor, table, groups, period, harmonics, std::move(components), perCycle, periodogram,
                   periodRange, restActivity, binMinutes)) {
        const char* kind = column.kind == ResultCell::Kind::Number ? "number"
            : column.kind == ResultCell::Kind::Flag                ? "flag"
                                                                   : "text";
        kinds[py::str(std::string(column.name))] = kind;
    }
    return kinds;
}

// The Results of compare_groups, by group in order: a mapping of group to Results, or
// Results with a mapping of series names to groups (named as --groups FILE names them).
struct GroupedResults
{
    std::vector<std::string> order;
    std::vector<std::vector<const Result*>> members;
};

GroupedResults groupedResults(const py::object& results, const py::object& groups)
{
    const auto asResult = [](const py::handle& item) -> const Result& {
        if (!py::isinstance<Result>(item)) {
            PyErr_Format(PyExc_TypeError, "compare_groups takes Results, not %s",
                         Py_TYPE(item.ptr())->tp_name);
            throw py::error_already_set();
        }
        return item.cast<const Result&>();
    };
    GroupedResults grouped;
    if (groups.is_none()) {
        if (!py::isinstance<py::dict>(results))
            raise(PyExc_TypeError, "compare_groups takes a dict of group to Results, or Results and groups=");
        for (const auto& [group, members] : results.cast<py::dict>()) {
            grouped.order.push_back(std::string(py::str(group)));
            grouped.members.emplace_back();
            for (const py::handle item : members)
                grouped.members.back().push_back(&asResult(item));
        }
        return grouped;
    }
    std::map<std::string, std::string> groupOf;
    for (const auto& [name, group] : groups.cast<py::dict>()) {
        const std::string g = py::str(group);
        groupOf[pathBytes(name)] = g;
        if (std::find(grouped.order.begin(), grouped.order.end(), g) == grouped.order.end())
            grouped.order.push_back(g);
    }
    grouped.members.resize(grouped.order.size());
    for (const py::handle item : results) {
        const Result& result = asResult(item);
        const std::string group = GroupOfSeries(groupOf, result.path, result.series);
        const auto at = std::find(grouped.order.begin(), grouped.order.end(), group);
        const std::string name = result.series.empty() ? result.path : result.path + ":" + result.series;
        if (at == grouped.order.end())
            warnNamed(name.empty() ? "values" : name, "not named in groups: left out of the groups");
        else
            grouped.members[static_cast<std::size_t>(at - grouped.order.begin())].push_back(&result);
    }
    return grouped;
}

// As korvel-cli --groups: each group's population-mean cosinor (the rows) and the
// comparison of the groups (the figures).
Result compareGroups(const py::object& results, const py::object& groups)
{
    const GroupedResults grouped = groupedResults(results, groups);
    std::optional<double> periodHours;
    std::vector<std::vector<CosinorCoefficients>> members(grouped.order.size());
    for (std::size_t g = 0; g < members.size(); ++g)
        for (const Result* fit : grouped.members[g]) {
            if (!fit->cosinor)
                raise(PyExc_ValueError,
                      "a result without a cosinor: analyse with cosinor=True, or use korvel.cosinor");
            if (periodHours && *periodHours != fit->cosinor->periodHours)
                raise(PyExc_ValueError,
                      "the fits have different periods: " + RoundTripText(*periodHours) + " and "
                          + RoundTripText(fit->cosinor->periodHours) + " h");
            periodHours = fit->cosinor->periodHours;
            if (fit->cosinor->determined)
                members[g].push_back(fit->cosinor->coefficients);
        }
    CsvColumns columns{false, true};
    columns.groups = true;
    const std::vector<ResultColumn> names = ResultColumns(columns);
    Result result;
    std::string report;
    for (std::size_t g = 0; g < members.size(); ++g) {
        const CosinorFit population = FitPopulationCosinor(members[g], periodHours.value_or(0));
        const auto errors = PopulationCosinorErrors(members[g]);
        result.rows.append(
            figuresDict(names, PopulationCells(population, columns, grouped.order[g], errors)));
        if (population.determined())
            AppendPrintedReport(report,
                                "Group " + grouped.order[g] + ": "
                                    + CosinorBlock(population, CosinorKind::Population)
                                    + PopulationErrorsLine(population, errors));
        else
            warn(result, "group " + grouped.order[g],
                 "population cosinor undetermined: " + population.undeterminedReason);
    }
    const PopulationComparison comparison = ComparePopulationCosinors(members, periodHours.value_or(0));
    if (comparison.determined())
        AppendPrintedReport(report, ComparisonBlock(comparison, grouped.order));
    else
        warn(result, "groups compared", "undetermined: " + comparison.undeterminedReason);
    setFigures(result, names, ComparisonCells(comparison, columns));
    result.report = text(report);
    return result;
}

Result compareSeries(const py::object& t1, const py::object& y1, const py::object& t2, const py::object& y2,
                     double period, const std::optional<std::pair<py::object, py::object>>& names)
{
    const HeldNumbers times1(t1, "t1"), values1(y1, "y1"), times2(t2, "t2"), values2(y2, "y2");
    const double periodHours = periodOf(period);
    const std::string first = names ? std::string(py::str(names->first)) : "y1";
    const std::string second = names ? std::string(py::str(names->second)) : "y2";
    SeriesComparison comparison;
    try {
        py::gil_scoped_release unlocked;
        comparison = CompareSeriesCosinors(times1.span(), values1.span(), times2.span(), values2.span(),
                                           periodHours);
    } catch (const std::invalid_argument& e) {
        raise(PyExc_ValueError, e.what());
    }
    Result result;
    if (!comparison.determined())
        warn(result, first + ", " + second, "comparison undetermined: " + comparison.undeterminedReason);
    setFigures(result, SeriesComparisonColumns(), SeriesComparisonCells(comparison, first, second));
    result.report = text(PrintedReport(SeriesComparisonBlock(comparison, first, second)));
    return result;
}

const char* const CompareGroupsDoc = R"(Groups of subjects compared, as korvel-cli --groups compares them.

results: a dict of group name to Results (each holding a cosinor: from cosinor, or
    analyse/analyse_file/analyse_table with cosinor=True), the groups in its order; or
    Results with groups, a dict of series name to group, each series named as in the
    csv of --groups FILE (a file as given, without its folder or its extension, or
    FILE:COLUMN for a table's series), the groups in the order of their first name.
    Results whose cosinor is undetermined are left out; all share one period.
Returns a Result whose figures are korvel-cli's comparison row (file 'comparison': the
tests compare_* across the groups, and for two groups the differences diff_*, second
minus first) and whose rows are each group's population row (file 'population', group).
An undetermined group or comparison gives a warning and NA figures.)";

const char* const CompareSeriesDoc = R"(Two series compared on their observations, as korvel-cli compare.

t1, y1 and t2, y2: each series' times (hours after clock midnight of the time origin)
    and values; NaN values are missing, left out and counted. period: hours (default 24).
    names: the two series' names for the figures series1, series2 and the report.
The two-series nonlinear cosinor y = k1 + k2 g + (a1 + a2 g) cos(w t - (phi1 + phi2 g)),
g 0 for the first series and 1 for the second: the differences (second minus first) of
MESOR, amplitude and acrophase (hours) with 95% Wald intervals and p-values.
Returns a Result of the columns of korvel-cli compare --format csv.)";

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
cosinor: also the least-squares cosinor of the values the method uses (the cosinor_*
    figures, and its block in the report), each value at its clock time in hours.
name: the file name that heads the report (str, bytes or os.PathLike) and begins the
    warnings; without it the report has the header of typed data and the warnings
    begin with "values".

The values are read as a file holding one value (or a time and a value) on each line
would be: the figures are those korvel-cli gives for that file, to the last bit, and a
reason names the line and field of that file.

Returns a Result. Raises DataError (a ValueError) with the reason korvel-cli prints
when the data cannot be analysed, ValueError for an option out of its range.)";

const char* const AnalyseFileDoc = R"(Analyse a data file as korvel-cli does.

path: a plain text file of decimal numbers: one value on each line, or with times=True
    a clock time in hours and a value on each line. A path is a str, bytes or an
    os.PathLike (as open takes it); names that are not UTF-8 are opened as os.fsencode
    gives them.
The other options are those of analyse (period in hours, spacing in minutes,
first_point in hours, average, skip, threshold in percent); times is True for a file of
time marks and values.

Returns a Result whose figures and report equal korvel-cli's for the file. Raises
DataError (a ValueError) with korvel-cli's message "PATH: reason" when the file cannot
be analysed.)";

const char* const ReadTableDoc = R"(Read a date-time table as korvel-cli --table reads it.

path: a table with a header line (unless header=False) and rows of a time and values,
    delimited by ',', ';' or tab (found from the header line unless delimiter is given:
    ',', ';', 'tab'). Times: ISO date-times (with Z or an offset), DD/MM/YYYY,
    MM/DD/YYYY or DD.MM.YYYY dates with a clock time, clock times alone, or decimal
    hours. NA, NaN, nan, '.', '-' and empty fields are missing. A str, bytes or an
    os.PathLike, as for analyse_file.
decimal_comma: read 36,81 as 36.81 (with ';' or tab).
time_column, date_column, value_columns: columns by name or 1-based number (default:
    the first column named for time or holding a time, and every other column whose
    first value is a number).
date_order: 'dmy' or 'mdy', for slash dates that fit both orders.
device: 'actilife', 'actiware', 'awd', 'geneactiv', 'omgui', 'ukbiobank' ('auto', the
    default, recognises a device's export by its preamble; 'table': a plain table). A
    device's export analyses its activity column and masks its non-wear flags.
skip_lines: lines of preamble before the header (default: found).
mask_column: a column, or a list of them, whose non-zero values make their rows'
    values missing.
threads: threads reading the table (default: one per core for a file of 8 MiB or more,
    else one); the result is the same on any number.

Returns one dict per value column: name, times (hours: the clock time of the first row
plus the elapsed hours, a read-only numpy array, the same array for every column of the
table, or of a subject), values (numpy array, one per row; NaN where missing), missing
(their count, masked epochs included), device (its name, or 'table') and
metadata (the preamble's key-value pairs, a dict). Raises DataError with the reason korvel-cli prints.

Texts that are not UTF-8 in a file (a table's header, say) show as U+FFFD in reports,
warnings, reasons and names; the file of a Result keeps its bytes as os.fsdecode does.)";

const char* const AnalyseTableDoc = R"(Analyse every value column of a table as korvel-cli --table does.

The table options are those of read_table; period in hours, average (cycles, 1 or
more), skip (cycles, 0 or more) and threshold (percent) as for analyse. Each column is
a series: its cosinor at the times of its values, and the phase search when the rows
are evenly spaced, no value is missing in the cycles used and one whole cycle is there
(else its figures are None and the report says why).

timezone ('Area/City'), clock ('local' or 'elapsed'), subject_column and group_column
(a long table: one series per subject and value column, each with its group) are
korvel-cli's --timezone, --clock, --subject-column and --group-column; threads as for
read_table.
name: what the results, reports and warnings call the table (default: the path).

Returns one Result per series (series names the column), with the cosinor figures, as
the rows of korvel-cli --table --format csv. Raises DataError for a refused table.)";

const char* const CosinorDoc = R"(The least-squares cosinor of values y at times t.

t: the time of each value in hours after clock midnight of the time origin (a clock
    time when the period is 24 h); y: the values, as measured. Any sequences of numbers
    of one length; a NaN value is missing: the pair is left out, and counted in the
    Result's missing. period: in hours, above 0 (default 24). name: the series' name,
    the Result's file and the beginning of its warnings (default "y").
Model y = M + b cos(2 pi t / period) + g sin(2 pi t / period), fitted by ordinary least
squares, with 95% intervals and the zero-amplitude test.

Returns a Result with the cosinor_* figures of korvel-cli's CSV (MESOR and amplitude in
the units of y, acrophase in hours and degrees, F, its residual degrees of freedom, p,
percent rhythm, residual SD) and report, the cosinor's block as korvel-cli prints it.
An undetermined cosinor (fewer than 4 values, every time at one phase, all values
equal) has cosinor_n and nan elsewhere, and a warning with the reason.)";

const char* const PopulationDoc = R"(The population-mean cosinor of several fits, as korvel-cli --population.

fits: Results that hold a cosinor (from cosinor, or analyse/analyse_file with
    cosinor=True), all with one period; those whose cosinor is undetermined are left out.
Returns a Result with the figures of korvel-cli's population row (file "population",
points and cosinor_n the number of fits, period_h, the cosinor_* figures) and the
population block of the report. Raises DataError when fewer than 3 determined fits, or
fits that do not spread, leave it undetermined.)";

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

    auto resultClass
        = py::class_<Result>(
              m, "Result",
              "The figures of one analysis, by the names of korvel-cli's CSV columns, and its report.")
              .def_property_readonly(
                  "report", [](const Result& r) { return r.report; },
                  "The report exactly as korvel-cli prints it for this file, ending with a newline.")
              .def_property_readonly(
                  "warnings", [](const Result& r) { return py::list(r.warnings); },
                  "Notices given on the way, one line each.")
              .def_property_readonly(
                  "file", [](const Result& r) { return r.file; },
                  "The file as given (a str, as os.fsdecode makes it), the name given to values or a "
                  "cosinor, 'population', or None.")
              .def_property_readonly(
                  "rows", [](const Result& r) { return py::list(r.rows); },
                  "The rows korvel-cli writes after this one, as dicts by column name: each component's and "
                  "each cycle's (with harmonics=, components=, per_cycle=), or compare_groups' population "
                  "rows.")
              .def_property_readonly(
                  "missing", [](const Result& r) { return r.missing; },
                  "cosinor: how many values were NaN and left out; None for the other results.")
              .def(
                  "to_dict", [](const Result& r) { return r.figures.attr("copy")(); },
                  "The figures by column name: float, str, bool, None where the CSV is empty, nan where it "
                  "says "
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
                       for (const char* extra : {"report", "warnings", "file", "missing", "rows", "to_dict"})
                           if (!r.figures.contains(extra))
                               names.append(extra);
                       return names;
                   })
              .def("__repr__",
                   [](const Result& r) { return "<korvel.Result " + std::string(py::repr(r.figures)) + ">"; })
              // By __reduce__ rather than py::pickle, whose objects the pickle protocols 0 and 1
              // cannot rebuild; the class itself rebuilds (a pybind11 function does not pickle).
              .def(py::init(&resultFromState), py::arg("state"),
                   "A Result rebuilt from the state its __reduce__ gives (for pickle and copy).")
              .def("__reduce__", [](const py::object& self) {
                  return py::make_tuple(py::type::of(self),
                                        py::make_tuple(resultState(self.cast<const Result&>())));
              });

    DefineFigures(m, resultClass);
    m.def("analyse", &analyse, AnalyseDoc, py::arg("values"), py::kw_only(),
          py::arg("period") = py::float_(24.0), py::arg("spacing") = 6.0, py::arg("first_point") = 0.0,
          py::arg("times") = py::none(), py::arg("average") = py::none(), py::arg("skip") = 0.0,
          py::arg("threshold") = py::none(), py::arg("cosinor") = false, py::arg("name") = py::none(),
          py::arg("figures") = false, py::arg("harmonics") = py::none(), py::arg("components") = py::none(),
          py::arg("per_cycle") = false, py::arg("periodogram") = false, py::arg("period_range") = py::none(),
          py::arg("rest_activity") = false, py::arg("bin") = 60.0);
    m.def("analyse_file", &analyseFile, AnalyseFileDoc, py::arg("path"), py::kw_only(),
          py::arg("period") = py::float_(24.0), py::arg("spacing") = 6.0, py::arg("first_point") = 0.0,
          py::arg("times") = false, py::arg("average") = py::none(), py::arg("skip") = 0.0,
          py::arg("threshold") = py::none(), py::arg("cosinor") = false, py::arg("figures") = false,
          py::arg("harmonics") = py::none(), py::arg("components") = py::none(), py::arg("per_cycle") = false,
          py::arg("periodogram") = false, py::arg("period_range") = py::none(),
          py::arg("rest_activity") = false, py::arg("bin") = 60.0);
    // read_table's arrays need numpy's C interface, which pybind11 looks up once, under a
    // lock of its own, the first time it is used. Looked up here, while the import of this
    // module holds Python's import lock, so that no call can hold the GIL while it waits for
    // another thread that needs the GIL to finish the lookup.
    bool numpyReady = true;
    try {
        py::dtype::of<double>();
    } catch (const py::error_already_set&) {
        numpyReady = false; // the other functions need no numpy
    }
    if (!numpyReady)
        m.def(
            "read_table",
            [](const py::args&, const py::kwargs&) -> py::list {
                raise(PyExc_ImportError, "korvel.read_table needs numpy");
            },
            ReadTableDoc);
    else
        m.def("read_table", &readTable, ReadTableDoc, py::arg("path"), py::kw_only(),
              py::arg("delimiter") = py::none(), py::arg("decimal_comma") = false, py::arg("header") = true,
              py::arg("time_column") = py::none(), py::arg("date_column") = py::none(),
              py::arg("value_columns") = py::none(), py::arg("date_order") = py::none(),
              py::arg("timezone") = py::none(), py::arg("clock") = py::none(),
              py::arg("subject_column") = py::none(), py::arg("group_column") = py::none(),
              py::arg("device") = py::none(), py::arg("skip_lines") = py::none(),
              py::arg("mask_column") = py::none(), py::arg("threads") = py::none());
    m.def("analyse_table", &analyseTable, AnalyseTableDoc, py::arg("path"), py::kw_only(),
          py::arg("period") = py::float_(24.0), py::arg("average") = py::none(), py::arg("skip") = 0.0,
          py::arg("threshold") = py::none(), py::arg("delimiter") = py::none(),
          py::arg("decimal_comma") = false, py::arg("header") = true, py::arg("time_column") = py::none(),
          py::arg("date_column") = py::none(), py::arg("value_columns") = py::none(),
          py::arg("date_order") = py::none(), py::arg("timezone") = py::none(), py::arg("clock") = py::none(),
          py::arg("subject_column") = py::none(), py::arg("group_column") = py::none(),
          py::arg("name") = py::none(), py::arg("device") = py::none(), py::arg("skip_lines") = py::none(),
          py::arg("mask_column") = py::none(), py::arg("figures") = false, py::arg("harmonics") = py::none(),
          py::arg("components") = py::none(), py::arg("per_cycle") = false, py::arg("periodogram") = false,
          py::arg("period_range") = py::none(), py::arg("rest_activity") = false, py::arg("bin") = 60.0,
          py::arg("threads") = py::none());
    m.def("cosinor", &cosinor, CosinorDoc, py::arg("t"), py::arg("y"), py::arg("period") = 24.0,
          py::kw_only(), py::arg("name") = py::none());
    m.def("population_cosinor", &populationCosinor, PopulationDoc, py::arg("fits"));
    m.def("_csv_rows", &csvRows, "The CSV rows of korvel-cli for the files, as bytes (korvel.dask's tasks).",
          py::arg("paths"), py::kw_only(), py::arg("period") = 24.0, py::arg("spacing") = 6.0,
          py::arg("first_point") = 0.0, py::arg("times") = false, py::arg("average") = py::none(),
          py::arg("skip") = 0.0, py::arg("threshold") = py::none(), py::arg("cosinor") = false,
          py::arg("table") = false);
    m.def("_path_batches", &pathBatches,
          "The paths in batches of about equal bytes, each its paths joined by NUL (korvel.dask's tasks).",
          py::arg("paths"), py::arg("parts"), py::arg("max_bytes"));
    m.def("columns", &columnNames,
          "The names of the figures of a Result of these options, in the order of korvel-cli's CSV (table: "
          "with the clock, missing and group of a table's series; groups: the columns of a run comparing "
          "groups).",
          py::kw_only(), py::arg("cosinor") = false, py::arg("table") = false, py::arg("groups") = false,
          py::arg("period") = py::float_(24.0), py::arg("harmonics") = py::none(),
          py::arg("components") = py::none(), py::arg("per_cycle") = false, py::arg("periodogram") = false,
          py::arg("period_range") = py::none(), py::arg("rest_activity") = false, py::arg("bin") = 60.0);
    m.def("column_kinds", &columnKinds, "The kind of each column's figures: 'number', 'text' or 'flag'.",
          py::kw_only(), py::arg("cosinor") = false, py::arg("table") = false, py::arg("groups") = false,
          py::arg("period") = py::float_(24.0), py::arg("harmonics") = py::none(),
          py::arg("components") = py::none(), py::arg("per_cycle") = false, py::arg("periodogram") = false,
          py::arg("period_range") = py::none(), py::arg("rest_activity") = false, py::arg("bin") = 60.0);
    m.def("compare_groups", &compareGroups, CompareGroupsDoc, py::arg("results"),
          py::arg("groups") = py::none());
    m.def("compare_series", &compareSeries, CompareSeriesDoc, py::arg("t1"), py::arg("y1"), py::arg("t2"),
          py::arg("y2"), py::arg("period") = 24.0, py::kw_only(), py::arg("names") = py::none());
}
