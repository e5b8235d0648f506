/*
 * Writes a DesignDocument as "pelmora-design" JSON text and reads such text back into one. The
 * writer builds the text by hand from JsonNumber, JsonString and Members, so key order,
 * indentation and number form are fixed, and it leaves out most values that are at their defaults.
 * The reader is a class of static methods that walks the parsed QJsonDocument from the top,
 * checking types and keys as it goes. The first problem is thrown as a DocumentError holding a
 * JSON-pointer place and a one-line reason, and ReadDesignJson catches it and returns it in the
 * variant.
 */
#include "document/DesignJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

constexpr auto kFormat = "pelmora-design";

// The writer's pieces: each value as JSON text.
QByteArray JsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null"; // JSON holds no infinity: the reader refuses it as not a number
    // True for -0.0 as well, so both zeros are written as "0" and never as "-0".
    if (value == 0.0)
        return "0";
    // The shortest text that reads back to the same double: 532.0 gives "532" and 0.3127 gives
    // "0.3127".
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray JsonString(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // The unsigned copy is compared, since a plain char holding a UTF-8 byte can be
            // negative.
            if (byte < 0x20)
                out += "\\u00" + QByteArray::number(byte, 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out + '"';
}

// "key": value, one after another, in the order added.
class Members
{
public:
    // The key is escaped here, but the value must already be JSON text and is added as it is.
    void Add(const char *key, const QByteArray &value)
    {
        m_Parts << JsonString(QString::fromLatin1(key)) + ": " + value;
    }
    // Gives {"a": 1, "b": 2} on one line, or "{}" when nothing was added.
    QByteArray Inline() const { return '{' + m_Parts.join(", ") + '}'; }
    // Each member goes on its own line, two spaces deeper than indent, and the closing brace sits
    // at indent. Block("    ") thus puts members at six spaces.
    QByteArray Block(const QByteArray &indent) const
    {
        const QByteArray inner = indent + "  ";
        return "{\n" + inner + m_Parts.join(",\n" + inner) + '\n' + indent + '}';
    }

private:
    QByteArrayList m_Parts;
};

// Writes only what differs from the reader's defaults, so a plain 638 nm line becomes
// {"wavelength_nm": 638}. The width is written only for a line, the same rule the reader enforces.
QByteArray EmitterJson(const DocumentEmitter &emitter)
{
    Members members;
    if (emitter.Measured())
        members.Add("spectrum", JsonString(emitter.SpectrumPath));
    if (emitter.Wavelength)
        members.Add("wavelength_nm", JsonNumber(*emitter.Wavelength));
    if (!emitter.Measured() && emitter.Fwhm != 0.0)
        members.Add("fwhm_nm", JsonNumber(emitter.Fwhm));
    if (emitter.Share != 1.0)
        members.Add("share", JsonNumber(emitter.Share));
    return members.Inline();
}

// Emitters get eight spaces and the closing bracket six, matching the six-space members of Block("
// ") under the four-space indent DesignJson gives each primary. Name, power, efficiency and count
// appear only when set or not 1.
QByteArray PrimaryJson(const DocumentPrimary &primary)
{
    Members members;
    if (!primary.Name.isEmpty())
        members.Add("name", JsonString(primary.Name));
    QByteArrayList emitters;
    for (const DocumentEmitter &emitter : primary.Emitters)
        emitters << "        " + EmitterJson(emitter);
    members.Add("emitters",
                emitters.isEmpty() ? QByteArray("[]") : "[\n" + emitters.join(",\n") + "\n      ]");
    if (primary.MaxPower)
        members.Add("max_power_w", JsonNumber(*primary.MaxPower));
    if (primary.WallPlugEfficiency)
        members.Add("efficiency", JsonNumber(*primary.WallPlugEfficiency));
    if (primary.Count != 1)
        members.Add("count", QByteArray::number(primary.Count));
    return members.Block("    ");
}

// Any shape other than Lorentzian is written "gaussian". The reader compares against these same
// strings, which keeps the two in step.
const char *ShapeName(LineShape shape)
{
    return shape == LineShape::Lorentzian ? "lorentzian" : "gaussian";
}

// RFC 6901: a key in a pointer, with '~' and '/' escaped.
QString PointerKey(const QString &key)
{
    // '~' must be replaced first; otherwise the "~1" made from '/' would become "~01". For
    // example, "a/b~" becomes "a~1b~0".
    QString escaped = key;
    return escaped.replace(u'~', u"~0"_s).replace(u'/', u"~1"_s);
}

// The text on one line: each control character and line or paragraph separator that a
// quoted value brings into a reason written as an escape (\n, \t, \x1b, \u2028).
QString OneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Separator_Line &&
            category != QChar::Separator_Paragraph) {
            line += c;
        } else if (c == u'\n') {
            line += u"\\n"_s;
        } else if (c == u'\t') {
            line += u"\\t"_s;
        } else {
            const uint code = c.unicode();
            line += code <= 0xff ? u"\\x%1"_s.arg(code, 2, 16, QChar(u'0'))
                                 : u"\\u%1"_s.arg(code, 4, 16, QChar(u'0'));
        }
    }
    return line;
}

