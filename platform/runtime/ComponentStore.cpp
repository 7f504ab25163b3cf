/*
 * Writers append leaf children whose Value already holds the stored text form, ToText prints the
 * tree with two spaces per level, and Parse rebuilds a tree line by line, checking strings and
 * string lists but keeping every value as raw text. The As readers convert a leaf's raw text only
 * when asked and raise EReadError on the wrong kind, so a parsed tree and a freshly written one
 * read back alike. Colours become QPalette role names with a cl prefix or hex names, fonts a
 * sub-object, and class names are looked up in one process-wide map of factories.
 */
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
    // Stored quoted, so Value is already the printed form; AsString removes the quotes and
    // escapes.
    WriteIdent(AName, QuoteString(V));
}

void TStoreNode::WriteIdent(const QString& AName, const QString& V) {
    TStoreNode n;
    n.Name = AName;
    n.Value = V;
    Children.push_back(std::move(n));
}

void TStoreNode::WriteSet(const QString& AName, const QStringList& Members) {
    // An empty set gives [], which AsSet reads back as no members.
    WriteIdent(AName, QLatin1Char('[') + Members.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

void TStoreNode::WriteStrings(const QString& AName, const QStringList& Lines) {
    QStringList quoted;
    for (const QString& l : Lines)
        quoted << QuoteString(l);
    // Each line is quoted, so commas, brackets and newlines inside a line cannot break the list.
    WriteIdent(AName, QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

void TStoreNode::WriteStrings(const QString& AName, const TStrings& Lines) {
    WriteStrings(AName, Lines.ToStringList());
}

TStoreNode& TStoreNode::AddObject(const QString& AName) {
    // The returned reference lasts only until this node gets another child, since Children may
    // reallocate.
    Children.emplace_back(AName);
    return Children.back();
}

QString TStoreNode::QuoteString(const QString& S) {
    QString out = QStringLiteral("\"");
    for (QChar c : S) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

void TStoreNode::AppendText(QString& Out, int Depth) const {
    const QString pad(Depth * 2, QLatin1Char(' '));
    if (!IsObject) {
        // A leaf prints its raw Value: Indent = 17 at depth 1 becomes two spaces, then Indent = 17
        // and a newline.
        Out += pad + Name + QStringLiteral(" = ") + Value + QLatin1Char('\n');
        return;
    }
    Out += pad + Name + QStringLiteral(" {\n");
    for (const TStoreNode& c : Children)
        c.AppendText(Out, Depth + 1);
    Out += pad + QStringLiteral("}\n");
}

QString TStoreNode::ToText() const {
    QString out;
    AppendText(out, 0);
    return out;
}

// ---------------------------------------------------------------- parsing

namespace {

// Parse passes the 1-based line; the As readers pass 0, as a node does not know its line.
[[noreturn]] void ReadFail(const QString& What, int Line) {
    throw EReadError(QStringLiteral("Invalid settings text (line %1): %2").arg(Line).arg(What));
}

// Scans one quoted string starting at Pos (on the opening quote); returns the
// decoded text and leaves Pos after the closing quote.
QString ScanString(const QString& S, int& Pos, int Line) {
    QString out;
    ++Pos;
    while (Pos < S.size()) {
        QChar c = S[Pos++];
        if (c == QLatin1Char('"')) return out;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash as the last character ends the loop and reports an unterminated string.
        if (Pos >= S.size()) break;
        QChar e = S[Pos++];
        switch (e.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'u': {
            bool ok = false;
            const uint code = S.mid(Pos, 4).toUInt(&ok, 16);
            if (!ok || Pos + 4 > S.size()) ReadFail(QStringLiteral("bad escape"), Line);
            out += QChar(static_cast<char16_t>(code));
            Pos += 4;
            break;
        }
        default:
            // Any other escaped character stands for itself, which covers \" and \\.
            out += e;
        }
    }
    ReadFail(QStringLiteral("unterminated string"), Line);
}

// Splits a string list value "(...)" into its decoded strings.
QStringList ScanStringList(const QString& V, int Line) {
    QStringList out;
    // Starts after the opening parenthesis, which both callers check first.
    int pos = 1;
    auto skipBlanks = [&] {
        while (pos < V.size() && V[pos].isSpace())
            ++pos;
    };
    skipBlanks();
    if (pos < V.size() && V[pos] == QLatin1Char(')')) return out;
    for (;;) {
        skipBlanks();
        if (pos >= V.size() || V[pos] != QLatin1Char('"'))
            ReadFail(QStringLiteral("string expected"), Line);
        out << ScanString(V, pos, Line);
        skipBlanks();
        // For ("a", "b"): after "a" the comma loops on, after "b" the parenthesis ends the list.
        if (pos < V.size() && V[pos] == QLatin1Char(','))
            ++pos;
        else if (pos < V.size() && V[pos] == QLatin1Char(')'))
            return out;
        else
            ReadFail(QStringLiteral("',' or ')' expected"), Line);
    }
}

} // namespace

TStoreNode TStoreNode::Parse(const QString& Text) {
    // Strings cannot span lines, since QuoteString writes newlines as \n.
    const QStringList lines = Text.split(QLatin1Char('\n'));
    std::vector<TStoreNode*> stack;
    TStoreNode root;
    bool haveRoot = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Indentation is trimmed away, so only the braces give the nesting.
        const QString l = lines[i].trimmed();
        const int lineNo = i + 1;
        if (l.isEmpty()) continue;
        if (l == QLatin1String("}")) {
            if (stack.empty()) ReadFail(QStringLiteral("unbalanced '}'"), lineNo);
            stack.pop_back();
            continue;
        }
        // A header ends in { and has no =, so X = "{" is read as an entry.
        if (l.endsWith(QLatin1Char('{')) && !l.contains(QLatin1Char('='))) {
            const QString name = l.chopped(1).trimmed();
            if (name.isEmpty()) ReadFail(QStringLiteral("name expected"), lineNo);
            if (stack.empty()) {
                if (haveRoot) ReadFail(QStringLiteral("more than one top object"), lineNo);
                root = TStoreNode(name);
                haveRoot = true;
                stack.push_back(&root);
            } else {
                // Pointers on the stack stay valid: a node gains children only while it is on top,
                // and its parent gains none until it is popped.
                stack.push_back(&stack.back()->AddObject(name));
            }
            continue;
        }
        const int eq = l.indexOf(QLatin1Char('='));
        // eq is -1 with no = and 0 with an empty name; entries outside every object are refused
        // too.
        if (eq <= 0 || stack.empty()) ReadFail(QStringLiteral("entry expected"), lineNo);
        const QString name = l.left(eq).trimmed();
        // The split is at the first =, so A = "x=y" keeps the whole quoted value.
        const QString value = l.mid(eq + 1).trimmed();
        if (value.isEmpty()) ReadFail(QStringLiteral("value expected"), lineNo);
        // Check strings and lists now, so that errors name their line.
        if (value.startsWith(QLatin1Char('"'))) {
            int pos = 0;
            ScanString(value, pos, lineNo);
            // Refuses text after the closing quote, e.g. "a" b.
            if (pos != value.size()) ReadFail(QStringLiteral("text after string"), lineNo);
        } else if (value.startsWith(QLatin1Char('('))) {
            // Only checks the list; its result is dropped.
            ScanStringList(value, lineNo);
        }
        stack.back()->WriteIdent(name, value);
    }
    if (!stack.empty()) ReadFail(QStringLiteral("missing '}'"), lines.size());
    if (!haveRoot) ReadFail(QStringLiteral("no object"), 1);
    return root;
}

// ---------------------------------------------------------------- reading

const TStoreNode* TStoreNode::Find(const QString& AName) const {
    // Only the first match; repeated names such as collection items are read by walking Children.
    for (const TStoreNode& c : Children)
        if (c.Name == AName) return &c;
    return nullptr;
}

int TStoreNode::AsInteger() const {
    bool ok = false;
    const int v = Value.toInt(&ok);
    // An object's Value is empty, so it fails the conversion as well.
    if (!ok || IsObject) throw EReadError(QStringLiteral("Integer expected for %1").arg(Name));
    return v;
}

bool TStoreNode::AsBool() const {
    if (Value == QLatin1String("True")) return true;
    if (Value == QLatin1String("False")) return false;
    throw EReadError(QStringLiteral("True or False expected for %1").arg(Name));
}

QString TStoreNode::AsString() const {
    if (IsObject || !Value.startsWith(QLatin1Char('"')))
        throw EReadError(QStringLiteral("String expected for %1").arg(Name));
    int pos = 0;
    return ScanString(Value, pos, 0);
}

QString TStoreNode::AsIdent() const {
    // Returned as it stands; whether it names a valid member is left to the caller, e.g.
    // IdentToOrdinal or IdentToColor.
    if (IsObject || Value.isEmpty())
        throw EReadError(QStringLiteral("Identifier expected for %1").arg(Name));
    return Value;
}

QStringList TStoreNode::AsSet() const {
    if (IsObject || !Value.startsWith(QLatin1Char('[')) || !Value.endsWith(QLatin1Char(']')))
        throw EReadError(QStringLiteral("Set expected for %1").arg(Name));
    QStringList out;
    // Blank members are dropped, so [] gives no members and [a, , b] gives a and b.
    for (const QString& m : Value.mid(1, Value.size() - 2).split(QLatin1Char(',')))
        if (!m.trimmed().isEmpty()) out << m.trimmed();
    return out;
}

QStringList TStoreNode::AsStrings() const {
    if (IsObject || !Value.startsWith(QLatin1Char('(')))
        throw EReadError(QStringLiteral("String list expected for %1").arg(Name));
    return ScanStringList(Value, 0);
}

// ---------------------------------------------------------------- fonts

namespace {

const std::vector<QString>& FontStyleNames() {
    // A name's position is its ordinal in TFontStyle, as SetToNames and NamesToSet use it.
    static const std::vector<QString> names = {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                               QStringLiteral("fsUnderline"),
                                               QStringLiteral("fsStrikeOut")};
    return names;
}

} // namespace

QString ColorToIdent(const TColor& Color) {
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    if (Color.IsSystem()) {
        for (int i = 0; i < roles.keyCount(); ++i) {
            const auto role = static_cast<QPalette::ColorRole>(roles.value(i));
            // NColorRoles and any key past it are skipped; a system colour is named cl plus its
            // role key, e.g. clWindow.
            if (role < QPalette::NColorRoles && Color == TColor::System(role))
                return QStringLiteral("cl") + QString::fromLatin1(roles.key(i));
        }
    }
    const QColor c = Color.ToQColor();
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

TColor IdentToColor(const QString& Ident) {
    if (Ident.startsWith(QLatin1Char('#'))) {
        const QColor c = QColor::fromString(Ident);
        if (!c.isValid()) throw EReadError(QStringLiteral("Invalid colour: %1").arg(Ident));
        return TColor(c);
    }
    if (Ident.startsWith(QLatin1String("cl"))) {
        bool ok = false;
        // The part after cl must be a ColorRole key; otherwise the error below is raised.
        const int role =
            QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(Ident.mid(2).toLatin1(), &ok);
        if (ok) return TColor::System(static_cast<QPalette::ColorRole>(role));
    }
    throw EReadError(QStringLiteral("Invalid colour: %1").arg(Ident));
}

void WriteFont(TStoreNode& Parent, const QString& Name, const TFont& Font) {
    TStoreNode& n = Parent.AddObject(Name);
    n.WriteString(QStringLiteral("Name"), Font.Name());
    n.WriteInteger(QStringLiteral("Size"), Font.Size());
    n.WriteIdent(QStringLiteral("Color"), ColorToIdent(Font.Color()));
    n.WriteSet(QStringLiteral("Style"), SetToNames<TFontStyle>(Font.Style(), FontStyleNames()));
}

void ReadFont(const TStoreNode& Node, TFont& Font) {
    // Build the result apart and assign once, so the font reports one change.
    TFont f;
    // Starting from a copy of the current font keeps every value whose entry is absent.
    f.Assign(&Font);
    if (const TStoreNode* n = Node.Find(QStringLiteral("Name"))) f.SetName(n->AsString());
    if (const TStoreNode* n = Node.Find(QStringLiteral("Size"))) f.SetSize(n->AsInteger());
    if (const TStoreNode* n = Node.Find(QStringLiteral("Color")))
        f.SetColor(IdentToColor(n->AsIdent()));
    if (const TStoreNode* n = Node.Find(QStringLiteral("Style")))
        f.SetStyle(NamesToSet<TFontStyle, TFontStyles>(n->AsSet(), FontStyleNames()));
    Font.Assign(&f);
}

int IdentToOrdinal(const QString& Ident, const std::vector<QString>& Names) {
    // The position of the first matching name is the ordinal.
    for (int i = 0; i < static_cast<int>(Names.size()); ++i)
        if (Names[i] == Ident) return i;
    throw EReadError(QStringLiteral("Invalid value: %1").arg(Ident));
}

// ---------------------------------------------------------------- classes

namespace {

std::map<QString, TClassFactory>& Registry() {
    // A function-local static is built on first use, so registrations from other static
    // initialisers find it ready.
    static std::map<QString, TClassFactory> r;
    return r;
}

} // namespace

void RegisterClass(const QString& ClassName, TClassFactory Factory) {
    // Registering a name again replaces its factory; a null factory only marks the name.
    Registry()[ClassName] = std::move(Factory);
}

bool IsClassRegistered(const QString& ClassName) {
    return Registry().count(ClassName) != 0;
}

TObject* CreateRegisteredClass(const QString& ClassName) {
    auto it = Registry().find(ClassName);
    // Unknown names and names registered without a factory give nullptr.
    if (it == Registry().end() || !it->second) return nullptr;
    return it->second();
}

QStringList RegisteredClassNames() {
    QStringList out;
    for (const auto& [name, factory] : Registry())
        out << name;
    return out;
}
