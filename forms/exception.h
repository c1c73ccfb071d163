#pragma once

// The form layer's exceptions. An Exception that escapes an event handler is
// caught by the layer and shown in the application's error box.

#include <QString>

#include <exception>
#include <string>

namespace forms {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Raised when text does not convert to a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace forms
