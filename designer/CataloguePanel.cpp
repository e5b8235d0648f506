/*
 * A panel holding one opened catalogue, shared by pointer with ranking jobs. It also holds a
 * ranking model behind a name filter, a mix model and a worker that ranks off the GUI thread. Open
 * reads and checks a catalogue and, only on success, cancels any ranking, clears the table and
 * relights the mix; SetDesign relights the mix only when a setting the mix reads has changed. Rank
 * builds a job from the design and the controls and starts the worker, whose Progressed, Finished,
 * Failed and Cancelled signals drive the bar, table and summary. RankingEnded clears a bar left
 * short of full, and UpdateControls enables Rank for an open catalogue and Cancel while the worker
 * runs. Activating a ranked row maps it through the filter and emits its three lasers as
 * primaries.
 */
#include "designer/CataloguePanel.h"

#include "cli/CatalogueText.h"
#include "cli/arguments/ArgumentRules.h"
#include "cli/commands/MixCommand.h"
#include "cli/commands/RankCommand.h"
#include "designer/CatalogueDesign.h"
#include "designer/MixModel.h"
#include "designer/RankingModel.h"
#include "designer/RankingWorker.h"
#include "text/RegionalSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <variant>

namespace pelmora {

namespace {

// The ranking's progress bar counts in thousandths, whatever the number of combinations.
constexpr int kProgressSteps = 1000;
// The ranked rows shown unless asked for more, and the most a window keeps: each kept
// combination holds all its figures (about 700 bytes), and a table of more rows than this is
// searched with the filter, not read.
constexpr int kDefaultTop = 100;
constexpr int kMostTop = 100'000;

// Display-only tables: whole rows, one at a time, no editing, and Tab leaves the table rather than
// walking its cells.
QTableView *NewTable(QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Rows one line of text high, in the font's own measure (logical pixels).
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Half again the font's height: a 16-pixel font gives rows of 24.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() * 3 / 2);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setHighlightSections(false);
    table->setTabKeyNavigation(false);
    return table;
}

} // namespace

CataloguePanel::CataloguePanel(QWidget *parent)
    : QWidget(parent), m_Ranking(new RankingModel(this)), m_Filter(new RankingFilter(this)),
      m_Mix(new MixModel(this)), m_Worker(new RankingWorker(this))
{
    // The view sees the filter, not the model, so its indices must be mapped back (as Choose does)
    // before they mean a ranked row.
    m_Filter->setSourceModel(m_Ranking);

    m_Source = new QLabel(this);
    m_Source->setWordWrap(true);
    m_Source->setTextFormat(Qt::PlainText);
    m_Source->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Source->setAccessibleName(tr("Catalogue"));

    m_Key = new QComboBox(this);
    m_Key->setAccessibleName(tr("Rank by"));
    // Each item carries its RankKey as an int, which Rank casts back; the order here is only the
    // list's order.
    const std::pair<RankKey, QString> keys[] = {
        {RankKey::Bt2020, tr("BT.2020 share")},
        {RankKey::DciP3, tr("DCI-P3 share")},
        {RankKey::Bt709, tr("BT.709 share")},
        {RankKey::Locus, tr("All chromaticities share")},
        {RankKey::Efficacy, tr("Efficacy")},
        {RankKey::Metamerism, tr("Least metamerism")},
        {RankKey::Lumens, tr("Most lumens")},
        {RankKey::Electrical, tr("Fewest electrical watts")},
    };
    for (const auto &[key, text] : keys)
        m_Key->addItem(text, static_cast<int>(key));

    m_Top = new QSpinBox(this);
    m_Top->setAccessibleName(tr("Top"));
    m_Top->setRange(1, kMostTop);
    m_Top->setValue(kDefaultTop);
    m_Top->setToolTip(tr("How many of the best combinations are kept"));

    m_FilterEdit = new QLineEdit(this);
    m_FilterEdit->setAccessibleName(tr("Filter"));
    m_FilterEdit->setPlaceholderText(tr("Laser names"));
    m_FilterEdit->setClearButtonEnabled(true);
    m_FilterEdit->setToolTip(
        tr("Shows the combinations whose lasers' names hold every word given"));

    m_RankButton = new QPushButton(tr("&Rank"), this);
    m_RankButton->setAccessibleName(tr("Rank"));
    m_RankButton->setAutoDefault(false);
    m_CancelButton = new QPushButton(tr("&Cancel"), this);
    m_CancelButton->setAccessibleName(tr("Cancel"));
    m_CancelButton->setAutoDefault(false);
    m_CancelButton->setToolTip(tr("Stops the ranking; the table keeps the ranking before it"));

    m_Progress = new QProgressBar(this);
    m_Progress->setAccessibleName(tr("Ranking progress"));
    m_Progress->setRange(0, kProgressSteps);
    m_Progress->setValue(0);
    m_Progress->setTextVisible(true);
    // An empty format keeps the bar's text blank until ShowProgress writes a count.
    m_Progress->setFormat(QString());

    m_RankedTable = NewTable(this);
    m_RankedTable->setAccessibleName(tr("Ranked combinations"));
    m_RankedTable->setModel(m_Filter);
    // Sorting happens in the filter proxy, starting by the first column ascending.
    m_RankedTable->setSortingEnabled(true);
    m_RankedTable->sortByColumn(0, Qt::AscendingOrder);

    m_Summary = new QLabel(this);
    m_Summary->setWordWrap(true);
    m_Summary->setTextFormat(Qt::PlainText);
    m_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Summary->setAccessibleName(tr("Ranking summary"));

    m_Objective = new QComboBox(this);
    m_Objective->setAccessibleName(tr("Objective"));
    m_Objective->addItem(tr("Most lumens"), static_cast<int>(MixObjective::MostLumens));
    m_Objective->addItem(tr("Fewest electrical watts"),
                         static_cast<int>(MixObjective::FewestElectricalWatts));
    m_Objective->addItem(tr("Fewest optical watts"),
                         static_cast<int>(MixObjective::FewestOpticalWatts));

    m_MixTable = NewTable(this);
    m_MixTable->setAccessibleName(tr("Lasers lit together"));
    m_MixTable->setModel(m_Mix);

    m_MixSummary = new QLabel(this);
    m_MixSummary->setWordWrap(true);
    m_MixSummary->setTextFormat(Qt::PlainText);
    m_MixSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_MixSummary->setAccessibleName(tr("Lit together summary"));

    // The ranking's controls on one line, each label naming its control's mnemonic.
    auto *controls = new QHBoxLayout;
    // The label's buddy makes the mnemonic in its text move the focus to that control.
    const auto labelled = [&](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setBuddy(buddy);
        controls->addWidget(label);
        controls->addWidget(buddy);
    };
    labelled(tr("Ran&k by"), m_Key);
    labelled(tr("&Top"), m_Top);
    labelled(tr("F&ilter"), m_FilterEdit);
    controls->setStretchFactor(m_FilterEdit, 1);
    controls->addWidget(m_RankButton);
    controls->addWidget(m_CancelButton);

    auto *rankedPart = new QWidget(this);
    auto *rankedLayout = new QVBoxLayout(rankedPart);
    rankedLayout->setContentsMargins(0, 0, 0, 0);
    rankedLayout->addLayout(controls);
    rankedLayout->addWidget(m_Progress);
    rankedLayout->addWidget(m_RankedTable, 1);
    rankedLayout->addWidget(m_Summary);

    auto *mixPart = new QWidget(this);
    auto *mixLayout = new QVBoxLayout(mixPart);
    mixLayout->setContentsMargins(0, 0, 0, 0);
    auto *objectiveLine = new QHBoxLayout;
    auto *objectiveLabel = new QLabel(tr("All lasers lit together, &objective"), this);
    objectiveLabel->setBuddy(m_Objective);
    objectiveLine->addWidget(objectiveLabel);
    objectiveLine->addWidget(m_Objective);
    objectiveLine->addStretch(1);
    mixLayout->addLayout(objectiveLine);
    mixLayout->addWidget(m_MixTable, 1);
    mixLayout->addWidget(m_MixSummary);

    // The ranking takes three parts of the height to the mix's two, and neither can be dragged
    // shut.
    auto *parts = new QSplitter(Qt::Vertical, this);
    parts->addWidget(rankedPart);
    parts->addWidget(mixPart);
    parts->setStretchFactor(0, 3);
    parts->setStretchFactor(1, 2);
    parts->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Source);
    layout->addWidget(parts, 1);

