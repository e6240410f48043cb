#pragma once
// A Python sequence of numbers seen as a span of doubles: a one-dimensional buffer of
// contiguous doubles (a numpy float64 array, array.array('d'), a memoryview) is read
// where it lies; any other sequence of numbers is converted once into a vector.

#include <optional>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <span>
#include <vector>

namespace korvel::python {

class HeldNumbers
{
public:
    // Raises TypeError when obj is not a sequence of numbers; what names it.
    HeldNumbers(const pybind11::handle& obj, const char* what)
    {
        if (PyObject_CheckBuffer(obj.ptr())) {
            pybind11::buffer_info info = pybind11::reinterpret_borrow<pybind11::buffer>(obj).request();
            if (info.ndim == 1 && info.itemsize == sizeof(double)
                && info.format == pybind11::format_descriptor<double>::format()
                && (info.shape[0] <= 1 || info.strides[0] == sizeof(double))) {
                m_view = std::span<const double>(static_cast<const double*>(info.ptr),
                                                 static_cast<std::size_t>(info.shape[0]));
                m_buffer.emplace(std::move(info));
                return;
            }
        }
        pybind11::detail::make_caster<std::vector<double>> caster;
        if (!caster.load(obj, true)) {
            PyErr_Format(PyExc_TypeError, "%s must be a sequence of numbers, not %s", what,
                         Py_TYPE(obj.ptr())->tp_name);
            throw pybind11::error_already_set();
        }
        m_copy = pybind11::detail::cast_op<std::vector<double>&&>(std::move(caster));
        m_view = m_copy;
    }
    HeldNumbers(const HeldNumbers&) = delete;
    HeldNumbers& operator=(const HeldNumbers&) = delete;

    std::span<const double> span() const { return m_view; }

private:
    std::optional<pybind11::buffer_info> m_buffer; // keeps the viewed buffer alive
    std::vector<double> m_copy;
    std::span<const double> m_view;
};

} // namespace korvel::python
