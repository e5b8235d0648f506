/*
 * Tests DesignJson and ReadDesignJson as a pair. A document written and read back must compare
 * equal and must write again to the same bytes, and numbers must return bit for bit. The written
 * text must have a fixed key order, raw UTF-8 and shortest numbers. Refusal cases start from the
 * JSON of DefaultDesign and change or remove one value through Changed. Each expects a
 * DocumentError whose Place is a JSON Pointer to that value and whose Reason contains a given
 * phrase on one line. Broken syntax, a lone surrogate and similar cases are given as raw bytes.
 */
#include "document/DesignJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

// A design with every field away from its default.
DesignDocument FullDesign()
{
    // The values stress the writer: a non-ASCII name, a path with quotes and a space, an emitter
    // with no wavelength but a spectrum file, a share of 1e-300, 0.1 + 0.2 as x, and an empty
    // WhiteName beside a white given by coordinates.
    DesignDocument design;
    design.Primaries[0].Name = u"Rot 638 – Ø"_s;
    design.Primaries[0].Emitters = {DocumentEmitter{638.0, 1.5, 2.0, {}},
                                    DocumentEmitter{640.25, 0.0, 0.5, u"spectra/r \"1\".csv"_s},
                                    DocumentEmitter{std::nullopt, 0.0, 1.0, u"/abs/red.csv"_s}};
    design.Primaries[0].MaxPower = 2.5;
    design.Primaries[0].WallPlugEfficiency = 0.3;
    design.Primaries[0].Count = 12;
    design.Primaries[1].Emitters = {DocumentEmitter{532.0, 0.0, 1.0, {}}};
    design.Primaries[1].WallPlugEfficiency = 0.1;
    design.Primaries[2].Emitters = {DocumentEmitter{445.5, 100.0, 1e-300, {}}};
    design.Primaries[2].MaxPower = 1e6;
    design.Shape = LineShape::Lorentzian;
    design.Observer = ObserverId::Cie2015TenDegree;
    design.Spectral = true;
    design.WhiteName.clear();
    design.WhitePoint = ChromaticityXY{0.1 + 0.2, 1.0 / 3.0};
    design.Lumens = 1234.5678;
    design.Drift = std::array<double, 3>{1.0, 0.25, 0.0};
    return design;
}

DesignDocument Read(const QByteArray &json)
{
    // On refusal the place and reason are logged, then std::get throws std::bad_variant_access, so
    // a refused document stops the test instead of being compared as if it had been read.
    const auto read = ReadDesignJson(json);
    if (const auto *error = std::get_if<DocumentError>(&read))
        qWarning("refused: %s: %s", qPrintable(error->Place), qPrintable(error->Reason));
    return std::get<DesignDocument>(read);
}

QJsonObject DefaultObject()
{
    // The default design as the writer writes it, parsed into a QJsonObject that a case can edit.
    return QJsonDocument::fromJson(DesignJson(DefaultDesign())).object();
}

// value with the value at path (keys and indices, from depth on) replaced by `by`, or removed
// where `by` is undefined.
QJsonValue Changed(const QJsonValue &value, const QStringList &path, qsizetype depth,
                   const QJsonValue &by)
{
    // Rebuilds each level on the way back up. For example, the path primaries, 1, emitters at
    // depth 0 replaces the emitters of the second primary, or removes that key when `by` is
    // undefined. On array levels the step is read as an index.
    const bool last = depth + 1 == path.size();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const qsizetype i = path[depth].toInt();
        if (last && by.isUndefined())
            array.removeAt(i);
        else
            array[i] = last ? by : Changed(array[i], path, depth + 1, by);
        return array;
    }
    QJsonObject object = value.toObject();
    const QString &key = path[depth];
    if (last && by.isUndefined())
        object.remove(key);
    else
        object[key] = last ? by : Changed(object.value(key), path, depth + 1, by);
    return object;
}

} // namespace

class DesignJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFieldReadsBack();
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
    void writtenForm();
    void defaultsMayBeLeftOut();
    void refusals_data();
    void refusals();
    void refusalsOfText_data();
    void refusalsOfText();
};

