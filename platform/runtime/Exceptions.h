#pragma once
// Exception hierarchy of the platform layer. Every error the system raises
// derives from Exception and carries a message meant for the user.

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    QString FMessage;
    std::string FWhat;
};

// Index or capacity outside a list (pointer lists, string lists, collections).
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexError(int index);
};

// Conversion or copy between unsuitable types (Assign from a wrong source).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened, read, created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};
class EFOpenError : public EFileError {
public:
    using EFileError::EFileError;
};
class EFCreateError : public EFileError {
public:
    using EFileError::EFileError;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
