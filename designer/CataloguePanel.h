#pragma once

#include "designer/RankedCatalogue.h"
#include "document/DesignDocument.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace pelmora {

class MixModel;
class RankingFilter;
class RankingModel;
class RankingWorker;

// A catalogue of lasers beside the design: its combinations ranked by a key on a worker
// thread, the best in a table that sorts and filters by the lasers' names, and every laser
// of it lit together at the optimum of an objective. Choosing a ranked row (double-click or
// Enter) offers its three lasers as the design's primaries. The ranking and the mix take the
// design's observer, line shape, white and target flux; the ranking runs on request only.
class CataloguePanel : public QWidget
{
    Q_OBJECT

public:
    explicit CataloguePanel(QWidget *parent = nullptr);
    ~CataloguePanel() override;

    // Reads the catalogue at path in place of the one open; false for a file refused (read,
    // or its lasers as the design's observer sees them), with the one-line reason in
    // LastError and on the panel, the catalogue open before kept.
    bool Open(const QString &path);
    QString LastError() const { return m_LastError; }
    // The catalogue open, empty for none.
    QString CataloguePath() const;

    void SetDesign(const DesignDocument &design);

    // Ranks the catalogue open by the key, as the Rank button does; a ranking running is
    // cancelled first. Cancel stops it, the table left as it was.
    void Rank();
    void Cancel();
    bool Ranking() const;

    // The parts, for the window's tests and benchmarks.
    RankingModel *RankedModel() const { return m_Ranking; }
    RankingFilter *RankedView() const { return m_Filter; }
    MixModel *LitTogetherModel() const { return m_Mix; }
    RankingWorker *Worker() const { return m_Worker; }
    QTableView *RankedTable() const { return m_RankedTable; }

signals:
    // A ranked row chosen: its red, green and blue lasers as primaries of a design.
    void CombinationChosen(const std::array<DocumentPrimary, 3> &lasers);

private:
    void Choose(const QModelIndex &index);
    void ShowRanking(std::shared_ptr<const RankedCatalogue> ranking);
    void ShowProgress(quint64 evaluated, quint64 combinations);
    void RankingEnded();
    void LightTogether();
    void UpdateControls();
    void ShowCatalogue();

    std::shared_ptr<const OpenedCatalogue> m_Catalogue;
    DesignDocument m_Design = DefaultDesign();
    QString m_LastError;

    RankingModel *m_Ranking = nullptr;
    RankingFilter *m_Filter = nullptr;
    MixModel *m_Mix = nullptr;
    RankingWorker *m_Worker = nullptr;

    QLabel *m_Source = nullptr;
    QComboBox *m_Key = nullptr;
    QSpinBox *m_Top = nullptr;
    QLineEdit *m_FilterEdit = nullptr;
    QPushButton *m_RankButton = nullptr;
    QPushButton *m_CancelButton = nullptr;
    QProgressBar *m_Progress = nullptr;
    QTableView *m_RankedTable = nullptr;
    QLabel *m_Summary = nullptr;
    QComboBox *m_Objective = nullptr;
    QTableView *m_MixTable = nullptr;
    QLabel *m_MixSummary = nullptr;
};

} // namespace pelmora
