#include "platform/runtime/ComponentStore.h"

#include "platform/runtime/Strings.h"

#include <QMetaEnum>
#include <map>

// ---------------------------------------------------------------- writing

void TStoreNode::WriteInteger(const QString& AName, int V) {
    WriteIdent(AName, QString::number(V));
}

void TStoreNode::WriteBool(const QString& AName, bool V) {
    WriteIdent(AName, V ? QStringLiteral("True") : QStringLiteral("False"));
}

void TStoreNode::WriteString(const QString& AName, const QString& V) {
    WriteIdent(AName, QuoteString(V));
}

void TStoreNode::WriteIdent(const QString& AName, const QString& V) {
    TStoreNode N;
    N.Name = AName;
    N.Value = V;
    Children.push_back(std::move(N));
}

void TStoreNode::WriteSet(const QString& AName, const QStringList& Members) {
    WriteIdent(AName, QLatin1Char('[') + Members.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

void TStoreNode::WriteStrings(const QString& AName, const QStringList& Lines) {
    QStringList Quoted;
    for (const QString& L : Lines)
        Quoted << QuoteString(L);
    WriteIdent(AName, QLatin1Char('(') + Quoted.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void TStoreNode::WriteStrings(const QString& AName, const TStrings& Lines) {
    WriteStrings(AName, Lines.ToStringList());
}

TStoreNode& TStoreNode::AddObject(const QString& AName) {
    Children.emplace_back(AName);
    return Children.back();
}

QString TStoreNode::QuoteString(const QString& S) {
    QString Out = QStringLiteral("\"");
    for (QChar C : S) {
        switch (C.unicode()) {
        case '"':
            Out += QStringLiteral("\\\"");
            break;
        case '\\':
            Out += QStringLiteral("\\\\");
            break;
        case '\n':
            Out += QStringLiteral("\\n");
            break;
        case '\r':
            Out += QStringLiteral("\\r");
            break;
        case '\t':
            Out += QStringLiteral("\\t");
            break;
        default:
            if (C.unicode() < 0x20)
                Out += QStringLiteral("\\u%1").arg(C.unicode(), 4, 16, QLatin1Char('0'));
            else
                Out += C;
        }
    }
    Out += QLatin1Char('"');
    return Out;
}

void TStoreNode::AppendText(QString& Out, int Depth) const {
    const QString Pad(Depth * 2, QLatin1Char(' '));
    if (!IsObject) {
        Out += Pad + Name + QStringLiteral(" = ") + Value + QLatin1Char('\n');
        return;
    }
    Out += Pad + Name + QStringLiteral(" {\n");
    for (const TStoreNode& C : Children)
        C.AppendText(Out, Depth + 1);
    Out += Pad + QStringLiteral("}\n");
}

QString TStoreNode::ToText() const {
    QString Out;
    AppendText(Out, 0);
    return Out;
}

// ---------------------------------------------------------------- parsing

namespace {

[[noreturn]] void ReadFail(const QString& What, int Line) {
    throw EReadError(QStringLiteral("Invalid settings text (line %1): %2").arg(Line).arg(What));
}

// Scans one quoted string starting at Pos (on the opening quote); returns the
// decoded text and leaves Pos after the closing quote.
QString ScanString(const QString& S, int& Pos, int Line) {
    QString Out;
    ++Pos;
    while (Pos < S.size()) {
        QChar C = S[Pos++];
        if (C == QLatin1Char('"')) return Out;
        if (C != QLatin1Char('\\')) {
            Out += C;
            continue;
        }
        if (Pos >= S.size()) break;
        QChar E = S[Pos++];
        switch (E.unicode()) {
        case 'n':
            Out += QLatin1Char('\n');
            break;
        case 'r':
            Out += QLatin1Char('\r');
            break;
        case 't':
            Out += QLatin1Char('\t');
            break;
        case 'u': {
            bool Ok = false;
            const uint Code = S.mid(Pos, 4).toUInt(&Ok, 16);
            if (!Ok || Pos + 4 > S.size()) ReadFail(QStringLiteral("bad escape"), Line);
            Out += QChar(static_cast<char16_t>(Code));
            Pos += 4;
            break;
        }
        default:
            Out += E;
        }
    }
    ReadFail(QStringLiteral("unterminated string"), Line);
}

// Splits a string list value "(...)" into its decoded strings.
QStringList ScanStringList(const QString& V, int Line) {
    QStringList Out;
    int Pos = 1;
    auto SkipBlanks = [&] {
        while (Pos < V.size() && V[Pos].isSpace())
            ++Pos;
    };
    SkipBlanks();
    if (Pos < V.size() && V[Pos] == QLatin1Char(')')) return Out;
    for (;;) {
        SkipBlanks();
        if (Pos >= V.size() || V[Pos] != QLatin1Char('"'))
            ReadFail(QStringLiteral("string expected"), Line);
        Out << ScanString(V, Pos, Line);
        SkipBlanks();
        if (Pos < V.size() && V[Pos] == QLatin1Char(','))
            ++Pos;
        else if (Pos < V.size() && V[Pos] == QLatin1Char(')'))
            return Out;
        else
            ReadFail(QStringLiteral("',' or ')' expected"), Line);
    }
}

} // namespace

TStoreNode TStoreNode::Parse(const QString& Text) {
    const QStringList Lines = Text.split(QLatin1Char('\n'));
    std::vector<TStoreNode*> Stack;
    TStoreNode Root;
    bool HaveRoot = false;
    for (int I = 0; I < Lines.size(); ++I) {
        const QString L = Lines[I].trimmed();
        const int LineNo = I + 1;
        if (L.isEmpty()) continue;
        if (L == QLatin1String("}")) {
            if (Stack.empty()) ReadFail(QStringLiteral("unbalanced '}'"), LineNo);
            Stack.pop_back();
            continue;
        }
        if (L.endsWith(QLatin1Char('{')) && !L.contains(QLatin1Char('='))) {
            const QString Name = L.chopped(1).trimmed();
            if (Name.isEmpty()) ReadFail(QStringLiteral("name expected"), LineNo);
            if (Stack.empty()) {
                if (HaveRoot) ReadFail(QStringLiteral("more than one top object"), LineNo);
                Root = TStoreNode(Name);
                HaveRoot = true;
                Stack.push_back(&Root);
            } else {
                Stack.push_back(&Stack.back()->AddObject(Name));
            }
            continue;
        }
        const int Eq = L.indexOf(QLatin1Char('='));
        if (Eq <= 0 || Stack.empty()) ReadFail(QStringLiteral("entry expected"), LineNo);
        const QString Name = L.left(Eq).trimmed();
        const QString Value = L.mid(Eq + 1).trimmed();
        if (Value.isEmpty()) ReadFail(QStringLiteral("value expected"), LineNo);
        // Check strings and lists now, so that errors name their line.
        if (Value.startsWith(QLatin1Char('"'))) {
            int Pos = 0;
            ScanString(Value, Pos, LineNo);
            if (Pos != Value.size()) ReadFail(QStringLiteral("text after string"), LineNo);
        } else if (Value.startsWith(QLatin1Char('('))) {
            ScanStringList(Value, LineNo);
        }
        Stack.back()->WriteIdent(Name, Value);
    }
    if (!Stack.empty()) ReadFail(QStringLiteral("missing '}'"), Lines.size());
    if (!HaveRoot) ReadFail(QStringLiteral("no object"), 1);
    return Root;
}

// ---------------------------------------------------------------- reading

const TStoreNode* TStoreNode::Find(const QString& AName) const {
    for (const TStoreNode& C : Children)
        if (C.Name == AName) return &C;
    return nullptr;
}

int TStoreNode::AsInteger() const {
    bool Ok = false;
    const int V = Value.toInt(&Ok);
    if (!Ok || IsObject) throw EReadError(QStringLiteral("Integer expected for %1").arg(Name));
    return V;
}

bool TStoreNode::AsBool() const {
    if (Value == QLatin1String("True")) return true;
    if (Value == QLatin1String("False")) return false;
    throw EReadError(QStringLiteral("True or False expected for %1").arg(Name));
}

QString TStoreNode::AsString() const {
    if (IsObject || !Value.startsWith(QLatin1Char('"')))
        throw EReadError(QStringLiteral("String expected for %1").arg(Name));
    int Pos = 0;
    return ScanString(Value, Pos, 0);
}

QString TStoreNode::AsIdent() const {
    if (IsObject || Value.isEmpty())
        throw EReadError(QStringLiteral("Identifier expected for %1").arg(Name));
    return Value;
}

QStringList TStoreNode::AsSet() const {
    if (IsObject || !Value.startsWith(QLatin1Char('[')) || !Value.endsWith(QLatin1Char(']')))
        throw EReadError(QStringLiteral("Set expected for %1").arg(Name));
    QStringList Out;
    for (const QString& M : Value.mid(1, Value.size() - 2).split(QLatin1Char(',')))
        if (!M.trimmed().isEmpty()) Out << M.trimmed();
    return Out;
}

QStringList TStoreNode::AsStrings() const {
    if (IsObject || !Value.startsWith(QLatin1Char('(')))
        throw EReadError(QStringLiteral("String list expected for %1").arg(Name));
    return ScanStringList(Value, 0);
}

// ---------------------------------------------------------------- fonts

namespace {

const std::vector<QString>& FontStyleNames() {
    static const std::vector<QString> Names = {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                               QStringLiteral("fsUnderline"),
                                               QStringLiteral("fsStrikeOut")};
    return Names;
}

} // namespace

QString ColorToIdent(const TColor& Color) {
    const QMetaEnum Roles = QMetaEnum::fromType<QPalette::ColorRole>();
    if (Color.IsSystem()) {
        for (int I = 0; I < Roles.keyCount(); ++I) {
            const auto Role = static_cast<QPalette::ColorRole>(Roles.value(I));
            if (Role < QPalette::NColorRoles && Color == TColor::System(Role))
                return QStringLiteral("cl") + QString::fromLatin1(Roles.key(I));
        }
    }
    const QColor C = Color.ToQColor();
    return C.alpha() == 255 ? C.name(QColor::HexRgb) : C.name(QColor::HexArgb);
}

TColor IdentToColor(const QString& Ident) {
    if (Ident.startsWith(QLatin1Char('#'))) {
        const QColor C = QColor::fromString(Ident);
        if (!C.isValid()) throw EReadError(QStringLiteral("Invalid colour: %1").arg(Ident));
        return TColor(C);
    }
    if (Ident.startsWith(QLatin1String("cl"))) {
        bool Ok = false;
        const int Role =
            QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(Ident.mid(2).toLatin1(), &Ok);
        if (Ok) return TColor::System(static_cast<QPalette::ColorRole>(Role));
    }
    throw EReadError(QStringLiteral("Invalid colour: %1").arg(Ident));
}

void WriteFont(TStoreNode& Parent, const QString& Name, const TFont& Font) {
    TStoreNode& N = Parent.AddObject(Name);
    N.WriteString(QStringLiteral("Name"), Font.Name());
    N.WriteInteger(QStringLiteral("Size"), Font.Size());
    N.WriteIdent(QStringLiteral("Color"), ColorToIdent(Font.Color()));
    N.WriteSet(QStringLiteral("Style"), SetToNames<TFontStyle>(Font.Style(), FontStyleNames()));
}

void ReadFont(const TStoreNode& Node, TFont& Font) {
    // Build the result apart and assign once, so the font reports one change.
    TFont F;
    F.Assign(&Font);
    if (const TStoreNode* N = Node.Find(QStringLiteral("Name"))) F.SetName(N->AsString());
    if (const TStoreNode* N = Node.Find(QStringLiteral("Size"))) F.SetSize(N->AsInteger());
    if (const TStoreNode* N = Node.Find(QStringLiteral("Color")))
        F.SetColor(IdentToColor(N->AsIdent()));
    if (const TStoreNode* N = Node.Find(QStringLiteral("Style")))
        F.SetStyle(NamesToSet<TFontStyle, TFontStyles>(N->AsSet(), FontStyleNames()));
    Font.Assign(&F);
}

int IdentToOrdinal(const QString& Ident, const std::vector<QString>& Names) {
    for (int I = 0; I < static_cast<int>(Names.size()); ++I)
        if (Names[I] == Ident) return I;
    throw EReadError(QStringLiteral("Invalid value: %1").arg(Ident));
}

// ---------------------------------------------------------------- classes

namespace {

std::map<QString, TClassFactory>& Registry() {
    static std::map<QString, TClassFactory> R;
    return R;
}

} // namespace

void RegisterClass(const QString& ClassName, TClassFactory Factory) {
    Registry()[ClassName] = std::move(Factory);
}

bool IsClassRegistered(const QString& ClassName) {
    return Registry().count(ClassName) != 0;
}

TObject* CreateRegisteredClass(const QString& ClassName) {
    auto It = Registry().find(ClassName);
    if (It == Registry().end() || !It->second) return nullptr;
    return It->second();
}

QStringList RegisteredClassNames() {
    QStringList Out;
    for (const auto& [Name, Factory] : Registry())
        Out << Name;
    return Out;
}