void DesignJsonTest::everyFieldReadsBack()
{
    for (const DesignDocument &design : {DefaultDesign(), FullDesign()}) {
        // Two round trips: the document read back equals the one written, and writing it again
        // gives the very same bytes.
        const QByteArray json = DesignJson(design);
        QCOMPARE(Read(json), design);
        // Written again, the same bytes: nothing depends on how the document was made.
        QCOMPARE(DesignJson(Read(json)), json);
    }
    // Each field on its own, so that one left out by the writer cannot hide behind another.
    const DesignDocument full = FullDesign();
    DesignDocument one = DefaultDesign();
    // Each setter changes one part of the default. The check that the result differs from
    // DefaultDesign proves that part really left its default before the round trip.
    const std::array<std::function<void(DesignDocument &)>, 8> fields = {
        [&](DesignDocument &d) { d.Primaries[0] = full.Primaries[0]; },
        [&](DesignDocument &d) { d.Primaries[2] = full.Primaries[2]; },
        [&](DesignDocument &d) { d.Shape = full.Shape; },
        [&](DesignDocument &d) { d.Observer = full.Observer; },
        [&](DesignDocument &d) { d.Spectral = full.Spectral; },
        [&](DesignDocument &d) {
            // Both white fields change together, since the full design gives its white by
            // coordinates with an empty name.
            d.WhiteName = full.WhiteName;
            d.WhitePoint = full.WhitePoint;
        },
        [&](DesignDocument &d) { d.Lumens = full.Lumens; },
        [&](DesignDocument &d) { d.Drift = full.Drift; },
    };
    for (const auto &set : fields) {
        DesignDocument design = DefaultDesign();
        set(design);
        QVERIFY(design != DefaultDesign());
        QCOMPARE(Read(DesignJson(design)), design);
    }
    // `one` carries the last observer into the white loop; each step reads back and checks only
    // the field it changed.
    for (const ObserverId observer : {ObserverId::Cie1931TwoDegree, ObserverId::Cie1964TenDegree,
                                      ObserverId::Cie2015TwoDegree, ObserverId::Cie2015TenDegree}) {
        one.Observer = observer;
        QCOMPARE(Read(DesignJson(one)).Observer, observer);
    }
    for (const char *white : {"D65", "D93", "D55", "D73", "D85", "D50", "DCI", "E"}) {
        one.WhiteName = QString::fromLatin1(white);
        QCOMPARE(Read(DesignJson(one)).WhiteName, one.WhiteName);
    }
}

void DesignJsonTest::numbersReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    // Rows where the shortest decimal text is easy to get wrong: sums that differ from their
    // decimal look-alike, the ends of the double range, 2^53 + 2 where not every integer exists,
    // and the double just above 1.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
    QTest::newRow("1/3") << 1.0 / 3.0;
    QTest::newRow("largest") << std::numeric_limits<double>::max();
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("2^53 + 2") << 9007199254740994.0;
    QTest::newRow("negative") << -638.125;
    QTest::newRow("next above 1") << std::nextafter(1.0, 2.0);
}

void DesignJsonTest::numbersReadBackExactly()
{
    QFETCH(double, value);
    DesignDocument design = DefaultDesign();
    // The same value goes into four fields, optional and plain alike, so the writer and reader of
    // each one are tested.
    design.Lumens = value;
    design.Primaries[1].Emitters[0].Wavelength = value;
    design.Primaries[2].Emitters[0].Share = value;
    design.Drift = std::array<double, 3>{value, 0.0, value};
    const DesignDocument read = Read(DesignJson(design));
    // Bit for bit, not within a tolerance.
    QCOMPARE(std::bit_cast<std::uint64_t>(*read.Lumens), std::bit_cast<std::uint64_t>(value));
    QCOMPARE(std::bit_cast<std::uint64_t>(*read.Primaries[1].Emitters[0].Wavelength),
             std::bit_cast<std::uint64_t>(value));
    QCOMPARE(std::bit_cast<std::uint64_t>(read.Primaries[2].Emitters[0].Share),
             std::bit_cast<std::uint64_t>(value));
    QCOMPARE(std::bit_cast<std::uint64_t>((*read.Drift)[2]), std::bit_cast<std::uint64_t>(value));
}

