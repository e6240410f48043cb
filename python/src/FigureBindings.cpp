#include "FigureBindings.h"

#include "output/FigureDrawing.h"

#include <map>
#include <pybind11/stl.h>
#include <stdexcept>

namespace korvel::python {

namespace {

// Texts as the module's others: bytes that are not UTF-8 shown as U+FFFD.
py::str text(const std::string& bytes)
{
    PyObject* decoded = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace");
    if (!decoded)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

[[noreturn]] void raise(py::handle type, const std::string& message)
{
    PyErr_SetObject(type.ptr(), text(message).ptr());
    throw py::error_already_set();
}

const FigureHeld& heldOf(const Result& result)
{
    if (!result.drawn)
        raise(PyExc_ValueError, "this Result keeps no series to draw: analyse with figures=True");
    return *result.drawn;
}

FigureChoice choiceOf(const std::string& size, bool singlePlotted, double periodHours)
{
    const auto figureSize = FigureSizeFromText(size);
    if (!figureSize)
        raise(PyExc_ValueError, "size must be 'column' or 'page', not '" + size + "'");
    return {*figureSize, singlePlotted, periodHours};
}

// The group of each result: groups a mapping of series to group (looked up as korvel-cli
// --groups looks up), a sequence of one group per result, or None: each Result's own group
// figure when it has one.
std::vector<std::string> groupsOf(const std::vector<const Result*>& results, const py::object& groups)
{
    std::vector<std::string> named(results.size());
    if (groups.is_none()) {
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i]->figures.contains("group")
                && py::isinstance<py::str>(results[i]->figures["group"]))
                named[i] = py::str(results[i]->figures["group"]);
        return named;
    }
    if (py::isinstance<py::dict>(groups) || py::hasattr(groups, "keys")) {
        std::map<std::string, std::string> map;
        for (const auto& item : py::dict(groups))
            map.emplace(std::string(py::str(item.first)), std::string(py::str(item.second)));
        for (std::size_t i = 0; i < results.size(); ++i)
            named[i] = GroupOfSeries(map, results[i]->drawn->path, results[i]->drawn->series);
        return named;
    }
    if (py::isinstance<py::str>(groups))
        raise(PyExc_TypeError, "groups is a mapping of series to group or a sequence of groups, not a str");
    const auto sequence = groups.cast<std::vector<py::object>>();
    if (sequence.size() != results.size())
        raise(PyExc_ValueError,
              std::to_string(sequence.size()) + " groups for " + std::to_string(results.size()) + " results");
    for (std::size_t i = 0; i < results.size(); ++i)
        named[i] = py::str(sequence[i]);
    return named;
}

py::str seriesFigure(const Result& result, FigureKind kind, const FigureChoice& choice)
{
    const FigureHeld& held = heldOf(result);
    DrawnFigure drawn;
    try {
        py::gil_scoped_release unlocked;
        drawn = DrawSeriesFigure(held.subject, kind, choice);
    } catch (const std::exception& e) {
        raise(py::module_::import("korvel._korvel").attr("DataError"),
              held.subject.name + ": a figure is not drawn: " + e.what());
    }
    if (drawn.svg.empty())
        raise(py::module_::import("korvel._korvel").attr("DataError"), held.subject.name + ": " + drawn.note);
    return text(drawn.svg);
}

py::str studyFigure(const std::vector<const Result*>& results, FigureKind kind, const std::string& size,
                    const py::object& groups)
{
    if (kind == FigureKind::Actogram || kind == FigureKind::Periodogram)
        raise(PyExc_ValueError, "an actogram or a periodogram is drawn of one Result, not of several");
    std::vector<StudySubject> subjects;
    double periodHours = 0;
    for (const Result* result : results) {
        const FigureHeld& held = heldOf(*result);
        if (!subjects.empty() && held.periodHours != periodHours)
            raise(PyExc_ValueError, "the results have different periods");
        periodHours = held.periodHours;
        subjects.push_back(held.subject);
    }
    const std::vector<std::string> named = groupsOf(results, groups);
    for (std::size_t i = 0; i < subjects.size(); ++i)
        subjects[i].group = named[i];
    const FigureChoice choice = choiceOf(size, false, periodHours);
    if (const std::string fault = StudyFigureFault(subjects); !fault.empty())
        raise(py::module_::import("korvel._korvel").attr("DataError"), fault);
    std::string svg;
    try {
        py::gil_scoped_release unlocked;
        svg = StudyFigureSvg(subjects, kind, choice);
    } catch (const std::exception& e) {
        raise(py::module_::import("korvel._korvel").attr("DataError"),
              std::string("a figure is not drawn: ") + e.what());
    }
    return text(svg);
}

py::str figure(const py::object& of, const std::string& kindText, const std::string& size, bool singlePlotted,
               const py::object& groups)
{
    const auto kind = FigureKindFromText(kindText);
    if (!kind)
        raise(PyExc_ValueError,
              "kind must be 'actogram', 'periodogram', 'profile', 'clock' or 'acrophases', not '" + kindText
                  + "'");
    if (py::isinstance<Result>(of)) {
        const Result& result = of.cast<const Result&>();
        if (*kind == FigureKind::Clock || *kind == FigureKind::Acrophases)
            raise(PyExc_ValueError, "a clock or an acrophase figure is drawn of several Results, not of one");
        return seriesFigure(result, *kind, choiceOf(size, singlePlotted, heldOf(result).periodHours));
    }
    std::vector<const Result*> results;
    for (const py::handle item : py::iter(of)) {
        if (!py::isinstance<Result>(item)) {
            PyErr_Format(PyExc_TypeError, "figure takes a Result or Results, not %s",
                         Py_TYPE(item.ptr())->tp_name);
            throw py::error_already_set();
        }
        results.push_back(&item.cast<const Result&>());
    }
    return studyFigure(results, *kind, size, groups);
}

const char* const FigureDoc = R"(A figure as SVG text, the bytes korvel-cli --svg writes for the same data.

of: a Result, or several (a list) for a study. The Results come from analyse,
    analyse_file or analyse_table with figures=True, which keeps the series the
    figures draw.
kind: of one Result, 'profile' (NAME.svg: the values across the cycle with the fitted
    cosinor, its 95% band and the acrophase), 'actogram' (NAME.actogram.svg; a table's
    evenly spaced series only) or 'periodogram' (NAME.periodogram.svg); of several,
    'profile' (study.profiles.svg: a curve per group), 'clock' (study.clock.svg) or
    'acrophases' (study.acrophases.svg).
size: 'column' (85 mm, as korvel-cli's default) or 'page' (180 mm), --figure-size.
single_plotted: the actogram one day a row (--single-plotted).
groups: of several Results, a mapping of series to group looked up as korvel-cli
    --groups looks up (FILE:COLUMN, COLUMN, the file, its name, its name without the
    extension), or a sequence of one group per Result; None: each Result's group
    figure, where it has one, else a single group.

Raises DataError (a ValueError) with the reason when the figure cannot be drawn (an
actogram of a plain file, a study with fewer than two determined cosinors), ValueError
for a Result without figures=True.)";

} // namespace