    setTabOrder(m_Key, m_Top);
    setTabOrder(m_Top, m_FilterEdit);
    setTabOrder(m_FilterEdit, m_RankButton);
    setTabOrder(m_RankButton, m_CancelButton);
    setTabOrder(m_CancelButton, m_RankedTable);
    setTabOrder(m_RankedTable, m_Objective);
    setTabOrder(m_Objective, m_MixTable);

    // Escape stops a ranking while the panel has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr,
                                 Qt::WidgetWithChildrenShortcut);
    // WidgetWithChildrenShortcut limits Escape to focus inside the panel; with no ranking running
    // it does nothing.
    connect(escape, &QShortcut::activated, this, [this] {
        if (Ranking())
            Cancel();
    });

    connect(m_RankButton, &QPushButton::clicked, this, &CataloguePanel::Rank);
    connect(m_CancelButton, &QPushButton::clicked, this, &CataloguePanel::Cancel);
    // Each keystroke refilters at once.
    connect(m_FilterEdit, &QLineEdit::textChanged, m_Filter, &RankingFilter::SetFilterText);
    // activated comes from a double-click or Enter on a row.
    connect(m_RankedTable, &QAbstractItemView::activated, this, &CataloguePanel::Choose);
    connect(m_Objective, &QComboBox::currentIndexChanged, this, &CataloguePanel::LightTogether);
    connect(m_Worker, &RankingWorker::Progressed, this, &CataloguePanel::ShowProgress);
    connect(m_Worker, &RankingWorker::Finished, this, &CataloguePanel::ShowRanking);
    // A failure's message replaces the summary, and RankingEnded clears the bar since the work
    // never reached its end.
    connect(m_Worker, &RankingWorker::Failed, this, [this](const QString &message) {
        m_Summary->setText(message);
        RankingEnded();
    });
    // Only the buttons change here; Cancel has already written the summary.
    connect(m_Worker, &RankingWorker::Cancelled, this, &CataloguePanel::UpdateControls);

    // Before any Open: "No catalogue open" and a disabled Rank button.
    ShowCatalogue();
    UpdateControls();
}