// The reader: each refusal thrown as the error, caught once at the top.
class Reader
{
    // tr() looks up its texts under the context "DesignJson".
    Q_DECLARE_TR_FUNCTIONS(DesignJson)

public:
    [[noreturn]] static void Refuse(const QString &place, const QString &reason)
    {
        // Both parts go through OneLine, since the place can carry a document's key and the reason
        // can quote its values.
        throw DocumentError{OneLine(place), OneLine(reason)};
    }

    // The object's keys, each one of `known`, else the first unknown one refused.
    static void CheckKeys(const QJsonObject &object, const QString &place,
                          std::initializer_list<const char *> known)
    {
        // Keys must match exactly. The refused place is the object's place plus the escaped key,
        // and the reason lists every accepted key.
        QStringList names;
        for (const char *name : known)
            names << QString::fromLatin1(name);
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!names.contains(it.key()))
                Refuse(place + u'/' + PointerKey(it.key()),
                       tr("unknown key; accepted: %1").arg(names.join(u", "_s)));
        }
    }

    static QJsonValue Required(const QJsonObject &object, const QString &place, const char *key)
    {
        // Only an absent key counts as missing; a key set to null passes here and is refused by
        // the type check that follows.
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined())
            Refuse(place + u'/' + QLatin1StringView(key), tr("missing: the field is required"));
        return value;
    }

    static QJsonObject Object(const QJsonValue &value, const QString &place)
    {
        if (!value.isObject())
            Refuse(place, tr("not an object"));
        return value.toObject();
    }

    static QJsonArray Array(const QJsonValue &value, const QString &place)
    {
        if (!value.isArray())
            Refuse(place, tr("not an array"));
        return value.toArray();
    }

    static QString String(const QJsonValue &value, const QString &place)
    {
        if (!value.isString())
            Refuse(place, tr("not a string"));
        const QString text = value.toString();
        // The empty-string refusal applies to every string read here, including the spectrum path,
        // the name, the format, the shape, the observer and the white's name.
        if (text.isEmpty())
            Refuse(place, tr("an empty string"));
        // A lone surrogate, which \ud800 writes, is no text and cannot be written back.
        if (!text.isValidUtf16())
            Refuse(place, tr("not valid Unicode text"));
        return text;
    }

    static double Number(const QJsonValue &value, const QString &place)
    {
        // null, strings and booleans fail isDouble. A non-finite value, which JsonNumber writes as
        // null, is therefore refused on reading.
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            Refuse(place, tr("not a number"));
        return value.toDouble();
    }

    static int Integer(const QJsonValue &value, const QString &place)
    {
        const double number = Number(value, place);
        // 2.5 is refused as not whole, 3e9 as out of range, and 4 is accepted. The range test
        // comes before the cast, because casting an out-of-range double to int is undefined.
        if (number != std::floor(number))
            Refuse(place, tr("not a whole number"));
        constexpr int least = std::numeric_limits<int>::min();
        constexpr int most = std::numeric_limits<int>::max();
        if (number < least || number > most)
            Refuse(place,
                   tr("out of range; accepted: a whole number from %1 to %2").arg(least).arg(most));
        return static_cast<int>(number);
    }

    static bool Boolean(const QJsonValue &value, const QString &place)
    {
        if (!value.isBool())
            Refuse(place, tr("not true or false"));
        return value.toBool();
    }

    // The presence of "spectrum" picks the form. With it, a width is refused and a wavelength is
    // optional; without it, the wavelength is required and the width defaults to 0. A share is
    // read in both forms, and values are checked only for being finite numbers.
    static DocumentEmitter Emitter(const QJsonValue &value, const QString &place)
    {
        const QJsonObject object = Object(value, place);
        CheckKeys(object, place, {"spectrum", "wavelength_nm", "fwhm_nm", "share"});
        DocumentEmitter emitter;
        if (object.contains(u"spectrum"_s)) {
            emitter.SpectrumPath = String(object.value(u"spectrum"_s), place + u"/spectrum"_s);
            if (object.contains(u"fwhm_nm"_s))
                Refuse(place + u"/fwhm_nm"_s,
                       tr("a measured spectrum has no width of its own; accepted: a line's "
                          "fwhm_nm, or a spectrum without it"));
            if (object.contains(u"wavelength_nm"_s))
                emitter.Wavelength =
                    Number(object.value(u"wavelength_nm"_s), place + u"/wavelength_nm"_s);
        } else {
            emitter.Wavelength =
                Number(Required(object, place, "wavelength_nm"), place + u"/wavelength_nm"_s);
            if (object.contains(u"fwhm_nm"_s))
                emitter.Fwhm = Number(object.value(u"fwhm_nm"_s), place + u"/fwhm_nm"_s);
        }
        if (object.contains(u"share"_s))
            emitter.Share = Number(object.value(u"share"_s), place + u"/share"_s);
        return emitter;
    }

    // Places name each emitter by index, as "/primaries/1/emitters/0". The count is any int; no
    // other range is checked here.
    static DocumentPrimary Primary(const QJsonValue &value, const QString &place)
    {
        const QJsonObject object = Object(value, place);
        CheckKeys(object, place, {"name", "emitters", "max_power_w", "efficiency", "count"});
        DocumentPrimary primary;
        if (object.contains(u"name"_s))
            primary.Name = String(object.value(u"name"_s), place + u"/name"_s);
        const QString emittersPlace = place + u"/emitters"_s;
        const QJsonArray emitters = Array(Required(object, place, "emitters"), emittersPlace);
        if (emitters.isEmpty())
            Refuse(emittersPlace, tr("no emitter; accepted: one or more"));
        for (qsizetype i = 0; i < emitters.size(); ++i)
            primary.Emitters.push_back(
                Emitter(emitters[i], emittersPlace + u'/' + QString::number(i)));
        if (object.contains(u"max_power_w"_s))
            primary.MaxPower = Number(object.value(u"max_power_w"_s), place + u"/max_power_w"_s);
        if (object.contains(u"efficiency"_s))
            primary.WallPlugEfficiency =
                Number(object.value(u"efficiency"_s), place + u"/efficiency"_s);
        if (object.contains(u"count"_s))
            primary.Count = Integer(object.value(u"count"_s), place + u"/count"_s);
        return primary;
    }

    static DesignDocument Design(const QByteArray &json)
    {
        QJsonParseError parsing;
        const QJsonDocument document = QJsonDocument::fromJson(json, &parsing);
        // A parse failure has an empty place and reports Qt's reason with the byte offset.
        if (parsing.error != QJsonParseError::NoError)
            Refuse(QString(),
                   tr("not JSON: %1 at byte %2").arg(parsing.errorString()).arg(parsing.offset));
        if (!document.isObject())
            Refuse(QString(), tr("not a JSON object"));
        const QJsonObject object = document.object();

        // The format and the version first: a newer version may have keys this one lacks.
        const QString format = String(Required(object, {}, "format"), u"/format"_s);
        if (format != QLatin1StringView(kFormat))
            Refuse(u"/format"_s, tr("'%1' is not a design's format; accepted: %2")
                                     .arg(format, QLatin1StringView(kFormat)));
        // Versions from 1 to kVersion are accepted; a newer one is reported as newer before a
        // smaller one is reported as unknown.
        const int version = Integer(Required(object, {}, "version"), u"/version"_s);
        if (version > DesignDocument::kVersion)
            Refuse(u"/version"_s, tr("version %1 is newer than this program reads; accepted: "
                                     "%2 or older")
                                      .arg(version)
                                      .arg(DesignDocument::kVersion));
        if (version < 1)
            Refuse(u"/version"_s,
                   tr("no such version; accepted: 1 to %1").arg(DesignDocument::kVersion));
        CheckKeys(object, {},
                  {"format", "version", "primaries", "shape", "observer", "spectral", "white",
                   "lumens", "drift_nm"});

        DesignDocument design;
        const QJsonArray primaries = Array(Required(object, {}, "primaries"), u"/primaries"_s);
        // Exactly three primaries are required, read in order, and the first bad one stops
        // reading.
        if (primaries.size() != 3)
            Refuse(u"/primaries"_s, tr("%1 primaries; accepted: three, red, green and blue in "
                                       "that order")
                                        .arg(primaries.size()));
        for (qsizetype i = 0; i < 3; ++i)
            design.Primaries[static_cast<std::size_t>(i)] =
                Primary(primaries[i], u"/primaries/"_s + QString::number(i));

        if (object.contains(u"shape"_s)) {
            const QString shape = String(object.value(u"shape"_s), u"/shape"_s);
            if (shape == QLatin1StringView(ShapeName(LineShape::Gaussian)))
                design.Shape = LineShape::Gaussian;
            else if (shape == QLatin1StringView(ShapeName(LineShape::Lorentzian)))
                design.Shape = LineShape::Lorentzian;
            else
                Refuse(u"/shape"_s,
                       tr("unknown line shape '%1'; accepted: gaussian or lorentzian").arg(shape));
        }
        if (object.contains(u"observer"_s)) {
            const QString name = String(object.value(u"observer"_s), u"/observer"_s);
            // The name must also equal the found observer's Name exactly, so any other spelling
            // ObserverNamed would accept is refused.
            const Observer *observer = ObserverNamed(name.toStdString());
            if (!observer || name != QLatin1StringView(observer->Name))
                Refuse(u"/observer"_s, tr("unknown observer '%1'; accepted: 1931-2, 1964-10, "
                                          "2015-2 or 2015-10")
                                           .arg(name));
            design.Observer = observer->Id;
        }
        if (object.contains(u"spectral"_s))
            design.Spectral = Boolean(object.value(u"spectral"_s), u"/spectral"_s);
        // An object sets the point and clears the preset name; a string sets the preset name,
        // which is not checked against a list here.
        if (object.contains(u"white"_s)) {
            const QJsonValue white = object.value(u"white"_s);
            if (white.isObject()) {
                const QJsonObject point = white.toObject();
                CheckKeys(point, u"/white"_s, {"x", "y"});
                const double x = Number(Required(point, u"/white"_s, "x"), u"/white/x"_s);
                const double y = Number(Required(point, u"/white"_s, "y"), u"/white/y"_s);
                design.WhiteName.clear();
                design.WhitePoint = ChromaticityXY{x, y};
            } else if (white.isString()) {
                design.WhiteName = String(white, u"/white"_s);
            } else {
                Refuse(u"/white"_s, tr("neither a preset's name nor {\"x\": X, \"y\": Y}"));
            }
        }
        if (object.contains(u"lumens"_s))
            design.Lumens = Number(object.value(u"lumens"_s), u"/lumens"_s);
        if (object.contains(u"drift_nm"_s)) {
            const QJsonArray drift = Array(object.value(u"drift_nm"_s), u"/drift_nm"_s);
            // Exactly three entries, each a finite number.
            if (drift.size() != 3)
                Refuse(
                    u"/drift_nm"_s,
                    tr("%1 drifts; accepted: three, red, green and blue in nm").arg(drift.size()));
            std::array<double, 3> nm{};
            for (qsizetype i = 0; i < 3; ++i)
                nm[static_cast<std::size_t>(i)] =
                    Number(drift[i], u"/drift_nm/"_s + QString::number(i));
            design.Drift = nm;
        }
        return design;
    }
};

} // namespace

