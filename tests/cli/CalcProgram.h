#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One run of the built pelmora-calc: what it wrote and how it ended.
struct CalcRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;

    QStringList OutLines() const { return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts); }
};

// Text for people with its wrapped lines joined again: each line end a blank, for finding a
// sentence wherever the lines break.
inline QString Unwrapped(const QByteArray &text)
{
    return QString::fromUtf8(text).replace(u'\n', u' ');
}

// What a started process wrote and how it ended, waiting for it at most two minutes.
inline CalcRun FinishedRun(QProcess &process)
{
    CalcRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// environment: variables set on top of the test's own (NAME=value).
inline CalcRun RunCalc(const QStringList &arguments, const QStringList &environment = {},
                       const QString &standardOutputFile = {})
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : environment) {
        const qsizetype equals = assignment.indexOf(u'=');
        variables.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    process.setProcessEnvironment(variables);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(QStringLiteral(PELMORA_CALC_EXECUTABLE), arguments);
    return FinishedRun(process);
}

// CSV as RFC 4180 reads it: records end at a line end (LF or CRLF) outside quotes; a field
// in double quotes may hold commas, line ends and doubled quotes. nullopt for malformed
// text: a quote inside an unquoted field, text after a closing quote, an unclosed quote.
inline std::optional<QList<QStringList>> ReadCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = State::FieldStart;
    const auto endField = [&] { record << std::exchange(field, QString()); };
    const auto endRecord = [&] {
        endField();
        records << std::exchange(record, QStringList());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineEnd =
            c == u'\n' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n');
        switch (state) {
        case State::FieldStart:
        case State::Unquoted:
            if (c == u'"') {
                if (state == State::Unquoted)
                    return std::nullopt;
                state = State::Quoted;
            } else if (c == u',') {
                endField();
                state = State::FieldStart;
            } else if (lineEnd) {
                i += c == u'\r' ? 1 : 0;
                endRecord();
                state = State::FieldStart;
            } else {
                field += c;
                state = State::Unquoted;
            }
            break;
        case State::Quoted:
            if (c == u'"')
                state = State::QuoteInQuoted;
            else
                field += c;
            break;
        case State::QuoteInQuoted:
            if (c == u'"') {
                field += c;
                state = State::Quoted;
            } else if (c == u',') {
                endField();
                state = State::FieldStart;
            } else if (lineEnd) {
                i += c == u'\r' ? 1 : 0;
                endRecord();
                state = State::FieldStart;
            } else {
                return std::nullopt;
            }
            break;
        }
    }
    if (state == State::Quoted)
        return std::nullopt;
    // A last record without its line end.
    if (state != State::FieldStart || !record.isEmpty())
        endRecord();
    return records;
}

// A CSV text with its header as maps from column name to cell, one per row; a row whose
// cells do not match the header's names, or text that is no CSV, gives no rows.
inline QList<QHash<QString, QString>> CsvRecords(const QByteArray &csv)
{
    const std::optional<QList<QStringList>> records = ReadCsv(QString::fromUtf8(csv));
    if (!records || records->isEmpty())
        return {};
    const QStringList &names = records->front();
    QList<QHash<QString, QString>> rows;
    for (qsizetype r = 1; r < records->size(); ++r) {
        const QStringList &cells = records->at(r);
        if (cells.size() != names.size())
            return {};
        QHash<QString, QString> row;
        for (qsizetype i = 0; i < names.size(); ++i)
            row.insert(names[i], cells[i]);
        rows << row;
    }
    return rows;
}

// The header's column names.
inline QStringList CsvHeader(const QByteArray &csv)
{
    const std::optional<QList<QStringList>> records = ReadCsv(QString::fromUtf8(csv));
    return records && !records->isEmpty() ? records->front() : QStringList();
}

// pelmora-calc's JSON: JSON Lines, one object a line, each line ended; an empty array and a
// warning where a line is no JSON object or the last one is not ended.
inline QJsonArray JsonLines(const QByteArray &out)
{
    QJsonArray objects;
    if (!out.isEmpty() && !out.endsWith('\n')) {
        qWarning("the JSON's last line has no line end");
        return {};
    }
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qWarning("not a JSON object: %s", line.left(120).constData());
            return {};
        }
        objects.append(document.object());
    }
    return objects;
}
