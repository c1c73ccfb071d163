/*
 * Binds the core's measurements to Python: two methods on the world class and several module
 * functions. Arguments are checked and converted to C++ values first, the experiment library
 * computes, and the resulting vectors are copied into numpy arrays. The world methods first reduce
 * the current ocean to a grid of kinds and measure that, returning named tuples whose types are
 * created while binding and captured by the methods.
 */
#include "python/src/measures_binding.h"

#include "experiment/kind_grid.h"
#include "experiment/pair_correlation.h"
#include "experiment/patches.h"
#include "experiment/point_curves.h"
#include "experiment/space_measures.h"
#include "experiment/spectrum.h"
#include "python/src/initialised_caster.h"
#include "python/src/python_arguments.h"
#include "python/src/python_points.h"
#include "python/src/typed_object.h"
#include "python/src/world_grids.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace pelik::python {
namespace {

// Copies the values into an array that owns its memory, so the result outlives the vector it came
// from.
template <class Number>
py::array_t<Number> ArrayOfValues(const std::vector<Number>& values)
{
    py::array_t<Number> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

// An absent length becomes None, which keeps it apart from any measured distance.
py::object LengthOf(const std::optional<std::int32_t>& length)
{
    return length ? py::object(py::int_(*length)) : py::object(py::none());
}

// C(1)..C(bound), NaN for a kind on none or all of the cells.
py::array_t<double> ValuesOf(const experiment::KindCorrelation& correlation, std::int32_t bound)
{
    // Works on a copy and pads it to the bound, so every column is as long as the distance column.
    // With a bound of 3, an empty vector becomes three NaNs.
    std::vector<double> values = correlation.values;
    values.resize(static_cast<std::size_t>(bound), std::numeric_limits<double>::quiet_NaN());
    return ArrayOfValues(values);
}

// A series as doubles: a sequence or array of numbers, NaN refused.
std::vector<double> SeriesOf(py::handle series)
{
    // Integers and lists are converted to doubles here. c_style makes the buffer contiguous, so
    // that a strided view such as a[::2] can be read below as one plain range. ensure() gives a
    // null object on failure instead of throwing, hence the test that follows.
    const auto array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(series);
    if (!array || array.ndim() != 1)
        throw py::type_error("series must be a one-dimensional sequence of numbers");
    std::vector<double> values(array.data(), array.data() + array.size());
    for (const double value : values) {
        // Infinities are refused as well as NaN: a single one would spread through the detrending
        // and the sums into every power.
        if (!std::isfinite(value)) throw py::value_error("series holds a value that is not finite");
    }
    return values;
}

}  // namespace

void BindWorldMeasures(py::module_& module, py::class_<PythonWorld>& world)
{
    const py::object collections = py::module_::import("collections");
    // The module name is set explicitly, because pickle finds a named tuple's class by its module
    // and name. The attribute set on the module below must therefore keep the name given here.
    const py::object patches = collections.attr("namedtuple")("Patches", "fish sharks fish_beside_sharks",
                                                              py::arg("module") = module.attr("__name__"));
    patches.attr("__doc__") =
        "A world's patches, as World.patches() finds them: the size of each patch of fish and each cluster "
        "of sharks (cells joined through their eight neighbours, across the wrapped edges), largest first, "
        "and the share of fish that have a shark among their neighbours (None without fish).";
    module.attr("Patches") = patches;
    const py::object correlation =
        collections.attr("namedtuple")("Correlation", "distance fish sharks fish_length sharks_length",
                                       py::arg("module") = module.attr("__name__"));
    correlation.attr("__doc__") =
        "Each kind's pair correlation C(r) at the distances 1..max_distance, as World.correlation() "
        "measures it (NaN for a kind on none or all of the cells), and its correlation length: the first "
        "r where C(r) < C(1) / e, or None.";
    module.attr("Correlation") = correlation;
    // The lambda holds its own reference to the tuple type, so the method goes on working even if
    // the module's attribute is replaced.
    world.def(
        "patches",
        [patches](PythonWorld& self) {
            // Both measures take this one grid, so the patch sizes and the share describe the same
            // state of the ocean.
            const experiment::KindGrid grid = experiment::KindsOf(CurrentView(self.World()));
            const experiment::Patches found = experiment::PatchesOf(grid);
            const experiment::FishBesideSharks beside = experiment::FishBesideSharksOf(grid);
            // Without fish the share would be 0 / 0, so None is given instead. The casts keep the
            // division from truncating: 3 of 12 fish beside sharks give 0.25, not 0.
            const py::object share = beside.fish == 0
                                         ? py::object(py::none())
                                         : py::object(py::float_(static_cast<double>(beside.besideSharks) /
                                                                 static_cast<double>(beside.fish)));
            return Typed<PatchesType>{
                patches(ArrayOfValues(found.fish.sizes), ArrayOfValues(found.sharks.sizes), share)};
        },
        "The patches of fish and clusters of sharks in the ocean now: Patches(fish, sharks, "
        "fish_beside_sharks), the sizes as int64 arrays, largest first, as --spatial counts them.");
    world.def(
        "correlation",
        [correlation](PythonWorld& self, const OptionalInt& maxDistance) {
            const experiment::KindGrid grid = experiment::KindsOf(CurrentView(self.World()));
            // A bound asked for must fit the ocean; the default stops at half its shorter side, as a
            // sweep's rows do.
            std::optional<std::int32_t> asked;
            // None leaves the request empty, and MaxDistanceFor then picks the default for this
            // grid's size.
            if (!maxDistance.object.is_none()) {
                // CountOf raises TypeError for a bool or a non-integer and ValueError below 1, so
                // MaxDistanceProblem gets a positive 32-bit value to hold against the ocean's
                // sides.
                asked = CountOf(maxDistance.object, "max_distance", 1);
                if (std::string problem =
                        experiment::MaxDistanceProblem("max_distance", *asked, grid.width, grid.height);
                    !problem.empty())
                    throw py::value_error(problem);
            }
            const std::int32_t bound = experiment::MaxDistanceFor(asked, grid.width, grid.height);
            const experiment::SpaceMeasures measures = experiment::MeasureSpace(grid, bound);
            std::vector<std::int64_t> distances(static_cast<std::size_t>(bound));
            // Distances start at 1 while indexes start at 0: a bound of 3 gives 1, 2, 3, and entry
            // r - 1 of each correlation column belongs to distance r.
            for (std::int32_t r = 1; r <= bound; ++r) distances[static_cast<std::size_t>(r - 1)] = r;
            return Typed<CorrelationType>{correlation(
                ArrayOfValues(distances), ValuesOf(measures.fish.correlation, bound),
                ValuesOf(measures.sharks.correlation, bound), LengthOf(measures.fish.correlation.length),
                LengthOf(measures.sharks.correlation.length))};
        },
        py::arg("max_distance") = py::none(),
        "Each kind's pair correlation C(r) over r = 1..max_distance (at most half the ocean's shorter side; "
        "by default 10, or that half on a smaller ocean) and its correlation length, as --spatial measures "
        "them: Correlation(distance, fish, sharks, fish_length, sharks_length).");
}

void BindMeasures(py::module_& module)
{
    module.def(
        "periodogram",
        [](const Array& series) {
            // The series is checked and copied before anything is computed. For 8 values k runs
            // from 0 to 4, so the frequencies are 0, 0.125, 0.25, 0.375 and 0.5.
            const experiment::Periodogram periodogram = experiment::PeriodogramOf(SeriesOf(series.object));
            return py::make_tuple(ArrayOfValues(periodogram.frequency), ArrayOfValues(periodogram.power));
        },
        py::arg("series"),
        "The one-sided periodogram of the linearly detrended series, as the summary's time measures take "
        "it: (frequency, power) at k / n for k = 0..n // 2.");
    module.def(
        "point_curves_of_rows",
        [](const Typed<RowColumnsType>& rows, const Int& runs) {
            // The reinterpret_borrow below checks nothing, so any other type has to be turned away
            // here.
            if (!py::isinstance<py::dict>(rows.object))
                throw py::type_error("point_curves_of_rows takes a dict of the rows' columns");
            // At least one run per point is required; CountOf refuses 0 and negative counts with a
            // ValueError that names runs.
            return Typed<SummaryType>{PointCurvesOfRows(py::reinterpret_borrow<py::dict>(rows.object),
                                                        CountOf(runs.object, "runs", 1))};
        },
        py::arg("rows"), py::arg("runs"),
        "The runner's --point-curves of the rows (a dict of the runner's columns), whose runs repeat each "
        "point `runs` times, as typed columns: the core's own computation.");
    module.def("point_curve_columns", &experiment::PointCurveColumns,
               "The columns of the runner's --point-curves, in order.");
    // The bound is only checked to be 1 or more: no ocean is at hand here to limit it, unlike in
    // World.correlation.
    module.def(
        "spatial_columns",
        [](const Int& maxDistance) {
            return experiment::SpatialColumns(CountOf(maxDistance.object, "max_distance", 1));
        },
        py::arg("max_distance") = experiment::DefaultMaxDistance,
        "The columns of the runner's --spatial for that bound, in order.");
}

}  // namespace pelik::python
