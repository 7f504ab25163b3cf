#pragma once
// TPicture: a bitmap owned by a property holder, loadable from the program's
// bitmap resources (":/bitmaps/<Name>.bmp") or a file. Assign copies; every
// change raises OnChange.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

#include <QImage>

// A named resource is missing.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

class TPicture : public TPersistent {
public:
    TPicture() = default;
    QString ClassName() const override { return QStringLiteral("TPicture"); }

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Value);
    int Width() const { return FBitmap.width(); }
    int Height() const { return FBitmap.height(); }
    bool Empty() const { return FBitmap.isNull(); }

    // Raises EResNotFound when the program has no bitmap of that name.
    void LoadFromResourceName(const QString& Name);
    // Raises EFOpenError when the file cannot be read as an image.
    void LoadFromFile(const QString& FileName);
    void Clear();

    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    QImage FBitmap;
};
