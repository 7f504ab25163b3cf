/*
 * Holds a QImage and calls Changed, which raises OnChange, after every SetBitmap and after
 * clearing a non-empty image. Each loader builds a QImage first and raises when it is null, so a
 * failed load leaves the current bitmap as it was.
 */
#include "platform/runtime/Picture.h"

#include "platform/runtime/RtlConsts.h"

void TPicture::SetBitmap(const QImage& Value) {
    FBitmap = Value;
    // Raised even when the new image equals the old one.
    Changed();
}

void TPicture::LoadFromResourceName(const QString& Name) {
    QImage image(QStringLiteral(":/bitmaps/%1.bmp").arg(Name));
    if (image.isNull()) throw EResNotFound(Format(RtlConsts::Tr(RtlConsts::SResNotFound), {Name}));
    SetBitmap(image);
}

void TPicture::LoadFromFile(const QString& FileName) {
    QImage image(FileName);
    if (image.isNull())
        throw EFOpenError(Format(RtlConsts::Tr(RtlConsts::SFOpenError),
                                 {FileName, QStringLiteral("Not a readable image.")}));
    SetBitmap(image);
}

void TPicture::Clear() {
    // Clearing an empty picture raises no OnChange.
    if (FBitmap.isNull()) return;
    FBitmap = QImage();
    Changed();
}

void TPicture::Assign(const TPersistent* Source) {
    if (!Source) {
        // A null source clears the picture instead of raising EConvertError as TPersistent::Assign
        // does.
        Clear();
        return;
    }
    if (auto* src = dynamic_cast<const TPicture*>(Source)) {
        // Assigning a picture to itself raises no change.
        if (src == this) return;
        SetBitmap(src->FBitmap);
        return;
    }
    TPersistent::Assign(Source);
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}
