// The catalogue panel's Chinese translation against its sources: lupdate, run on a copy, finds
// every text the panel shows; each must have a finished translation that keeps its
// placeholders.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace pelmora {

class CatalogueTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTextTranslated();
};

void CatalogueTranslationsTest::everyTextTranslated()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(u"catalogue_zh_CN.ts"_s);
    QVERIFY(QFile::copy(
        QStringLiteral(PELMORA_SOURCE_DIR "/designer/translations/catalogue_zh_CN.ts"), copy));
    // Made writable by its owner so lupdate can rewrite the copy in place, even where the copied
    // file keeps a read-only source's permissions.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    // -no-obsolete drops messages whose text no longer appears in the sources, so a removed text
    // is neither counted nor required to be translated.
    QStringList arguments{u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s,
                          u"none"_s,    u"-I"_s,           QStringLiteral(PELMORA_SOURCE_DIR)};
    // Only these five sources are scanned, so texts shown by other designer files are not checked
    // here.
    for (const char *source :
         {"CatalogueDesign", "CataloguePanel", "MixModel", "RankingModel", "RankingWorker"})
        arguments << QStringLiteral(PELMORA_SOURCE_DIR "/designer/") + QLatin1StringView(source) +
                         u".cpp"_s;
    arguments << u"-ts"_s << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(PELMORA_LUPDATE), arguments);
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    // Any warning lupdate prints fails the test, even when it exits with 0.
    QCOMPARE(lupdate.readAllStandardError(), QByteArray());

    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // Matches numbered placeholders and %n; sorting and deduplicating lets a translation reorder
    // or repeat them, so "%2 of %1" and "%1 的 %2" both give {%1, %2}.
    static const QRegularExpression placeholder(u"%[0-9n]+"_s);
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
            found << match.captured();
        found.sort();
        found.removeDuplicates();
        return found;
    };
    QStringList untranslated;
    QStringList mismatched;
    int messages = 0;
    // Holds the last <source> read, which is the text of the message whose <translation> follows.
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            ++messages;
            const bool unfinished = xml.attributes().value(u"type"_s) == u"unfinished";
            // IncludeChildElements also gathers text nested under <translation>, such as plural
            // forms, so their placeholders are checked together.
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (unfinished || translation.trimmed().isEmpty())
                untranslated << source;
            else if (placeholders(translation) != placeholders(source))
                mismatched << source;
        }
    }
    QCOMPARE(xml.error(), QXmlStreamReader::NoError);
    // A floor on the count, since a run that found no texts would leave both lists empty and pass.
    QVERIFY(messages > 30);
    QCOMPARE(untranslated, QStringList());
    QCOMPARE(mismatched, QStringList());
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::CatalogueTranslationsTest)
#include "CatalogueTranslationsTest.moc"
