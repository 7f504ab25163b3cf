#pragma once
// Root of the platform's object model. TObject gives objects a class name
// (used in messages); TPersistent adds copying through Assign.

#include <QString>

class TObject {
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

class TPersistent : public TObject {
public:
    QString ClassName() const override { return QStringLiteral("TPersistent"); }

    // Copies Source into this object. The default asks Source to copy itself
    // (AssignTo); a source that cannot raises EConvertError.
    virtual void Assign(const TPersistent* Source);

protected:
    // Copies this object into Dest. The default refuses with EConvertError.
    virtual void AssignTo(TPersistent* Dest) const;
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// Tells whether obj is of type T (or derived from it).
template <typename T, typename U> inline bool Is(const U* obj) {
    return dynamic_cast<const T*>(obj) != nullptr;
}

#include <functional>

// The plain event: Sender is the object that raises it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
