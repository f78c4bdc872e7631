// The Python module quillon, over the C library: option keys as keyword arguments or an option
// string in, GIF bytes out; warnings as Python warnings, failures as exceptions that carry the
// library's message. Each call lets the GIL go while the conversion runs.
#include <quillon/quillon.h>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace {

struct ResultDeleter {
    void operator()(quillon_result* result) const { quillon_result_free(result); }
};
using ResultPointer = std::unique_ptr<quillon_result, ResultDeleter>;

// The exception classes, made when the module is imported.
struct Exceptions {
    PyObject* Base = nullptr;
    PyObject* Option = nullptr;
    PyObject* Limit = nullptr;
    PyObject* Input = nullptr;
    PyObject* Output = nullptr;
    PyObject* Font = nullptr;
    PyObject* Warning = nullptr;
};
// The pointers are null until the module's initialisation fills them, so nothing may raise through
// them before that.
Exceptions exceptions;

// Statuses without a case of their own become QuillonError, so a status the library adds still
// raises. MemoryError and ValueError are Python's own classes, which a handler for QuillonError
// does not catch.
PyObject* ExceptionFor(quillon_status status) {
    switch (status) {
        case QUILLON_ERROR_OPTION:
        case QUILLON_ERROR_VALUE: return exceptions.Option;
        case QUILLON_ERROR_LIMIT: return exceptions.Limit;
        case QUILLON_ERROR_UNREADABLE_INPUT: return exceptions.Input;
        case QUILLON_ERROR_OUTPUT: return exceptions.Output;
        case QUILLON_ERROR_NO_FONT: return exceptions.Font;
        case QUILLON_ERROR_OUT_OF_MEMORY: return PyExc_MemoryError;
        case QUILLON_ERROR_INVALID_ARGUMENT:
        case QUILLON_ERROR_NULL_ARGUMENT: return PyExc_ValueError;
        default: return exceptions.Base;
    }
}

// Raises the result's failure, or issues its warnings and gives its bytes.
py::bytes Finish(quillon_status status, ResultPointer result) {
    // With no result there is no message to read either; pybind11 turns bad_alloc into
    // MemoryError.
    if (!result) throw std::bad_alloc();
    // Warnings go out before the status is looked at, so a failed conversion issues its warnings
    // too.
    for (std::size_t i = 0; i < quillon_result_warning_count(result.get()); ++i) {
        // Nonzero means that a warning filter turned the warning into an exception. That exception
        // is then the outcome of the call, even of a conversion that succeeded, and the remaining
        // warnings are not issued.
        if (PyErr_WarnEx(exceptions.Warning, quillon_result_warning(result.get(), i), 2) != 0)
            throw py::error_already_set();
    }
    if (status != QUILLON_OK) {
        // Python copies the message into a str of its own, so the result that holds it can be
        // freed as the exception leaves.
        PyErr_SetString(ExceptionFor(status), quillon_result_message(result.get()));
        throw py::error_already_set();
    }
    std::size_t size = 0;
    const unsigned char* data = quillon_result_data(result.get(), &size);
    // The bytes object copies the data, which belongs to the result and goes with it on return.
    return py::bytes(reinterpret_cast<const char*>(data), size);
}

// The UTF-8 text of a str, without a copy: the string keeps it.
std::string_view Utf8(const py::handle& text) {
    // The view is good only while the str lives. A str that has no UTF-8 form, such as one with a
    // lone surrogate, raises here.
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!data) throw py::error_already_set();
    return {data, static_cast<std::size_t>(size)};
}