CataloguePanel::~CataloguePanel() = default;

QString CataloguePanel::CataloguePath() const
{
    return m_Catalogue ? m_Catalogue->Path : QString();
}

bool CataloguePanel::Open(const QString &path)
{
    // Built whole before it replaces m_Catalogue, so a refused file leaves the catalogue open
    // before untouched.
    auto opened = std::make_shared<OpenedCatalogue>();
    opened->Path = path;
    opened->Reading = ReadCatalogue(path.toStdString());
    QString refusal;
    if (!opened->Reading.Ok()) {
        refusal = CatalogueErrorText(*opened->Reading.Error);
    } else {
        // Checked with the design's observer, so a catalogue this observer cannot rank is refused
        // at Open and not only later at Rank.
        const auto rankable =
            RankCommand::Rankable(path, opened->Reading, ObserverOf(m_Design.Observer));
        if (const QString *problem = std::get_if<QString>(&rankable))
            refusal = *problem;
    }
    // Refused: the reason kept in LastError and shown under the catalogue's line, and false
    // returned with nothing else changed.
    if (!refusal.isEmpty()) {
        m_LastError = refusal;
        ShowCatalogue();
        return false;
    }
    m_LastError.clear();
    // The old catalogue's ranking is cancelled, and its table, summary and bar cleared, before the
    // new catalogue takes its place.
    m_Worker->Cancel();
    m_Catalogue = std::move(opened);
    m_Ranking->SetRanking(nullptr);
    m_Summary->clear();
    m_Progress->setValue(0);
    m_Progress->setFormat(QString());
    ShowCatalogue();
    LightTogether();
    UpdateControls();
    return true;
}

void CataloguePanel::ShowCatalogue()
{
    QStringList lines;
    if (m_Catalogue) {
        const CatalogueReading &reading = m_Catalogue->Reading;
        // %n chooses the plural by laser count and %1 takes the file name, as in "lasers.csv: 12
        // lasers".
        lines << tr("%1: %n lasers", nullptr, static_cast<int>(reading.Lasers.size()))
                     .arg(QFileInfo(m_Catalogue->Path).fileName());
        if (!reading.IgnoredColumns.empty())
            lines << IgnoredColumnsText(m_Catalogue->Path, reading.IgnoredColumns);
    } else {
        lines << tr("No catalogue open: File, Open Catalogue.");
    }
    // The last refusal stays visible under the catalogue that remained open.
    if (!m_LastError.isEmpty())
        lines << m_LastError;
    m_Source->setText(lines.join(u'\n'));
}

