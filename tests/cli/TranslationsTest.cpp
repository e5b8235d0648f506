/*
 * Refreshes a copy of pelmora-calc's Chinese translation file and checks that every message in it
 * is finished. The tracked file is copied into a temporary folder, and lupdate rewrites only that
 * copy from the cli sources and the design document reader. QXmlStreamReader then walks the
 * result. Each translation that is marked unfinished or is blank is collected as untranslated, and
 * each whose set of %N placeholders differs from its source's is collected as mismatched. The test
 * passes only when both lists are empty and at least one message was read.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace pelmora {

// pelmora-calc's Chinese translation against its sources (and the design document reader's,
// whose refusals it reports): lupdate, run on a copy, finds
// every text the program shows; each must have a finished translation that keeps its
// placeholders.
class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyTextTranslated();
};

void TranslationsTest::everyTextTranslated()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(u"pelmora-calc_zh_CN.ts"_s);
    QVERIFY(QFile::copy(
        QStringLiteral(PELMORA_SOURCE_DIR "/cli/translations/pelmora-calc_zh_CN.ts"), copy));
    // The copy is made writable so that lupdate can rewrite it even when the file in the source
    // tree is read-only.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    // -no-obsolete drops texts that the sources no longer hold, so they are neither kept nor
    // checked; -locations none keeps file positions out of the copy.
    lupdate.start(QStringLiteral(PELMORA_LUPDATE),
                  {u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s, u"none"_s,
                   QStringLiteral(PELMORA_SOURCE_DIR "/cli"),
                   QStringLiteral(PELMORA_SOURCE_DIR "/document/DesignJson.cpp"), u"-ts"_s, copy});
    // The wait is bounded at 120000 ms, two minutes; a run that takes longer fails the test rather
    // than hanging it.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    static const QRegularExpression placeholder(u"%[0-9]+"_s);
    const auto placeholders = [](const QString &text) {
        QStringList found;
        for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
            found << match.captured();
        // Sorting and removing duplicates compares placeholder sets, not sequences: "%2 of %1"
        // matches a translation that uses "%1" and "%2" in the other order, and "%1 %1" matches
        // "%1".
        found.sort();
        found.removeDuplicates();
        return found;
    };
    QStringList untranslated;
    QStringList mismatched;
    int messages = 0;
    // In a .ts file each message's <source> element comes before its <translation>, so the source
    // text last read is the one the next translation belongs to.
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            ++messages;
            // The type attribute is read before readElementText, because reading the text moves
            // the reader past the start element.
            const bool unfinished = xml.attributes().value(u"type"_s) == u"unfinished";
            const QString translation = xml.readElementText();
            if (unfinished || translation.trimmed().isEmpty())
                untranslated << source;
            else if (placeholders(translation) != placeholders(source))
                mismatched << source;
        }
    }
    QCOMPARE(xml.error(), QXmlStreamReader::NoError);
    // A count of zero would mean that nothing was parsed, which would make the two empty lists
    // below pass vacuously.
    QVERIFY(messages > 0);
    // Comparing against an empty list makes a failure print every offending source text.
    QCOMPARE(untranslated, QStringList());
    QCOMPARE(mismatched, QStringList());
}

} // namespace pelmora

QTEST_GUILESS_MAIN(pelmora::TranslationsTest)
#include "TranslationsTest.moc"