// Appends a value of the option language: True and False as "true" and "false", numbers and
// text as written. The language has no escape for an apostrophe, so a value cannot hold one.
// Built in place: this runs with the GIL held, which every other thread then waits for.
void AppendOptionValue(std::string& options, std::string_view key, const py::handle& value) {
    // The search for an apostrophe below starts here, because what stands before it already holds
    // the quotes of the option language. After "size='" start is 6, just past the opening quote.
    const std::size_t start = options.size();
    PyObject* object = value.ptr();
    // Tested before the integers, since Python's bool is a subclass of int and would otherwise be
    // written "True" or "False". A plain str is copied straight from its own buffer; integers and
    // subclasses of str go through str(), whose temporary lives until the append is done.
    if (PyBool_Check(object)) options += object == Py_True ? "true" : "false";
    else if (PyUnicode_CheckExact(object)) options += Utf8(value);
    else if (PyLong_Check(object) || PyUnicode_Check(object)) options += Utf8(py::str(value));
    else throw py::type_error("quillon: " + std::string(key) + " takes a str, int or bool, not " +
                              py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    if (options.find('\'', start) != std::string::npos)
        throw py::value_error("quillon: the value of " + std::string(key) + " cannot contain an apostrophe");
}

// Owns one renderer of the library, configured once in the constructor. Render only translates
// keyword arguments; it ends in RenderOptions, which makes the one call that runs without the GIL.
class Renderer {
public:
    Renderer(const std::vector<std::string>& fontFolders, bool systemFonts, std::uint64_t pixelLimit, int method) {
        // Needed only until the renderer is made; the unique pointer frees it on return and on
        // each throw below.
        const std::unique_ptr<quillon_config, decltype(&quillon_config_free)> config(quillon_config_new(),
                                                                                     quillon_config_free);
        if (!config) throw std::bad_alloc();
        for (const std::string& folder : fontFolders) {
            // Stops at the first folder that is refused, with an InputError that names it.
            if (quillon_config_add_font_folder(config.get(), folder.c_str()) != QUILLON_OK) {
                PyErr_SetString(exceptions.Input, ("Not a folder: " + folder).c_str());
                throw py::error_already_set();
            }
        }
        quillon_config_use_system_fonts(config.get(), systemFonts ? 1 : 0);
        quillon_config_set_pixel_limit(config.get(), pixelLimit);
        if (quillon_config_set_method(config.get(), static_cast<quillon_method>(method)) != QUILLON_OK)
            throw py::value_error("quillon: unknown reduction method " + std::to_string(method));
        const char* message = nullptr;
        quillon_renderer* made = nullptr;
        const quillon_status status = quillon_renderer_new(config.get(), &made, &message);
        if (status != QUILLON_OK) {
            PyErr_SetString(ExceptionFor(status), message);
            throw py::error_already_set();
        }
        // Taken over only after the status is known to be good; from here the member frees it.
        renderer_.reset(made);
    }

    py::bytes RenderOptions(const std::string& options, const std::optional<std::vector<std::string>>& lines) {
        // Borrows the characters of lines, which must stay unchanged until quillon_render returns.
        // None and an empty list both arrive there as a count of zero.
        std::vector<const char*> pointers;
        if (lines) {
            for (const std::string& line : *lines) pointers.push_back(line.c_str());
        }
        // Starts as null so that Finish can tell a call that gave no result.
        quillon_result* raw = nullptr;
        quillon_status status;
        {
            // Within this scope no Python object may be touched: options and lines are C++ strings
            // by now. The scope closes before Finish, which needs the GIL to raise, warn and build
            // the bytes.
            const py::gil_scoped_release released;
            status = quillon_render(renderer_.get(), options.c_str(), pointers.data(), pointers.size(), &raw);
        }
        return Finish(status, ResultPointer(raw));
    }

    py::bytes Render(const py::kwargs& keys) {
        std::string options;
        options.reserve(256);
        std::optional<std::vector<std::string>> lines;
        // The options are written in the order the keywords were given.
        for (const auto& [name, value] : keys) {
            const std::string_view key = Utf8(name);
            // Only a str can take the way by lines; any other value of text, say a number, is
            // written as an ordinary option below.
            if (key == "text" && PyUnicode_Check(value.ptr())) {
                const std::string_view text = Utf8(value);
                if (text.find('\'') != std::string_view::npos) {
                    // A text with an apostrophe goes as lines, cut at CR LF as the text value is.
                    lines.emplace();
                    // For "it's\r\nok" the first end is 4, giving "it's"; start becomes 6 and the
                    // next search finds nothing, giving "ok". A text that ends in CR LF gives an
                    // empty last line, and a lone LF does not cut.
                    for (std::size_t start = 0;;) {
                        const std::size_t end = text.find("\r\n", start);
                        // At the last line end is npos, and npos less start is still more than
                        // what is left, so substr takes the rest.
                        lines->emplace_back(text.substr(start, end - start));
                        if (end == std::string_view::npos) break;
                        start = end + 2;
                    }
                    // No text key is written in this case; the lines stand in for it.
                    continue;
                }
            }
            // size=20 and bold=True become "size='20' bold='true' ": the blank after the closing
            // quote parts one option from the next.
            options.append(key).append("='");
            AppendOptionValue(options, key, value);
            options.append("' ");
        }
        return RenderOptions(options, lines);
    }

private:
    struct Deleter {
        void operator()(quillon_renderer* renderer) const { quillon_renderer_free(renderer); }
    };
    std::unique_ptr<quillon_renderer, Deleter> renderer_;
};

// C++ lets one thread initialise the static while others wait. If the constructor throws, the
// static stays unset: that call raises the error and the next one tries again.
Renderer& DefaultRenderer() {
    // Made on first use and kept for the life of the process; never destroyed, so that no
    // conversion of another thread can outlive it at exit.
    static Renderer* const renderer = new Renderer({}, true, 0, QUILLON_METHOD_QUANTIZE);
    return *renderer;
}

PyObject* NewException(py::module_& module, const char* name, PyObject* base, const char* doc) {
    PyObject* type = PyErr_NewExceptionWithDoc((std::string("quillon.") + name).c_str(), doc, base, nullptr);
    if (!type) throw py::error_already_set();
    // The module gets a reference of its own, and the one from the creation is kept by the pointer
    // returned. The class therefore outlives the removal of its name from the module.
    module.add_object(name, py::reinterpret_borrow<py::object>(type));
    return type;
}

}  // namespace

