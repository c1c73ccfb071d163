#pragma once

// A bound object that was made but never initialised, as
// World.__new__(World) or a crafted pickle makes one, holds no C++ object:
// pybind11 would hand the methods raw memory. This caster refuses such an
// object with TypeError before a method sees it.

#include "python/src/python_experiment.h"
#include "python/src/python_world.h"

#include <pybind11/pybind11.h>

#include <string>
#include <typeinfo>

namespace pybind11::detail {

template <typename Class>
class initialised_caster : public type_caster_base<Class> {
public:
    bool load(handle source, bool convert)
    {
        const type_info* info = get_type_info(typeid(Class));
        if (info != nullptr && PyObject_TypeCheck(source.ptr(), info->type)) {
            auto* self = reinterpret_cast<instance*>(source.ptr());
            const value_and_holder holder = self->get_value_and_holder(info, false);
            if (!holder || !holder.holder_constructed()) {
                const std::string typeName = info->type->tp_name;
                throw type_error(typeName +
                                 " object was never initialised (made by __new__ without __init__)");
            }
        }
        return type_caster_base<Class>::load(source, convert);
    }
};

template <>
class type_caster<pelik::python::PythonWorld> : public initialised_caster<pelik::python::PythonWorld> {
};
template <>
class type_caster<pelik::python::PythonExperiment>
    : public initialised_caster<pelik::python::PythonExperiment> {
};

}  // namespace pybind11::detail

namespace pelik::python {

// __init__ and __setstate__ make the C++ object; run again on an object
// that has one, they would silently leave it or leak it. They refuse.
inline void RefuseInitialised(const pybind11::detail::value_and_holder& holder, const char* method)
{
    if (holder.holder_constructed()) {
        throw pybind11::type_error(std::string(holder.type->type->tp_name) + "." + method +
                                   "() on an object already initialised; make a new one instead");
    }
}

}  // namespace pelik::python