void CataloguePanel::SetDesign(const DesignDocument &design)
{
    // Only the observer, shape, white and lumens feed the mix, so other edits (primaries, drift)
    // store the design without relighting.
    const bool mixChanges =
        design.Observer != m_Design.Observer || design.Shape != m_Design.Shape ||
        design.WhiteName != m_Design.WhiteName || design.WhitePoint != m_Design.WhitePoint ||
        design.Lumens != m_Design.Lumens;
    m_Design = design;
    if (mixChanges)
        LightTogether();
}

bool CataloguePanel::Ranking() const
{
    return m_Worker->Running();
}

void CataloguePanel::Rank()
{
    if (!m_Catalogue)
        return;
    const std::variant<CommonRequest, QString> settings = CatalogueRequestOfDesign(m_Design);
    // A refused request cancels any ranking running but leaves its last table in place.
    if (const QString *refusal = std::get_if<QString>(&settings)) {
        // The table stays as it was.
        m_Worker->Cancel();
        m_Summary->setText(*refusal);
        RankingEnded();
        return;
    }
    const CommonRequest &common = std::get<CommonRequest>(settings);
    const White &white = common.Whites.front();
    const auto key = static_cast<RankKey>(m_Key->currentData().toInt());
    QString refusal;
    // Metamerism needs a daylight white, the refusal listing the daylight presets in Presets
    // order; electrical watts need a target flux.
    if (key == RankKey::Metamerism && !white.Daylight) {
        QStringList daylight;
        for (const White &preset : ArgumentRules::Presets()) {
            if (preset.Daylight)
                daylight << preset.Name;
        }
        refusal = tr("Ranking by metamerism needs a daylight white: %1.")
                      .arg(daylight.join(QStringLiteral(", ")));
    } else if (key == RankKey::Electrical && !common.Lumens) {
        refusal = tr("Ranking by electrical watts needs the design's lumens.");
    }
    RankJob job;
    if (refusal.isEmpty()) {
        // Checked again with the request's observer, since the design may have changed since Open.
        auto rankable = RankCommand::Rankable(m_Catalogue->Path, m_Catalogue->Reading,
                                              ObserverOf(common.Settings.Observer));
        if (QString *problem = std::get_if<QString>(&rankable))
            refusal = *problem;
        else
            job.Lasers = std::move(std::get<RankableLasers>(rankable));
    }
    if (!refusal.isEmpty()) {
        // The table stays as it was.
        m_Worker->Cancel();
        m_Summary->setText(refusal);
        RankingEnded();
        return;
    }
    // The job shares the catalogue pointer, so the ranking keeps its catalogue even if another is
    // opened meanwhile.
    job.Catalogue = m_Catalogue;
    job.Settings.Sources = common.Settings;
    job.Settings.White = {white.Point.X, white.Point.Y};
    job.Settings.DaylightWhite = white.Daylight;
    job.Settings.Spectrum = white.Spectrum;
    job.Settings.Lumens = common.Lumens;
    job.Settings.Key = key;
    job.Settings.Top = static_cast<std::size_t>(m_Top->value());
    job.Settings.Threads = 0;
    // Counted before the job is moved into the worker, after which job.Lasers can no longer be
    // read.
    const std::size_t combinations = CombinationCount(job.Lasers.Lasers);
    m_Worker->Start(std::move(job));
    m_Summary->setText(tr("Ranking %1 combinations…")
                           .arg(QLocale().toString(static_cast<qulonglong>(combinations))));
    // The bar starts at 0 of the full count straight away, before the worker's first Progressed.
    ShowProgress(0, combinations);
    UpdateControls();
}

void CataloguePanel::Cancel()
{
    // Not running: nothing, so a late Escape or click cannot overwrite a finished ranking's
    // summary.
    if (!m_Worker->Running())
        return;
    m_Worker->Cancel();
    m_Summary->setText(tr("Ranking cancelled; the table shows the ranking before it."));
    RankingEnded();
}

void CataloguePanel::ShowProgress(quint64 evaluated, quint64 combinations)
{
    // No combinations counts as complete; otherwise the fraction scales to thousandths and
    // truncates: 250 of 1000 gives 250, 999 of 1000 gives 999.
    const double done = combinations == 0
                            ? 1.0
                            : static_cast<double>(evaluated) / static_cast<double>(combinations);
    m_Progress->setValue(static_cast<int>(done * kProgressSteps));
    const QLocale locale;
    m_Progress->setFormat(tr("%1 of %2 combinations")
                              .arg(locale.toString(static_cast<qulonglong>(evaluated)),
                                   locale.toString(static_cast<qulonglong>(combinations))));
}

