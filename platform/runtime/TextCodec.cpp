#include "platform/runtime/TextCodec.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QString DecodeUtf16(const QByteArray& body, bool littleEndian, qint64& cutAt) {
    QStringDecoder dec(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                       QStringConverter::Flag::ConvertInitialBom);
    QString text = dec.decode(body);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        cutAt = 2 + 2 * qint64(nul);
        text.truncate(nul);
    }
    return text;
}

} // namespace

TDecodedText DecodeText(const QByteArray& Bytes) {
    TDecodedText r;
    if (Bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(Bytes[0]);
        const auto b1 = static_cast<unsigned char>(Bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            const bool le = b0 == 0xFF;
            r.Encoding = le ? TTextEncoding::Utf16LE : TTextEncoding::Utf16BE;
            r.Text = DecodeUtf16(Bytes.mid(2), le, r.CutAt);
            return r;
        }
    }
    QByteArray body = Bytes;
    const qsizetype nul = body.indexOf('\0');
    if (nul >= 0) {
        r.CutAt = nul;
        body.truncate(nul);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) {
        r.Text = std::move(text);
        r.Encoding = TTextEncoding::Utf8;
    } else {
        r.Text = QString::fromLatin1(body);
        r.Encoding = TTextEncoding::Latin1;
    }
    return r;
}

QByteArray EncodeText(const QString& Text, TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Latin1: {
        for (QChar c : Text)
            if (c.unicode() > 0xFF) return Text.toUtf8();
        return Text.toLatin1();
    }
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        const bool le = Encoding == TTextEncoding::Utf16LE;
        QStringEncoder enc(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QByteArray out = le ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        out += QByteArray(enc.encode(Text));
        return out;
    }
    case TTextEncoding::Utf8:
        break;
    }
    return Text.toUtf8();
}

QByteArray ReadFileBytes(const QString& FileName) {
    QFileInfo info(FileName);
    if (info.isDir())
        throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, QStringLiteral("Is a folder")}));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, file.errorString()}));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(Format(RtlConsts::SFOpenError, {FileName, file.errorString()}));
    return bytes;
}

void WriteFileBytes(const QString& FileName, const QByteArray& Bytes) {
    auto fail = [&](const QString& why) {
        throw EFCreateError(Format(RtlConsts::SFCreateError, {FileName, why}));
    };
    QFileInfo info(FileName);
    if (info.isDir()) fail(QStringLiteral("Is a folder"));
    // Replacing the file by renaming would go around a read-only mark, so a
    // file without write permission (for anybody, root included) is refused.
    // (WriteUser is left out: it tells what the current user may do.)
    constexpr auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & writeBits)))
        fail(QStringLiteral("Permission denied"));
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    if (file.write(Bytes) != Bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        fail(why);
    }
    if (!file.commit()) fail(file.errorString());
}