void DesignJsonTest::writtenForm()
{
    const QByteArray json = DesignJson(FullDesign());
    // Exactly one newline ends the document.
    QVERIFY(json.endsWith("}\n"));
    QVERIFY(!json.endsWith("\n\n"));
    // UTF-8 as it is, not escaped.
    QVERIFY(json.contains(u"\"name\": \"Rot 638 – Ø\""_s.toUtf8()));
    // The shortest text of each number.
    QVERIFY(json.contains("\"x\": 0.30000000000000004"));
    // A whole number is written without a fractional part: 638 is followed straight by the comma
    // before the next key.
    QVERIFY(json.contains("\"wavelength_nm\": 638,"));
    QVERIFY(json.contains("\"fwhm_nm\": 1.5"));
    QVERIFY(json.contains("\"lumens\": 1234.5678"));
    // The keys in the order of the format, whatever a JSON object's own order is.
    const QStringList order = {u"format"_s, u"version"_s,  u"primaries"_s,
                               u"shape"_s,  u"observer"_s, u"spectral"_s,
                               u"white"_s,  u"lumens"_s,   u"drift_nm"_s};
    // A key missing from the text gives -1, which is not greater than the previous position, so a
    // missing key also fails.
    qsizetype last = -1;
    for (const QString &key : order) {
        // Matching a line start with exactly two spaces of indent finds the key at that depth.
        const qsizetype at = json.indexOf("\n  \"" + key.toUtf8() + "\":");
        QVERIFY2(at > last, qPrintable(key));
        last = at;
    }
    const QStringList primaryOrder = {u"name"_s, u"emitters"_s, u"max_power_w"_s, u"efficiency"_s,
                                      u"count"_s};
    last = -1;
    // Here the first occurrence anywhere counts, which is in the first primary; FullDesign sets
    // all five of its keys.
    for (const QString &key : primaryOrder) {
        const qsizetype at = json.indexOf("\"" + key.toUtf8() + "\":");
        QVERIFY2(at > last, qPrintable(key));
        last = at;
    }
    // Optional fields absent, defaults left out.
    const QByteArray plain = DesignJson(DefaultDesign());
    // With every value at its default, none of these keys may appear, optional ones such as lumens
    // and drift_nm included.
    for (const char *key : {"name", "fwhm_nm", "share", "max_power_w", "efficiency", "count",
                            "spectrum", "lumens", "drift_nm"})
        QVERIFY2(!plain.contains(QByteArray("\"") + key + "\""), key);
    // A preset white is written as its name, not as coordinates.
    QVERIFY(plain.contains("\"white\": \"D65\""));
    QVERIFY(plain.contains("\"format\": \"pelmora-design\""));
    QVERIFY(plain.contains("\"version\": 1,"));
}

void DesignJsonTest::defaultsMayBeLeftOut()
{
    // The least document: the format, the version and the lines.
    const QByteArray least = R"({"version": 1, "format": "pelmora-design", "primaries": [
        {"emitters": [{"wavelength_nm": 638}]},
        {"emitters": [{"wavelength_nm": 532, "share": 1, "fwhm_nm": 0}]},
        {"count": 1, "emitters": [{"wavelength_nm": 445}]}]})";
    // Keys out of the written order, and values stated at their defaults (share 1, fwhm_nm 0,
    // count 1), still read as DefaultDesign.
    QCOMPARE(Read(least), DefaultDesign());
}

