#pragma once

#include "calc/MixOptimum.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelmora {

struct CalcOptions;
class OutputStream;

// Lasers of a catalogue lit together: which, and the objective of their mix.
struct MixRequest
{
    QString CataloguePath;
    // --use: the names in the order given; empty with --all, every laser in the file's order.
    QStringList Names;
    MixObjective Objective = MixObjective::MostLumens;
};

// The options that light lasers of a catalogue together, --all, --use and --objective, on
// the command line's parser.
class MixArguments
{
    Q_DECLARE_TR_FUNCTIONS(MixArguments)
    Q_DISABLE_COPY_MOVE(MixArguments)

public:
    MixArguments();

    QList<const QCommandLineOption *> Options() const { return {&m_All, &m_Use, &m_Objective}; }
    // Whether the arguments light lasers together: --all or --use.
    bool Asked(const QCommandLineParser &parser) const;
    // The request with --catalogue FILE; lumens: --lumens is given. Raises UsageError.
    MixRequest Read(const QCommandLineParser &parser, const QString &catalogue, bool lumens) const;
    // Refuses --all, --use and --objective without --catalogue.
    void RefuseWithoutCatalogue(const QCommandLineParser &parser) const;

private:
    QCommandLineOption m_All;
    QCommandLineOption m_Use;
    QCommandLineOption m_Objective;
};

// pelmora-calc --catalogue FILE --all|--use NAME,...: the exact optimum of the objective over
// the lasers, each between dark and its max power, at the white, with each laser's power,
// lumens, electrical watts and heat, and the totals. Reads the catalogue before anything is
// written; returns the exit status (CalcCommand's).
class MixCommand
{
    Q_DECLARE_TR_FUNCTIONS(MixCommand)

public:
    static int Run(const CalcOptions &options, OutputStream &out);
};

} // namespace pelmora
