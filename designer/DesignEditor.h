#pragma once

#include "document/DesignDocument.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pelmora {

class DesignSession;

// The fields of the whole design: per primary its emitters (wavelength, FWHM, share, a measured
// spectrum), its lasers' max power, efficiency and count; then the shape, the observer, the
// functions for whole nm, the white, the lumens and the drifts. Every change that reads as a
// number is an edit of the session at once; a value that does not read, or that the session
// refuses, is marked at its field with the reason beside it, and nothing else changes.
class DesignEditor : public QWidget
{
    Q_OBJECT

public:
    explicit DesignEditor(DesignSession &session, QWidget *parent = nullptr);

    // The editor's focusable controls, top to bottom.
    QList<QWidget *> FocusChain() const;

    // A number as typed: the regional decimal separator or the full stop, blanks around it
    // ignored; none for text that is no number.
    static std::optional<double> ReadNumber(const QString &text);

    // The field that a refusal's place (a JSON pointer into the document) names; empty
    // where none does.
    static QString FieldOfPlace(const QString &place, const DesignDocument &document);

signals:
    // The emitter rows were made again: the focus chain changed.
    void FocusChainChanged();

private:
    // A number field: how it reads and writes the document, its error label and the key
    // that names it (the JSON pointer it edits, without its unit).
    struct NumberField
    {
        QString Key;
        QString Description; // "red emitter 1 wavelength", for the undo step
        QLineEdit *Edit = nullptr;
        QLabel *Error = nullptr;
        bool Whole = false;    // a count
        bool Optional = false; // empty is none
        std::function<std::optional<double>(const DesignDocument &)> Get;
        std::function<void(DesignDocument &, std::optional<double>)> Set;
        QString ParseError;
    };
    struct PrimaryWidgets
    {
        QGridLayout *Emitters = nullptr;
        QWidget *EmitterArea = nullptr;
        QPushButton *Add = nullptr;
        std::vector<QWidget *> RowWidgets;
        std::vector<QToolButton *> Spectra;
        std::vector<QPushButton *> Removes;
        std::vector<QString> Keys; // the fields of the rows
        std::size_t Rows = 0;
    };

    QWidget *MakePrimary(std::size_t primary);
    QWidget *MakeGlobals();
    void BuildEmitterRows(std::size_t primary);
    NumberField &AddNumberField(NumberField field, const QString &accessibleName);
    QWidget *Cell(QWidget *control, QLabel *error);
    QLabel *MakeErrorLabel(const QString &fieldName);

    void NumberEdited(const QString &key);
    void ChooseSpectrum(std::size_t primary, std::size_t emitter);
    void UseLine(std::size_t primary, std::size_t emitter);
    void AddEmitter(std::size_t primary);
    void RemoveEmitter(std::size_t primary, std::size_t emitter);
    void WhiteChosen(int index);

    void Refresh();
    void ShowErrors();
    void SetError(QWidget *control, QLabel *label, const QString &reason);
    QString NumberText(double value) const;

    DesignSession &m_Session;
    std::array<PrimaryWidgets, 3> m_Primaries;
    // Fields by key, in the order made.
    QHash<QString, NumberField> m_Fields;
    QList<QString> m_FieldOrder;
    QComboBox *m_Shape = nullptr;
    QComboBox *m_Observer = nullptr;
    QCheckBox *m_Spectral = nullptr;
    QComboBox *m_White = nullptr;
    QLabel *m_WhiteError = nullptr;
    QWidget *m_WhiteCoordinates = nullptr;
    QLabel *m_DesignError = nullptr;
    QList<QWidget *> m_GlobalChainBefore; // shape, observer, functions, white
    bool m_Refreshing = false;
};

} // namespace pelmora