void DesignJsonTest::refusals_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    const QJsonValue none(QJsonValue::Undefined); // the key left out
    const auto row = [](const char *name, const QStringList &path, const QJsonValue &value,
                        const QString &place, const QString &reason) {
        QTest::newRow(name) << path << value << place << reason;
    };
    // Place is the exact JSON Pointer to the offending value; reason is a phrase the message must
    // contain.
    row("another format", {u"format"_s}, u"pelmora-catalogue"_s, u"/format"_s,
        u"'pelmora-catalogue' is not a design's format"_s);
    row("format missing", {u"format"_s}, none, u"/format"_s, u"missing"_s);
    row("format mistyped", {u"format"_s}, 1, u"/format"_s, u"not a string"_s);
    row("newer version", {u"version"_s}, 2, u"/version"_s, u"newer"_s);
    row("version 0", {u"version"_s}, 0, u"/version"_s, u"no such version"_s);
    row("version not whole", {u"version"_s}, 1.5, u"/version"_s, u"not a whole number"_s);
    row("version missing", {u"version"_s}, none, u"/version"_s, u"missing"_s);
    row("unknown key", {u"lumen"_s}, 1000, u"/lumen"_s, u"unknown key"_s);
    // In pointer escaping '/' becomes ~1 and '~' becomes ~0, so the key a/b~c is named /a~1b~0c.
    row("unknown key escaped", {u"a/b~c"_s}, 1, u"/a~1b~0c"_s, u"unknown key"_s);
    // Three primaries are required, so two are refused, with the count in the reason.
    row("two primaries", {u"primaries"_s}, QJsonArray{QJsonObject{}, QJsonObject{}},
        u"/primaries"_s, u"2 primaries"_s);
    row("primaries missing", {u"primaries"_s}, none, u"/primaries"_s, u"missing"_s);
    row("primary not an object", {u"primaries"_s, u"1"_s}, 532, u"/primaries/1"_s,
        u"not an object"_s);
    row("primary's unknown key", {u"primaries"_s, u"2"_s, u"power"_s}, 1, u"/primaries/2/power"_s,
        u"unknown key"_s);
    row("no emitter", {u"primaries"_s, u"0"_s, u"emitters"_s}, QJsonArray{},
        u"/primaries/0/emitters"_s, u"no emitter"_s);
    row("emitters missing", {u"primaries"_s, u"0"_s, u"emitters"_s}, none,
        u"/primaries/0/emitters"_s, u"missing"_s);
    row("emitter's typo", {u"primaries"_s, u"1"_s, u"emitters"_s, u"0"_s, u"fwhm"_s}, 2,
        u"/primaries/1/emitters/0/fwhm"_s, u"unknown key"_s);
    row("wavelength as text", {u"primaries"_s, u"0"_s, u"emitters"_s, u"0"_s, u"wavelength_nm"_s},
        u"638"_s, u"/primaries/0/emitters/0/wavelength_nm"_s, u"not a number"_s);
    row("wavelength missing", {u"primaries"_s, u"2"_s, u"emitters"_s, u"0"_s, u"wavelength_nm"_s},
        none, u"/primaries/2/emitters/0/wavelength_nm"_s, u"missing"_s);
    row("share null", {u"primaries"_s, u"0"_s, u"emitters"_s, u"0"_s, u"share"_s},
        QJsonValue(QJsonValue::Null), u"/primaries/0/emitters/0/share"_s, u"not a number"_s);
    row("empty spectrum", {u"primaries"_s, u"0"_s, u"emitters"_s, u"0"_s, u"spectrum"_s}, u""_s,
        u"/primaries/0/emitters/0/spectrum"_s, u"an empty string"_s);
    row("empty name", {u"primaries"_s, u"1"_s, u"name"_s}, u""_s, u"/primaries/1/name"_s,
        u"an empty string"_s);
    row("count not whole", {u"primaries"_s, u"0"_s, u"count"_s}, 2.5, u"/primaries/0/count"_s,
        u"not a whole number"_s);
    // 3e9 is a whole number but larger than the largest int, 2147483647.
    row("count beyond int", {u"primaries"_s, u"0"_s, u"count"_s}, 3e9, u"/primaries/0/count"_s,
        u"out of range"_s);
    row("max power as text", {u"primaries"_s, u"2"_s, u"max_power_w"_s}, u"2 W"_s,
        u"/primaries/2/max_power_w"_s, u"not a number"_s);
    row("efficiency as bool", {u"primaries"_s, u"2"_s, u"efficiency"_s}, true,
        u"/primaries/2/efficiency"_s, u"not a number"_s);
    row("shape unknown", {u"shape"_s}, u"gauss"_s, u"/shape"_s, u"unknown line shape"_s);
    // Shape names are matched with case.
    row("shape in capitals", {u"shape"_s}, u"Gaussian"_s, u"/shape"_s, u"unknown line shape"_s);
    row("observer unknown", {u"observer"_s}, u"1931"_s, u"/observer"_s, u"unknown observer"_s);
    row("spectral as text", {u"spectral"_s}, u"yes"_s, u"/spectral"_s, u"not true or false"_s);
    // A white must be a preset name or an object with x and y; the reason says the value is
    // neither.
    row("white a number", {u"white"_s}, 65, u"/white"_s, u"neither a preset"_s);
    row("white empty", {u"white"_s}, u""_s, u"/white"_s, u"an empty string"_s);
    row("white without y", {u"white"_s}, QJsonObject{{u"x"_s, 0.3}}, u"/white/y"_s, u"missing"_s);
    row("white with z", {u"white"_s}, QJsonObject{{u"x"_s, 0.3}, {u"y"_s, 0.3}, {u"z"_s, 0.4}},
        u"/white/z"_s, u"unknown key"_s);
    row("white x as text", {u"white"_s}, QJsonObject{{u"x"_s, u"0.3"_s}, {u"y"_s, 0.3}},
        u"/white/x"_s, u"not a number"_s);
    row("lumens as text", {u"lumens"_s}, u"1000 lm"_s, u"/lumens"_s, u"not a number"_s);
    // Drift needs three values, and the reason counts how many were found.
    row("two drifts", {u"drift_nm"_s}, QJsonArray{1, 1}, u"/drift_nm"_s, u"2 drifts"_s);
    row("drift as text", {u"drift_nm"_s}, QJsonArray{1, u"1"_s, 1}, u"/drift_nm/1"_s,
        u"not a number"_s);
    row("drift not an array", {u"drift_nm"_s}, 1, u"/drift_nm"_s, u"not an array"_s);
}

