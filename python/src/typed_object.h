/*
 * Pairs a plain py::object with an empty tag type whose only content is a piece of signature text.
 * A binding declares a parameter or result as Typed of a tag; the type_caster at the end wraps the
 * object on the way in, unwraps it on the way out, and shows the tag's Name to pybind11. Nothing
 * is converted or checked on either path, so a wrong tag misleads the reader of a signature but
 * does not change a call.
 */
#pragma once

// A Python object handed through as it is, under the type that help() and
// the signatures show. The bindings check such values themselves, with
// messages that name the argument, yet a signature reads `seed: int | None`
// rather than `seed: object`.

#include <pybind11/pybind11.h>

namespace pelik::python {

namespace py = pybind11;

// Type is never stored; it only makes each Typed a distinct C++ type, which is how the caster
// finds the right name.
template <typename Type>
struct Typed {
    py::object object;
};

// The type names, as a type checker reads them.
struct IntType {
    // const_name builds the text at compile time, in the form pybind11 joins into a function's
    // signature.
    static constexpr auto Name = py::detail::const_name("int");
};
// Differs from IntType in the text alone: None gets through under either tag, so the binding must
// deal with it itself.
struct OptionalIntType {
    static constexpr auto Name = py::detail::const_name("int | None");
};
struct StrType {
    static constexpr auto Name = py::detail::const_name("str");
};
struct PathType {
    static constexpr auto Name = py::detail::const_name("str | os.PathLike[str]");
};
struct ProgressType {
    static constexpr auto Name = py::detail::const_name("collections.abc.Callable[[int, int], None] | None");
};
struct PopulationType {
    static constexpr auto Name = py::detail::const_name("Population");
};
struct PatchesType {
    static constexpr auto Name = py::detail::const_name("Patches");
};
struct CorrelationType {
    static constexpr auto Name = py::detail::const_name("Correlation");
};
// In Python's notation this is a tuple of exactly one string, not one of any length.
struct StateTupleType {
    static constexpr auto Name = py::detail::const_name("tuple[str]");
};
struct OptionalStrType {
    static constexpr auto Name = py::detail::const_name("str | None");
};
struct StartType {
    static constexpr auto Name = py::detail::const_name(
        "str | os.PathLike[str] | planet_pelik._core.World | numpy.typing.ArrayLike | None");
};
// The tuple half of the union is the pair of values and mask that ArrayOf returns for optional
// integers.
struct SummaryType {
    static constexpr auto Name = py::detail::const_name(
        "dict[str, numpy.ndarray | tuple[numpy.ndarray[numpy.int64], numpy.ndarray[numpy.bool_]]]");
};
struct RowsType {
    static constexpr auto Name = py::detail::const_name("typing.Any");
};
// Narrower than SummaryType: every column is a plain int64 array, with no mask beside it.
struct ColumnsType {
    static constexpr auto Name = py::detail::const_name("dict[str, numpy.ndarray[numpy.int64]]");
};
struct ArgumentsType {
    static constexpr auto Name = py::detail::const_name("dict[str, typing.Any]");
};
struct PointsType {
    static constexpr auto Name = py::detail::const_name("dict[str, collections.abc.Sequence[int]] | None");
};
struct RowColumnsType {
    static constexpr auto Name = py::detail::const_name("dict[str, numpy.ndarray[typing.Any]]");
};
struct PaletteType {
    static constexpr auto Name = py::detail::const_name("dict[str, tuple[int, int, int]]");
};

struct WorldType {
    static constexpr auto Name = py::detail::const_name("planet_pelik._core.World");
};
struct ExperimentType {
    static constexpr auto Name = py::detail::const_name("planet_pelik._core.Experiment");
};
struct ArrayType {
    static constexpr auto Name = py::detail::const_name("numpy.typing.ArrayLike");
};
struct OptionalArrayType {
    static constexpr auto Name = py::detail::const_name("numpy.typing.ArrayLike | None");
};

using Int = Typed<IntType>;
using OptionalInt = Typed<OptionalIntType>;
using Array = Typed<ArrayType>;
using OptionalArray = Typed<OptionalArrayType>;

}  // namespace pelik::python

namespace pybind11::detail {

// One partial specialisation serves every tag, so a new type name needs only a new struct with a
// Name. It must be visible wherever a binding uses Typed, or pybind11 falls back to its caster for
// registered classes.
template <typename Type>
struct type_caster<pelik::python::Typed<Type>> {
    // Declares the value member that load fills and takes the signature text from the tag.
    PYBIND11_TYPE_CASTER(pelik::python::Typed<Type>, Type::Name);

    // Accepts any object, so pybind11 never rejects a call because of this argument; among
    // overloads, one that takes Typed values also matches arguments meant for a later one.
    bool load(handle source, bool)
    {
        // Borrowing takes a reference of its own, so the object stays alive as long as the Typed
        // value does.
        value.object = reinterpret_borrow<object>(source);
        return true;
    }

    static handle cast(const pelik::python::Typed<Type>& typed, return_value_policy, handle)
    {
        // The caller receives a new reference, since the one held by typed is given up when typed
        // is destroyed.
        return typed.object.inc_ref();
    }
};

}  // namespace pybind11::detail
