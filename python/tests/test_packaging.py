"""What the package's code imports against what it declares: pyproject.toml's dependencies and extras, the
Debian package's Depends and Suggests, and the README's list, so that a function that needs an optional
module names its package wherever a user looks."""

import ast
import re
import sys
import tomllib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def imported_modules() -> set[str]:
    """The top-level modules the package imports, at its top or inside a function, outside the standard library."""
    modules = set()
    for path in (ROOT / "python" / "planet_pelik").glob("*.py"):
        for node in ast.walk(ast.parse(path.read_text(), str(path))):
            if isinstance(node, ast.Import):
                modules |= {alias.name.split(".")[0] for alias in node.names}
            elif isinstance(node, ast.ImportFrom) and node.level == 0 and node.module:
                modules.add(node.module.split(".")[0])
    return {module for module in modules if module not in sys.stdlib_module_names and module != "planet_pelik"}


def project() -> dict:
    return tomllib.loads((ROOT / "pyproject.toml").read_text())["project"]


def extras() -> set[str]:
    return {name for names in project()["optional-dependencies"].values() for name in names}


def debian_field(field: str) -> set[str]:
    """A field of python3-planet-pelik as cmake/Packaging.cmake sets it, without versions."""
    text = (ROOT / "cmake" / "Packaging.cmake").read_text()
    found = re.search(rf'set\(CPACK_DEBIAN_PYTHON_PACKAGE_{field}\s+"([^"]*)"', text)
    assert found, f"cmake/Packaging.cmake sets no {field}"
    return {re.sub(r"\s*\(.*\)", "", entry).strip() for entry in found.group(1).split(",")}


def test_every_import_is_a_dependency_or_an_extra_and_every_extra_is_imported():
    required = set(project()["dependencies"])
    assert required == {"numpy", "pandas"}
    assert imported_modules() == required | extras()


def test_the_debian_package_depends_on_the_dependencies_and_suggests_every_extra():
    assert {f"python3-{name}" for name in project()["dependencies"]} <= debian_field("DEPENDS")
    assert debian_field("SUGGESTS") == {f"python3-{name}" for name in extras()}


def test_the_readme_names_every_optional_package():
    readme = (ROOT / "README.md").read_text()
    missing = [f"python3-{name}" for name in sorted(extras()) if f"python3-{name}" not in readme]
    assert not missing, f"README.md does not name {missing}"