void CataloguePanel::ShowRanking(std::shared_ptr<const RankedCatalogue> ranking)
{
    const pelmora::Ranking &result = ranking->Result;
    // The bar set full, so RankingEnded below keeps it showing "N of N" rather than clearing it.
    ShowProgress(result.Combinations, result.Combinations);
    // What was left out, trimmed, then what lumens were not reached, when there is any.
    QStringList lines{RankCommand::LeftOutText(result).trimmed()};
    const QString unreached = RankCommand::UnreachedText(
        result, ranking->Lumens, ranking->Lasers.Names, RegionalSettings::Current().Decimal);
    if (!unreached.isEmpty())
        lines << unreached;
    m_Summary->setText(lines.join(u'\n'));
    // The model takes the ranking, and the columns are fitted only once the data is in.
    m_Ranking->SetRanking(std::move(ranking));
    m_RankedTable->resizeColumnsToContents();
    RankingEnded();
}

void CataloguePanel::RankingEnded()
{
    // A ranking that ended short of full (cancelled, failed or refused) clears the bar; a
    // completed one keeps it full.
    if (!m_Worker->Running() && m_Progress->value() < kProgressSteps) {
        m_Progress->setValue(0);
        m_Progress->setFormat(QString());
    }
    UpdateControls();
}

void CataloguePanel::UpdateControls()
{
    m_RankButton->setEnabled(m_Catalogue != nullptr);
    m_CancelButton->setEnabled(m_Worker->Running());
}

void CataloguePanel::Choose(const QModelIndex &index)
{
    // Needs a valid index and a ranking in the model; otherwise nothing is emitted.
    if (!index.isValid() || !m_Ranking->Ranked())
        return;
    // Sorting and filtering reorder the view, so view row 0 may be source row 57; the source row
    // is what LasersOf expects.
    const int row = m_Filter->mapToSource(index).row();
    const std::shared_ptr<const RankedCatalogue> &ranked = m_Ranking->Ranked();
    // Indices into the ranked catalogue's own reading and path, not m_Catalogue's, so a row ranked
    // before another Open still names its own lasers.
    const std::array<std::size_t, 3> lasers = m_Ranking->LasersOf(row);
    std::array<DocumentPrimary, 3> primaries;
    for (std::size_t c = 0; c < 3; ++c)
        primaries[c] =
            PrimaryOfLaser(ranked->Catalogue->Reading.Lasers[lasers[c]], ranked->Catalogue->Path);
    emit CombinationChosen(primaries);
}

void CataloguePanel::LightTogether()
{
    // With no catalogue the mix and its totals are cleared.
    if (!m_Catalogue) {
        m_Mix->SetMix(std::nullopt);
        m_MixSummary->clear();
        return;
    }
    std::variant<CommonRequest, QString> settings = CatalogueRequestOfDesign(m_Design);
    if (const QString *refusal = std::get_if<QString>(&settings)) {
        m_Mix->SetMix(std::nullopt);
        m_MixSummary->setText(*refusal);
        return;
    }
    MixRequest request;
    request.Common = std::move(std::get<CommonRequest>(settings));
    request.CataloguePath = m_Catalogue->Path;
    request.Objective = static_cast<MixObjective>(m_Objective->currentData().toInt());
    // Only MostLumens works without a target flux; the watts objectives minimise power for a given
    // flux.
    if (request.Objective != MixObjective::MostLumens && !request.Common.Lumens) {
        m_Mix->SetMix(std::nullopt);
        m_MixSummary->setText(
            tr("The fewest watts are those of a target flux: give the design its lumens."));
        return;
    }
    // Computed here on the GUI thread, each time a setting it reads or the objective changes.
    std::variant<LasersLitTogether, MixRefusal> mix =
        MixCommand::LightTogether(request, m_Catalogue->Reading);
    if (const MixRefusal *refusal = std::get_if<MixRefusal>(&mix)) {
        m_Mix->SetMix(std::nullopt);
        m_MixSummary->setText(refusal->Message);
        return;
    }
    // The table's columns are fitted after the new mix is in.
    m_Mix->SetMix(std::move(std::get<LasersLitTogether>(mix)));
    m_MixSummary->setText(m_Mix->TotalsText());
    m_MixTable->resizeColumnsToContents();
}

} // namespace pelmora
