/*
 * Builds exception messages: each Exception keeps a std::string copy of its message so what()
 * returns a pointer that lives as long as the exception, and Format fills %s and %d placeholders
 * in order.
 */
#include "platform/runtime/Exceptions.h"

#include "platform/runtime/RtlConsts.h"

Exception::Exception(QString message)
    : FMessage(std::move(message)), FWhat(FMessage.toStdString()) {}

EListError EListError::IndexError(int index) {
    return EListError(Format(RtlConsts::Tr(RtlConsts::SListIndexError), index));
}

QString Format(const QString& pattern, std::initializer_list<QString> args) {
    QString result;
    const QString& p = pattern;
    auto arg = args.begin();
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('%') && i + 1 < p.size() &&
            (p[i + 1] == QLatin1Char('s') || p[i + 1] == QLatin1Char('d'))) {
            // A placeholder with no argument left is dropped; spare arguments are ignored.
            if (arg != args.end()) result += *arg++;
            ++i;
        } else {
            result += p[i];
        }
    }
    return result;
}

QString Format(const QString& pattern, int value) {
    return Format(pattern, {QString::number(value)});
}