std::vector<std::shared_ptr<const FigureHeld>> HeldFigures(const AnalysisOptions& options, bool isTable,
                                                           const std::string& path,
                                                           const std::vector<FileOutcome>& outcomes)
{
    std::vector<std::optional<StudySubject>> subjects = StudySubjectsOf(options, isTable, path, outcomes);
    std::vector<std::shared_ptr<const FigureHeld>> held(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        if (subjects[i])
            held[i] = std::make_shared<const FigureHeld>(FigureHeld{std::move(*subjects[i]), outcomes[i].path,
                                                                    outcomes[i].parameters.series,
                                                                    options.periodHours});
    return held;
}

void DefineFigures(py::module_& m, py::class_<Result>& result)
{
    m.def("figure", &figure, FigureDoc, py::arg("of"), py::arg("kind") = "profile", py::kw_only(),
          py::arg("size") = "column", py::arg("single_plotted") = false, py::arg("groups") = py::none());
    result.def(
        "_repr_svg_",
        [](const Result& r) -> py::object {
            if (!r.drawn)
                return py::none();
            try {
                const DrawnFigure drawn
                    = DrawSeriesFigure(r.drawn->subject, FigureKind::Profile,
                                       {FigureSize::Column85mm, false, r.drawn->periodHours});
                return drawn.svg.empty() ? py::object(py::none()) : py::object(text(drawn.svg));
            } catch (const std::exception&) {
                return py::none();
            }
        },
        "The profile as SVG text (Jupyter shows it), or None when the Result keeps no series or none can be "
        "drawn.");
}

} // namespace korvel::python
