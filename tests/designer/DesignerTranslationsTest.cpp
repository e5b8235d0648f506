#include "designer/DesignerTranslations.h"
#include "designer/SpectraPlot.h"

#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace pelmora {

namespace {

using Key = QPair<QString, QString>; // context, source

struct TsFile
{
    QMap<Key, QString> Finished; // the finished translations of messages without plurals
    QStringList Unfinished;
    QStringList Mismatched; // a translation whose placeholders are not the source's
    int Messages = 0;
    QStringList Contexts;
    bool Valid = false;
};

QStringList Placeholders(const QString &text)
{
    static const QRegularExpression placeholder(u"%[0-9]+"_s);
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

TsFile ReadTs(const QString &path)
{
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ts;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    bool plural = false;
    bool inContext = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"context") {
            inContext = true;
        } else if (xml.name() == u"name" && inContext) {
            context = xml.readElementText();
            ts.Contexts << context;
            inContext = false;
        } else if (xml.name() == u"message") {
            plural = xml.attributes().value(u"numerus"_s) == u"yes";
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            ++ts.Messages;
            const bool unfinished = xml.attributes().value(u"type"_s) == u"unfinished";
            const QString translation =
                plural ? QString() : xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (unfinished || (!plural && translation.trimmed().isEmpty()))
                ts.Unfinished << context + u": "_s + source;
            else if (!plural && Placeholders(translation) != Placeholders(source))
                ts.Mismatched << context + u": "_s + source;
            else if (!plural)
                ts.Finished.insert({context, source}, translation);
        }
    }
    ts.Valid = xml.error() == QXmlStreamReader::NoError;
    return ts;
}

const QString kDesignerTs =
    QStringLiteral(PELMORA_SOURCE_DIR "/designer/translations/pelmora-designer_zh_CN.ts");
const QString kCalculationTs =
    QStringLiteral(PELMORA_SOURCE_DIR "/cli/translations/pelmora-calc_zh_CN.ts");

} // namespace

// The designer's Chinese translation against its sources, and the translators loaded for
// the locale of the environment the test runs in (PELMORA_EXPECTED_LANGUAGE names it).
class DesignerTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTextTranslated();
    void loadedForTheLocale();
};

// lupdate, run on a copy, finds every text of the designer's sources (their classes in
// their namespace, as tr() names them); each must have a finished translation that keeps
// its placeholders.
void DesignerTranslationsTest::everyTextTranslated()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(u"pelmora-designer_zh_CN.ts"_s);
    QVERIFY(QFile::copy(kDesignerTs, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.start(QStringLiteral(PELMORA_LUPDATE),
                  {u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s, u"none"_s, u"-I"_s,
                   QStringLiteral(PELMORA_SOURCE_DIR),
                   QStringLiteral(PELMORA_SOURCE_DIR "/designer"), u"-ts"_s, copy});
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const TsFile ts = ReadTs(copy);
    QVERIFY(ts.Valid);
    QVERIFY(ts.Messages > 0);
    QVERIFY2(ts.Contexts.contains(u"pelmora::SpectraPlot"_s), qPrintable(ts.Contexts.join(u' ')));
    QCOMPARE(ts.Unfinished, QStringList());
    QCOMPARE(ts.Mismatched, QStringList());
}

// In Chinese (by LANGUAGE, or by LANG alone), the designer's texts, the calculation's and Qt's
// own come translated, as the files say; in English, none is.
void DesignerTranslationsTest::loadedForTheLocale()
{
    const QByteArray expected = qgetenv("PELMORA_EXPECTED_LANGUAGE");
    QVERIFY2(expected == "zh_CN" || expected == "en", expected.constData());
    const bool chinese = expected == "zh_CN";

    const TsFile designer = ReadTs(kDesignerTs);
    const TsFile calculation = ReadTs(kCalculationTs);
    QVERIFY(designer.Valid && calculation.Valid);
    const Key spectra{u"pelmora::SpectraPlot"_s, u"Spectra"_s};
    QVERIFY(designer.Finished.contains(spectra));
    QVERIFY(!calculation.Finished.isEmpty());
    // A message of the calculation's whose translation differs from its source.
    Key calculationKey;
    for (auto it = calculation.Finished.cbegin(); it != calculation.Finished.cend(); ++it) {
        if (it.value() != it.key().second) {
            calculationKey = it.key();
            break;
        }
    }
    QVERIFY(!calculationKey.first.isEmpty());

    const DesignerTranslations translations;
    QCOMPARE(translations.Loaded(), chinese);
    const auto translate = [](const Key &key) {
        return QCoreApplication::translate(key.first.toUtf8().constData(),
                                           key.second.toUtf8().constData());
    };
    QCOMPARE(translate(spectra), chinese ? designer.Finished.value(spectra) : spectra.second);
    QCOMPARE(translate(calculationKey),
             chinese ? calculation.Finished.value(calculationKey) : calculationKey.second);
    // The widget's own tr() finds its context.
    const SpectraPlot plot;
    QCOMPARE(plot.accessibleName(), translate(spectra));

    // Qt's own texts, where Debian's translations of Qt are installed.
    QTranslator qt;
    if (!qt.load(u"qtbase_zh_CN"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Chinese translations are not installed");
    const QString cancel = qt.translate("QPlatformTheme", "Cancel");
    QVERIFY(!cancel.isEmpty() && cancel != u"Cancel"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
             chinese ? cancel : u"Cancel"_s);
}

} // namespace pelmora

QTEST_MAIN(pelmora::DesignerTranslationsTest)
#include "DesignerTranslationsTest.moc"