// The key order is fixed. Shape, observer and spectral are always written, even at their defaults,
// while lumens and drift appear only when set.
QByteArray DesignJson(const DesignDocument &design)
{
    Members members;
    members.Add("format", JsonString(QLatin1StringView(kFormat)));
    members.Add("version", QByteArray::number(DesignDocument::kVersion));
    QByteArrayList primaries;
    for (const DocumentPrimary &primary : design.Primaries)
        primaries << "    " + PrimaryJson(primary);
    members.Add("primaries", "[\n" + primaries.join(",\n") + "\n  ]");
    members.Add("shape", JsonString(QLatin1StringView(ShapeName(design.Shape))));
    members.Add("observer", JsonString(QLatin1StringView(ObserverOf(design.Observer).Name)));
    members.Add("spectral", design.Spectral ? "true" : "false");
    // The white is written as {"x", "y"} only when there is no preset name and a point exists;
    // otherwise the preset name is written as a string.
    if (design.WhiteName.isEmpty() && design.WhitePoint) {
        Members point;
        point.Add("x", JsonNumber(design.WhitePoint->X));
        point.Add("y", JsonNumber(design.WhitePoint->Y));
        members.Add("white", point.Inline());
    } else {
        members.Add("white", JsonString(design.WhiteName));
    }
    if (design.Lumens)
        members.Add("lumens", JsonNumber(*design.Lumens));
    if (design.Drift) {
        const std::array<double, 3> &drift = *design.Drift;
        members.Add("drift_nm", '[' + JsonNumber(drift[0]) + ", " + JsonNumber(drift[1]) + ", " +
                                    JsonNumber(drift[2]) + ']');
    }
    // The top-level object has no indent and ends with a newline.
    return members.Block({}) + '\n';
}

std::variant<DesignDocument, DocumentError> ReadDesignJson(const QByteArray &json)
{
    // Only DocumentError is caught and returned; any other exception passes through to the caller.
    try {
        return Reader::Design(json);
    } catch (const DocumentError &error) {
        return error;
    }
}

} // namespace pelmora
