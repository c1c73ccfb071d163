"""The extension planet_pelik._core, built by the project's own CMake.

As pybind11's CMake example does: setuptools names an extension without
sources, and its build step configures CMake in the build folder, builds
the module's target alone (no window, no tests) and copies it where the
wheel takes it. CMAKE_ARGS adds options to the configure, and
CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs.
"""

import os
import re
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version() -> str:
    """The version the top CMakeLists.txt sets, the one home of it."""
    found = re.search(r"project\(\w+ VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text())
    if found is None:
        raise RuntimeError("CMakeLists.txt sets no project VERSION")
    return found.group(1)


class CMakeExtension(Extension):
    def __init__(self, name: str) -> None:
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), *self.configure_options()], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(self.parallel or os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "planet_pelik_core", "--parallel", jobs],
                       check=True)
        built = build / "python" / "planet_pelik" / ("_core" + sysconfig.get_config_var("EXT_SUFFIX"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)

    def configure_options(self) -> list[str]:
        options = ["-DCMAKE_BUILD_TYPE=Release", f"-DPython3_EXECUTABLE={sys.executable}",
                   "-DPELIK_BUILD_PYTHON=ON", "-DPELIK_BUILD_GUI=OFF", "-DBUILD_TESTING=OFF",
                   "-DPELIK_BUILD_BENCHMARKS=OFF"]
        if shutil.which("ninja"):
            options += ["-G", "Ninja"]
        # pybind11 from pip (an isolated build) brings its CMake files along.
        try:
            import pybind11
            options.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass
        return options + os.environ.get("CMAKE_ARGS", "").split()


setup(
    version=project_version(),
    ext_modules=[CMakeExtension("planet_pelik._core")],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the CMake build folders, not in build/, which scripts/build.sh uses.
    options={"build": {"build_base": "build-pip"}},
    zip_safe=False,
)