PYBIND11_MODULE(quillon, module) {
    module.doc() =
        "Text to GIF images: Quillon's conversion in-process.\n\n"
        "render(text='Hello', colr='red', size=20) takes the option keys of the quillon command as\n"
        "keyword arguments and returns the GIF file's bytes; render_options(\"colr='red' text='Hi'\")\n"
        "takes an option string. Threads render in parallel: the GIL is released while a GIF is made.";
    module.attr("__version__") = quillon_version();

    // Made before the other errors, which name it as their base, so that catching QuillonError
    // catches them as well.
    exceptions.Base = NewException(module, "QuillonError", PyExc_Exception, "A conversion failed; str() is the message.");
    exceptions.Option = NewException(module, "OptionError", exceptions.Base,
                                     "The options have an error; the message is the option language's.");
    exceptions.Limit = NewException(module, "LimitError", exceptions.Base, "The image would pass the pixel limit.");
    exceptions.Input = NewException(module, "InputError", exceptions.Base,
                                    "A file the options name, or a font folder, cannot be read.");
    exceptions.Output = NewException(module, "OutputError", exceptions.Base, "The output file cannot be written.");
    exceptions.Font = NewException(module, "FontError", exceptions.Base, "There is no font to draw with.");
    // Derives from UserWarning, not from QuillonError, so Python's warning filters treat it as
    // they do other user warnings.
    exceptions.Warning = NewException(module, "QuillonWarning", PyExc_UserWarning,
                                      "Something the conversion had to leave out or change.");

    // The defaults of the constructor are the values DefaultRenderer passes, so Renderer() draws
    // as the module's own functions do; a change to one belongs in the other.
    py::class_<Renderer>(module, "Renderer",
                         "A configured renderer, shared by any number of threads.\n\n"
                         "font_folders: folders of font files, preferred to the system's fonts;\n"
                         "system_fonts: False to use the folders alone; pixel_limit: the most pixels\n"
                         "an image may have (0: QUILLON_MAX_PIXELS or 128000000); method: the colour\n"
                         "reduction of options that name none (7, Quantize).")
        .def(py::init<const std::vector<std::string>&, bool, std::uint64_t, int>(), py::kw_only(),
             py::arg("font_folders") = std::vector<std::string>{}, py::arg("system_fonts") = true,
             py::arg("pixel_limit") = 0, py::arg("method") = static_cast<int>(QUILLON_METHOD_QUANTIZE))
        .def("render", &Renderer::Render, "The GIF for the option keys given as keyword arguments.")
        .def("render_options", &Renderer::RenderOptions, py::arg("options"), py::arg("lines") = py::none(),
             "The GIF for an option string, with optional lines drawn instead of its text.");

    // The shared renderer is fetched inside the call, not at import, so a failure to make it is
    // raised by the first rendering and importing the module still works.
    module.def(
        "render", [](const py::kwargs& keys) { return DefaultRenderer().Render(keys); },
        "The GIF file's bytes for the option keys given as keyword arguments:\n"
        "render(text='Hello', colr='red', size=20). True and False become 'true' and 'false'.\n"
        "Raises OptionError with the option language's message, LimitError, InputError, FontError;\n"
        "warns with QuillonWarning.");
    module.def(
        "render_options",
        [](const std::string& options, const std::optional<std::vector<std::string>>& lines) {
            return DefaultRenderer().RenderOptions(options, lines);
        },
        py::arg("options"), py::arg("lines") = py::none(),
        "The GIF file's bytes for an option string, as the quillon command takes it:\n"
        "render_options(\"colr='red' text='Hi'\"); lines, when given, are drawn instead of the text.");
}
