#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the built pelmora-calc: what it wrote and how it ended.
struct CalcRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;

    QStringList OutLines() const { return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts); }
};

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
    CalcRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The CSV row of one calculation as a map from column name to cell.
inline QHash<QString, QString> CsvRecord(const QString &header, const QString &row)
{
    const QStringList names = header.split(u',');
    // Only the white may be quoted, and it is never looked up here by its parts.
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (const QChar c : row) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            cells << std::exchange(cell, QString());
        else
            cell += c;
    }
    cells << cell;
    QHash<QString, QString> record;
    for (qsizetype i = 0; i < names.size() && i < cells.size(); ++i)
        record.insert(names[i], cells[i]);
    if (cells.size() != names.size())
        record.insert(QStringLiteral("#cells"), QString::number(cells.size()));
    return record;
}
