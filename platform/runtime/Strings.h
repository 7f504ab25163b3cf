#pragma once
// String lists. TStrings is the abstract list: a concrete list supplies a few
// primitives (Count, Get, Insert, Delete, Clear, and optionally objects and
// Put), and the generic operations (Add, whole text, Name=Value access, files,
// copying) are built on them. TStringList keeps its strings itself.

#include "platform/runtime/Object.h"
#include "platform/runtime/TextCodec.h"

#include <QStringList>
#include <functional>
#include <vector>

class TStrings : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TStrings"); }

    // Primitives.
    virtual int Count() const = 0;
    virtual QString Get(int Index) const = 0;
    virtual TObject* GetObject(int Index) const;
    virtual void Put(int Index, const QString& S);
    virtual void PutObject(int Index, TObject* Obj);
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    // Generic operations.
    QString Strings(int Index) const { return Get(Index); }
    QString operator[](int Index) const { return Get(Index); }
    virtual int Add(const QString& S);
    int AddObject(const QString& S, TObject* Obj);
    void InsertObject(int Index, const QString& S, TObject* Obj);
    void AddStrings(const TStrings& Strings);
    void AddStrings(const QStringList& Strings);
    virtual int IndexOf(const QString& S) const;
    virtual int IndexOfName(const QString& Name) const;
    int IndexOfObject(const TObject* Obj) const;
    virtual void Move(int CurIndex, int NewIndex);
    virtual void Exchange(int Index1, int Index2);

    // Name=Value access.
    QString Names(int Index) const;
    QString Values(const QString& Name) const;
    void SetValues(const QString& Name, const QString& Value);
    QString ValueFromIndex(int Index) const;

    // Whole text: every line followed by CR LF. Setting it clears the list
    // and adds the lines; a line ends at CR LF, a lone CR or a lone LF.
    virtual QString Text() const;
    virtual void SetText(const QString& Text);
    static QStringList SplitLines(const QString& Text);

    QStringList ToStringList() const;
    bool Equals(const TStrings& Other) const;

    // Files. See TextCodec.h for how bytes become text and back.
    virtual void LoadFromFile(const QString& FileName);
    virtual void SaveToFile(const QString& FileName) const;
    TTextEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TTextEncoding Value) { FEncoding = Value; }
    // Byte offset at which the last load stopped, -1 if none: a NUL, or
    // the odd last byte of a UTF-16 file (then LoadCutAtOddByte).
    qint64 LoadCutAt() const { return FLoadCutAt; }
    bool LoadCutAtOddByte() const { return FLoadCutAtOddByte; }

    // Copies lines and objects of another string list.
    void Assign(const TPersistent* Source) override;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    // Called when the update count leaves or returns to zero.
    virtual void SetUpdateState(bool Updating);
    virtual int CompareStrings(const QString& S1, const QString& S2) const;
    [[noreturn]] static void IndexError(int Index);
    // What a load learned about the file, for lists that load it their own way.
    void SetLoadResult(TTextEncoding Encoding, qint64 CutAt, bool CutAtOddByte) {
        FEncoding = Encoding;
        FLoadCutAt = CutAt;
        FLoadCutAtOddByte = CutAtOddByte;
    }

private:
    int FUpdateCount = 0;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    qint64 FLoadCutAt = -1;
    bool FLoadCutAtOddByte = false;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(const TStringList& Other);
    TStringList& operator=(const TStringList& Other);
    QString ClassName() const override { return QStringLiteral("TStringList"); }

    int Count() const override { return static_cast<int>(FList.size()); }
    QString Get(int Index) const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const QString& S) override;
    void PutObject(int Index, TObject* Obj) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int Add(const QString& S) override;
    int IndexOf(const QString& S) const override;
    void Exchange(int Index1, int Index2) override;

    // Binary search in a sorted list: whether S is there, and in Index the
    // first position whose string does not compare below S.
    virtual bool Find(const QString& S, int& Index) const;
    virtual void Sort();
    void CustomSort(const std::function<int(TStringList*, int, int)>& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

    // Raised before and after every modification (outside BeginUpdate).
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    virtual void Changing();
    virtual void Changed();
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const QString& S1, const QString& S2) const override;
    void InsertItem(int Index, const QString& S, TObject* Obj);

private:
    struct Item {
        QString S;
        TObject* Obj = nullptr;
    };
    std::vector<Item> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
};
