#pragma once

#include "calc/LaserBudget.h"
#include "calc/Ranking.h"
#include "cli/arguments/Requests.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace pelmora {

// The options of the ranking and of the budgets, on the command line's parser; each reading
// raises UsageError as ArgumentRules does.
class RankOptions
{
    Q_DECLARE_TR_FUNCTIONS(RankOptions)

public:
    RankOptions();
    // In the order the help lists them.
    QList<const QCommandLineOption *> Options() const;

    // With --catalogue FILE: the ranking's request, every other option checked against it.
    // positional: the arguments that are not options (none are accepted).
    RankRequest ReadCatalogue(const QCommandLineParser &parser, const QString &path,
                              const QStringList &positional) const;
    // Without --catalogue: refuses --rank, --top and --verbose.
    void RefuseRanking(const QCommandLineParser &parser) const;
    // Without --catalogue: --max-power and --efficiency, none without either; refused in a
    // sweep and without --lumens.
    std::optional<std::array<pelmora::LaserLimits, 3>> ReadLimits(const QCommandLineParser &parser,
                                                                  bool sweep, bool lumens) const;

    static pelmora::RankKey Key(const QString &text);
    static std::size_t Top(const QString &text);
    // R,G,B (or R;G;B): optical watts above 0, or efficiencies above 0 and at most 1.
    static std::array<double, 3> MaxPowers(const QString &text);
    static std::array<double, 3> Efficiencies(const QString &text);

    static constexpr std::size_t kMostTop = 1000000;

private:
    QCommandLineOption m_Rank;
    QCommandLineOption m_Top;
    QCommandLineOption m_Verbose;
    QCommandLineOption m_MaxPower;
    QCommandLineOption m_Efficiency;
};

// The names of the keys as --rank takes them, in RankKey order.
inline constexpr std::array<const char *, 8> kRankKeyNames = {
    "bt2020", "dcip3", "bt709", "locus", "efficacy", "metamerism", "lumens", "electrical"};

} // namespace pelmora
