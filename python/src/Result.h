#pragma once
// The Result of the korvel module: what an analysis gives Python.

#include "analysis/CosinorFit.h"
#include "output/StudyFigures.h"

#include <memory>
#include <optional>
#include <pybind11/pybind11.h>
#include <string>

namespace korvel::python {

namespace py = pybind11;

// What population_cosinor needs of a fit's cosinor.
struct PooledPart
{
    double periodHours = 0;
    bool determined = false;
    CosinorCoefficients coefficients;
};

// What the figures of a result draw, kept when asked (figures=True): the series, its
// cosinor and its name, with the file as given and the column, by which groups are found.
struct FigureHeld
{
    StudySubject subject;
    std::string path;
    std::string series;
    double periodHours = 24;
};

// The figures of one analysis by column name, the report as korvel-cli prints it, the
// warnings given on the way, the file (or series name; None when there is none), the
// values left out as missing (cosinor only; else None), what a population needs, and
// what the figures draw (figures=True only).
struct Result
{
    py::dict figures;
    py::str report;
    py::list warnings;
    py::object file = py::none();
    py::object missing = py::none();
    std::optional<PooledPart> cosinor;
    std::shared_ptr<const FigureHeld> drawn;
    py::list rows; // the rows after the result's own: components, cycles; a comparison's groups
    std::string path, series; // as the core names them, for the groups of compare_groups
};

} // namespace korvel::python
