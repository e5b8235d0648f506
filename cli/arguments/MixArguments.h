#pragma once

#include "cli/arguments/Requests.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>

namespace pelmora {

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
    // With --catalogue FILE and --all or --use: the request, every other option checked
    // against it. Raises UsageError.
    MixRequest Read(const QCommandLineParser &parser) const;
    // Refuses --all, --use and --objective without --catalogue.
    void RefuseWithoutCatalogue(const QCommandLineParser &parser) const;

private:
    QCommandLineOption m_All;
    QCommandLineOption m_Use;
    QCommandLineOption m_Objective;
};

} // namespace pelmora