void DesignJsonTest::refusals()
{
    QFETCH(QStringList, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    QJsonValue object = DefaultObject();
    // A measured emitter where the case is about one.
    if (path.size() > 4 && path[4] == u"spectrum")
        object = Changed(object, path.mid(0, 4), 0, QJsonObject{{u"spectrum"_s, u"r.csv"_s}});
    object = Changed(object, path, 0, value);
    const QByteArray json = QJsonDocument(object.toObject()).toJson();
    // The case changes the document.
    QVERIFY(json != QJsonDocument(DefaultObject()).toJson());
    const auto read = ReadDesignJson(json);
    QVERIFY(std::holds_alternative<DocumentError>(read));
    const DocumentError &error = std::get<DocumentError>(read);
    // Place must match exactly, while Reason only has to contain the phrase and must stay on one
    // line.
    QCOMPARE(error.Place, place);
    QVERIFY2(error.Reason.contains(reason), qPrintable(error.Reason));
    QVERIFY(!error.Reason.contains(u'\n'));
}

void DesignJsonTest::refusalsOfText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    // Failures of the whole document have an empty place.
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << QString() << u"not JSON"_s;
    QTest::newRow("empty") << QByteArray() << QString() << u"not JSON"_s;
    QTest::newRow("an array") << QByteArray("[1, 2]") << QString() << u"not a JSON object"_s;
    // Text after a valid document is refused, not ignored.
    QTest::newRow("garbage after")
        << DesignJson(DefaultDesign()) + "x" << QString() << u"not JSON"_s;
    // The version before the keys: a newer document's new key is not what is wrong with it.
    QTest::newRow("newer with a new key")
        << QByteArray(R"({"format": "pelmora-design", "version": 7, "colour": 1})") << u"/version"_s
        << u"version 7 is newer"_s;
    // An emitter given by a spectrum may not also have a width, and it is refused at the fwhm_nm
    // key.
    QTest::newRow("measured with a width")
        << QByteArray(R"({"format": "pelmora-design", "version": 1, "primaries": [
               {"emitters": [{"spectrum": "r.csv", "fwhm_nm": 2}]}, {"emitters": [{"wavelength_nm": 532}]},
               {"emitters": [{"wavelength_nm": 445}]}]})")
        << u"/primaries/0/emitters/0/fwhm_nm"_s << u"no width"_s;
    // Qt's reader refuses it as it parses: the place is the document's.
    QTest::newRow("number too large for a double")
        << QByteArray(R"({"format": "pelmora-design", "version": 1, "lumens": 1e999, "primaries": [
               {"emitters": [{"wavelength_nm": 638}]}, {"emitters": [{"wavelength_nm": 532}]},
               {"emitters": [{"wavelength_nm": 445}]}]})")
        << QString() << u"not JSON"_s;
    // Qt reads a line end in a string as it is; the reason quoting it stays one line.
    QTest::newRow("a line end in the format")
        << QByteArray("{\"format\": \"pelmora-\ndesign\", \"version\": 1}") << u"/format"_s
        << u"'pelmora-\\ndesign' is not a design's format"_s;
    // A line separator and a tab inside a key appear escaped in the place, so the place stays on
    // one line.
    QTest::newRow("a line end in an unknown key")
        << QByteArray("{\"format\": \"pelmora-design\", \"version\": 1, \"a\u2028\tb\": 1}")
        << u"/a\\u2028\\tb"_s << u"unknown key"_s;
    QTest::newRow("lone surrogate")
        << QByteArray(R"({"format": "pelmora-design", "version": 1, "primaries": [
               {"name": "\ud800", "emitters": [{"wavelength_nm": 638}]}, {"emitters": [{"wavelength_nm": 532}]},
               {"emitters": [{"wavelength_nm": 445}]}]})")
        << u"/primaries/0/name"_s << u"not valid Unicode"_s;
}

void DesignJsonTest::refusalsOfText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    const auto read = ReadDesignJson(json);
    QVERIFY(std::holds_alternative<DocumentError>(read));
    const DocumentError &error = std::get<DocumentError>(read);
    QCOMPARE(error.Place, place);
    QVERIFY2(error.Reason.contains(reason), qPrintable(error.Reason));
    QVERIFY(!error.Reason.contains(u'\n'));
}

} // namespace pelmora

// The runner starts no GUI application; these tests read and write JSON only.
QTEST_GUILESS_MAIN(pelmora::DesignJsonTest)
#include "DesignJsonTest.moc"
