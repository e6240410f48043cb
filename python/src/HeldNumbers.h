#pragma once
// A Python sequence of numbers seen as a span of doubles: a one-dimensional buffer of
// contiguous doubles (a numpy float64 array, array.array('d'), a memoryview) is read
// where it lies; any other sequence of float-convertible items is converted once into a
// vector. Bytes are characters, not numbers: bytes, bytearray and views of them are
// refused although their items are small integers, and so is a 0-d array, which holds one
// number rather than a sequence.

#include <optional>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <span>
#include <string>
#include <vector>

namespace korvel::python {

class HeldNumbers
{
public:
    // Raises TypeError when obj is not a sequence of numbers; what names it.
    HeldNumbers(const pybind11::handle& obj, const char* what)
    {
        if (const std::string bytes = bytesKind(obj.ptr()); !bytes.empty())
            refuse(what, bytes);
        if (PyObject_CheckBuffer(obj.ptr())) {
            pybind11::buffer_info info = pybind11::reinterpret_borrow<pybind11::buffer>(obj).request();
            if (info.ndim == 0)
                refuse(what, std::string("a 0-d ") + Py_TYPE(obj.ptr())->tp_name);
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
        if (!caster.load(obj, true))
            refuse(what, Py_TYPE(obj.ptr())->tp_name);
        m_copy = pybind11::detail::cast_op<std::vector<double>&&>(std::move(caster));
        m_view = m_copy;
    }
    HeldNumbers(const HeldNumbers&) = delete;
    HeldNumbers& operator=(const HeldNumbers&) = delete;

    std::span<const double> span() const { return m_view; }

private:
    [[noreturn]] static void refuse(const char* what, const std::string& kind)
    {
        PyErr_Format(PyExc_TypeError, "%s must be a sequence of numbers, not %s", what, kind.c_str());
        throw pybind11::error_already_set();
    }

    // The type of obj when it holds bytes ("bytearray", "memoryview of bytes"), else "".
    static std::string bytesKind(PyObject* obj)
    {
        PyObject* exporter = obj;
        if (PyMemoryView_Check(obj) && PyMemoryView_GET_BUFFER(obj)->obj)
            exporter = PyMemoryView_GET_BUFFER(obj)->obj;
        if (!PyBytes_Check(exporter) && !PyByteArray_Check(exporter))
            return {};
        const std::string type = Py_TYPE(obj)->tp_name;
        return exporter == obj ? type : type + " of " + Py_TYPE(exporter)->tp_name;
    }

    std::optional<pybind11::buffer_info> m_buffer; // keeps the viewed buffer alive
    std::vector<double> m_copy;
    std::span<const double> m_view;
};

} // namespace korvel::python
