#pragma once

// A bound object that was made but never initialised, as
// World.__new__(World) or a crafted pickle makes one, holds no C++ object:
// pybind11 would hand the methods raw memory. This caster refuses such an
// object with TypeError before a method sees it; Install, below, makes the
// C++ object for __init__ and __setstate__, once only.

#include "python/src/python_experiment.h"
#include "python/src/python_world.h"

#include <pybind11/pybind11.h>

#include <functional>
#include <memory>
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

// pybind11 runs a method named __init__ or __setstate__ as a constructor,
// and as such skips it without a word on an object already initialised.
// These bindings make the C++ object themselves: each is turned back into
// an ordinary method that receives the Python object, refuses one already
// initialised, and installs the new C++ object with Install.
template <typename Class>
void AsOrdinaryMethod(pybind11::class_<Class>& bound, const char* method)
{
    const pybind11::handle function = pybind11::detail::get_function(bound.attr(method));
    const auto self = pybind11::reinterpret_borrow<pybind11::capsule>(PyCFunction_GET_SELF(function.ptr()));
    for (auto* record = self.get_pointer<pybind11::detail::function_record>(); record != nullptr;
         record = record->next) {
        record->is_constructor = false;
        record->is_new_style_constructor = false;
    }
}

template <typename Class>
void Install(pybind11::handle self, const char* method, const std::function<std::unique_ptr<Class>()>& make)
{
    const pybind11::detail::type_info* info = pybind11::detail::get_type_info(typeid(Class));
    if (!PyObject_TypeCheck(self.ptr(), info->type))
        throw pybind11::type_error(std::string(method) + "() needs a " + info->type->tp_name + " object");
    auto* instance = reinterpret_cast<pybind11::detail::instance*>(self.ptr());
    pybind11::detail::value_and_holder holder = instance->get_value_and_holder(info, true);
    if (holder.holder_constructed()) {
        throw pybind11::type_error(std::string(info->type->tp_name) + "." + method +
                                   "() on an object already initialised; make a new one instead");
    }
    holder.value_ptr() = make().release();
    info->init_instance(instance, nullptr);
}

}  // namespace pelik::python
