// planet_pelik._core: the simulation and the runner's experiments, bound
// for Python. The pure-Python package around it adds Dask and plotting.

#include "python/src/experiment_binding.h"
#include "python/src/measures_binding.h"
#include "python/src/option_binding.h"
#include "python/src/output_binding.h"
#include "python/src/world_binding.h"
#include "version/version.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(_core, module)
{
    module.doc() = "Planet Pelik's ocean and the headless runner's experiments.";
    module.attr("__version__") = PELIK_VERSION;
    pelik::python::BindWorld(module);
    pelik::python::BindExperiment(module);
    pelik::python::BindMeasures(module);
    pelik::python::BindOptions(module);
    pelik::python::BindOutputs(module);
}
