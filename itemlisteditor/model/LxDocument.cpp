#include "itemlisteditor/model/LxDocument.h"

#include "itemlisteditor/model/LxItemStrings.h"

void TLxLineDocument::LoadFromFile(const QString& FileName) {
    FLines->LoadFromFile(FileName);
}

void TLxLineDocument::SaveToFile(const QString& FileName) const {
    FLines->SaveToFile(FileName);
}

TTextEncoding TLxLineDocument::Encoding() const {
    return FLines->Encoding();
}

qint64 TLxLineDocument::CutAt() const {
    return FLines->LoadCutAt();
}
