/*
 * A form that edits a DesignSession's document: three primary groups, each with a grid of emitter
 * rows and power, efficiency and count fields, then a group of design-wide settings. Every numeric
 * field is a NumberField keyed by a path such as "/primaries/0/emitters/1/share", whose Get and
 * Set closures read and write a copy of the document; valid typed text goes to the session as an
 * undoable edit, while text that is no number keeps an error local to the field. The session's
 * DocumentChanged rebuilds emitter rows whose count changed and rewrites every field, and
 * Evaluated places the session's refusal at the field FieldOfPlace maps it to, or above the form.
 * Combos, the check box and the buttons likewise copy the document, change it and call Edit.
 */
#include "designer/DesignEditor.h"

#include "cli/arguments/ArgumentRules.h"
#include "designer/DesignSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace pelmora {

namespace {

// English, as the accessibility tree names them.
constexpr std::array<const char *, 3> kPrimaryNames = {"Red", "Green", "Blue"};
// Each name is also the item's data, matched exactly against ArgumentRules::Presets by
// PresetPoint.
constexpr std::array<const char *, 8> kWhiteNames = {"D65", "D93", "D55", "D73",
                                                     "D85", "D50", "DCI", "E"};
// Parallel to kObserverNames: the i-th name labels the i-th observer.
constexpr std::array<ObserverId, 4> kObserverOrder = {
    ObserverId::Cie1931TwoDegree, ObserverId::Cie1964TenDegree, ObserverId::Cie2015TwoDegree,
    ObserverId::Cie2015TenDegree};
constexpr std::array<const char *, 4> kObserverNames = {"CIE 1931 2°", "CIE 1964 10°",
                                                        "CIE 2015 2°", "CIE 2015 10°"};

// Index 2 and any higher give blue.
QString PrimaryWord(std::size_t primary)
{
    switch (primary) {
    case 0:
        return DesignEditor::tr("red");
    case 1:
        return DesignEditor::tr("green");
    default:
        return DesignEditor::tr("blue");
    }
}

QString PrimaryTitle(std::size_t primary)
{
    switch (primary) {
    case 0:
        return DesignEditor::tr("Red");
    case 1:
        return DesignEditor::tr("Green");
    default:
        return DesignEditor::tr("Blue");
    }
}

// Primary 0, emitter 1, "share" gives "/primaries/0/emitters/1/share"; m_Fields is keyed by these,
// and FieldOfPlace returns them.
QString EmitterKey(std::size_t primary, std::size_t emitter, const char *what)
{
    return QStringLiteral("/primaries/%1/emitters/%2/%3")
        .arg(primary)
        .arg(emitter)
        .arg(QLatin1String(what));
}

QString PrimaryKey(std::size_t primary, const char *what)
{
    return QStringLiteral("/primaries/%1/%2").arg(primary).arg(QLatin1String(what));
}

// A field's own undo and redo keys go to the document's history, which is the one: as a
// shortcut of the window's actions where the window takes them, else (the key reaching the
// field itself) straight to the undo stack.
class HistoryKeys : public QObject
{
public:
    HistoryKeys(QUndoStack &history, QObject *parent) : QObject(parent), m_History(history) {}

protected:
    // Ignoring ShortcutOverride while returning true keeps the line edit from claiming the key for
    // its own undo, so a window shortcut can take it; if none does, the key arrives as KeyPress
    // and goes to the stack. Either way the field's own undo never runs.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool undo = key->matches(QKeySequence::Undo);
            const bool redo = key->matches(QKeySequence::Redo);
            if (undo || redo) {
                if (type == QEvent::ShortcutOverride) {
                    event->ignore();
                } else {
                    event->accept();
                    if (undo)
                        m_History.undo();
                    else
                        m_History.redo();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QUndoStack &m_History;
};

// Exact, case-sensitive name match; an unknown or empty name gives nothing.
std::optional<ChromaticityXY> PresetPoint(const QString &name)
{
    for (const White &white : ArgumentRules::Presets())
        if (white.Name == name)
            return ChromaticityXY{white.Point.X, white.Point.Y};
    return std::nullopt;
}

} // namespace

// Fields are built before the connections, then filled and checked once so the form shows the
// document before any signal.
DesignEditor::DesignEditor(DesignSession &session, QWidget *parent)
    : QWidget(parent), m_Session(session)
{
    auto *layout = new QVBoxLayout(this);
    m_DesignError = MakeErrorLabel(QStringLiteral("Design"));
    layout->addWidget(m_DesignError);
    for (std::size_t primary = 0; primary < 3; ++primary)
        layout->addWidget(MakePrimary(primary));
    layout->addWidget(MakeGlobals());
    layout->addStretch(1);

    connect(&m_Session, &DesignSession::DocumentChanged, this, &DesignEditor::Refresh);
    connect(&m_Session, &DesignSession::Evaluated, this, &DesignEditor::ShowErrors);
    Refresh();
    ShowErrors();
}

// Hidden until SetError gives it a reason.
QLabel *DesignEditor::MakeErrorLabel(const QString &fieldName)
{
    auto *label = new QLabel(this);
    label->setAccessibleName(fieldName + QStringLiteral(" error"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setVisible(false);
    // An error colour that reads on the palette's own window colour, light or dark.
    QPalette palette = label->palette();
    const QColor window = palette.color(QPalette::Window);
    // Hue 0 and saturation 200 always; lightness 175 on a dark window (below 128), 95 on a light
    // one.
    const QColor error = QColor::fromHsl(0, 200, window.lightness() < 128 ? 175 : 95);
    palette.setColor(QPalette::WindowText, error);
    label->setPalette(palette);
    return label;
}

QWidget *DesignEditor::Cell(QWidget *control, QLabel *error)
{
    auto *cell = new QWidget(this);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(control);
    layout->addWidget(error);
    return cell;
}

// textEdited fires on typing only, not on setText, so Refresh never triggers an edit. The key is
// captured by value and looked up again in NumberEdited, since rows can be rebuilt. A repeated key
// replaces the old field and keeps its place in m_FieldOrder. The returned reference lives only
// until m_Fields next changes, so callers use it at once.
DesignEditor::NumberField &DesignEditor::AddNumberField(NumberField field,
                                                        const QString &accessibleName)
{
    field.Edit = new QLineEdit(this);
    field.Edit->setAccessibleName(accessibleName);
    field.Edit->installEventFilter(new HistoryKeys(m_Session.UndoStack(), field.Edit));
    field.Error = MakeErrorLabel(accessibleName);
    const QString key = field.Key;
    connect(field.Edit, &QLineEdit::textEdited, this, [this, key] { NumberEdited(key); });
    connect(field.Edit, &QLineEdit::editingFinished, this, [this] { m_Session.FinishEdit(); });
    if (!m_FieldOrder.contains(key))
        m_FieldOrder.append(key);
    return m_Fields.insert(key, std::move(field)).value();
}

QWidget *DesignEditor::MakePrimary(std::size_t primary)
{
    PrimaryWidgets &widgets = m_Primaries[primary];
    auto *group = new QGroupBox(PrimaryTitle(primary), this);
    auto *layout = new QVBoxLayout(group);

    widgets.EmitterArea = new QWidget(group);
    widgets.Emitters = new QGridLayout(widgets.EmitterArea);
    widgets.Emitters->setContentsMargins(0, 0, 0, 0);
    const QStringList headers = {tr("Wavelength (nm)"), tr("FWHM (nm)"), tr("Share"),
                                 tr("Spectrum")};
    for (int column = 0; column < headers.size(); ++column)
        widgets.Emitters->addWidget(new QLabel(headers[column], widgets.EmitterArea), 0, column);
    layout->addWidget(widgets.EmitterArea);

    const QString name = QLatin1String(kPrimaryNames[primary]);
    widgets.Add = new QPushButton(tr("Add Emitter"), group);
    widgets.Add->setAccessibleName(name + QStringLiteral(" add emitter"));
    connect(widgets.Add, &QPushButton::clicked, this, [this, primary] { AddEmitter(primary); });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(widgets.Add);
    addRow->addStretch(1);
    layout->addLayout(addRow);

    auto *form = new QFormLayout;
    using Getter = std::optional<double> (*)(const DocumentPrimary &);
    using Setter = void (*)(DocumentPrimary &, std::optional<double>);
    // One per-primary field: whole means a required integer (count), the others may be left empty.
    const auto limit = [&](const char *what, const QString &label, const QString &accessible,
                           const QString &description, Getter get, Setter set, bool whole) {
        NumberField field;
        field.Key = PrimaryKey(primary, what);
        field.Description = description;
        field.Whole = whole;
        field.Optional = !whole;
        field.Get = [primary, get](const DesignDocument &document) {
            return get(document.Primaries[primary]);
        };
        field.Set = [primary, set](DesignDocument &document, std::optional<double> value) {
            set(document.Primaries[primary], value);
        };
        NumberField &made =
            AddNumberField(std::move(field), name + QStringLiteral(" ") + accessible);
        auto *caption = new QLabel(label, group);
        caption->setBuddy(made.Edit);
        form->addRow(caption, Cell(made.Edit, made.Error));
    };
    limit(
        "max_power", tr("Max power (W):"), QStringLiteral("max power"),
        tr("%1 max power").arg(PrimaryWord(primary)),
        [](const DocumentPrimary &p) { return p.MaxPower; },
        [](DocumentPrimary &p, std::optional<double> value) { p.MaxPower = value; }, false);
    limit(
        "efficiency", tr("Efficiency:"), QStringLiteral("efficiency"),
        tr("%1 efficiency").arg(PrimaryWord(primary)),
        [](const DocumentPrimary &p) { return p.WallPlugEfficiency; },
        [](DocumentPrimary &p, std::optional<double> value) { p.WallPlugEfficiency = value; },
        false);
    limit(
        "count", tr("Count:"), QStringLiteral("count"), tr("%1 count").arg(PrimaryWord(primary)),
        [](const DocumentPrimary &p) { return std::optional<double>(p.Count); },
        [](DocumentPrimary &p, std::optional<double> value) {
            // Only reached with a value, since count is never optional and empty text stops in
            // NumberEdited; 1 covers a missing one all the same.
            p.Count = static_cast<int>(value.value_or(1));
        },
        true);
    layout->addLayout(form);
    return group;
}

// Rows are torn down and rebuilt from the document's emitter count: row 0 holds the headers,
// emitter e its fields on grid row 2e+1 and their errors on 2e+2, so emitter 1 uses rows 3 and 4.
void DesignEditor::BuildEmitterRows(std::size_t primary)
{
    PrimaryWidgets &widgets = m_Primaries[primary];
    // Out of the editor at once, deleted once the signal that may have come from one of them
    // has returned.
    for (QWidget *widget : widgets.RowWidgets) {
        // The Remove button clicked may be among these; deleteLater waits until its signal has
        // returned instead of destroying the sender mid-call.
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
    widgets.RowWidgets.clear();
    widgets.Spectra.clear();
    widgets.Removes.clear();
    // The rows' fields leave the map and the order too, so none of the old closures can be reached
    // again.
    for (const QString &key : widgets.Keys) {
        m_Fields.remove(key);
        m_FieldOrder.removeAll(key);
    }
    widgets.Keys.clear();

    const QString name = QLatin1String(kPrimaryNames[primary]);
    const std::size_t count = m_Session.Document().Primaries[primary].Emitters.size();
    for (std::size_t emitter = 0; emitter < count; ++emitter) {
        const int row = 2 * static_cast<int>(emitter) + 1;
        const QString prefix = QStringLiteral("%1 emitter %2 ").arg(name).arg(emitter + 1);
        // Null for an index past the end, so a field's closure never touches an emitter the
        // document no longer has.
        const auto emitterOf = [primary, emitter](DesignDocument &document) -> DocumentEmitter * {
            auto &emitters = document.Primaries[primary].Emitters;
            return emitter < emitters.size() ? &emitters[emitter] : nullptr;
        };
        const auto constEmitterOf =
            [primary, emitter](const DesignDocument &document) -> const DocumentEmitter * {
            const auto &emitters = document.Primaries[primary].Emitters;
            return emitter < emitters.size() ? &emitters[emitter] : nullptr;
        };

        NumberField wavelength;
        wavelength.Key = EmitterKey(primary, emitter, "wavelength");
        wavelength.Description =
            tr("%1 emitter %2 wavelength").arg(PrimaryWord(primary)).arg(emitter + 1);
        wavelength.Optional = true; // a measured spectrum's: where it was measured
        wavelength.Get = [constEmitterOf](const DesignDocument &document) -> std::optional<double> {
            const DocumentEmitter *e = constEmitterOf(document);
            return e ? e->Wavelength : std::nullopt;
        };
        wavelength.Set = [emitterOf](DesignDocument &document, std::optional<double> value) {
            if (DocumentEmitter *e = emitterOf(document))
                e->Wavelength = value;
        };
        NumberField fwhm;
        fwhm.Key = EmitterKey(primary, emitter, "fwhm");
        fwhm.Description = tr("%1 emitter %2 FWHM").arg(PrimaryWord(primary)).arg(emitter + 1);
        fwhm.Get = [constEmitterOf](const DesignDocument &document) -> std::optional<double> {
            const DocumentEmitter *e = constEmitterOf(document);
            return e ? std::optional<double>(e->Fwhm) : std::nullopt;
        };
        fwhm.Set = [emitterOf](DesignDocument &document, std::optional<double> value) {
            if (DocumentEmitter *e = emitterOf(document))
                e->Fwhm = value.value_or(0.0);
        };
        NumberField share;
        share.Key = EmitterKey(primary, emitter, "share");
        share.Description = tr("%1 emitter %2 share").arg(PrimaryWord(primary)).arg(emitter + 1);
        share.Get = [constEmitterOf](const DesignDocument &document) -> std::optional<double> {
            const DocumentEmitter *e = constEmitterOf(document);
            return e ? std::optional<double>(e->Share) : std::nullopt;
        };
        share.Set = [emitterOf](DesignDocument &document, std::optional<double> value) {
            if (DocumentEmitter *e = emitterOf(document))
                e->Share = value.value_or(1.0);
        };

        // The row's fields, and their reasons below them across the row, where a wrapped
        // line has the room.
        auto *errors = new QWidget(widgets.EmitterArea);
        auto *errorLines = new QVBoxLayout(errors);
        errorLines->setContentsMargins(0, 0, 0, 0);
        errorLines->setSpacing(0);
        int column = 0;
        // Wavelength, FWHM and share take columns 0 to 2, the spectrum button 3 and Remove 4; the
        // error strip spans all five on the next row.
        for (NumberField *field : {&wavelength, &fwhm, &share}) {
            const QString key = field->Key;
            const char *what = column == 0 ? "wavelength" : column == 1 ? "FWHM" : "share";
            // The key is copied first, since the field itself is moved into the map.
            NumberField &made = AddNumberField(std::move(*field), prefix + QLatin1String(what));
            made.Edit->setParent(widgets.EmitterArea);
            made.Error->setParent(errors);
            errorLines->addWidget(made.Error);
            widgets.Emitters->addWidget(made.Edit, row, column++);
            widgets.RowWidgets.push_back(made.Edit);
            widgets.Keys.push_back(key);
        }
        widgets.Emitters->addWidget(errors, row + 1, 0, 1, 5);
        widgets.RowWidgets.push_back(errors);

        auto *spectrum = new QToolButton(widgets.EmitterArea);
        spectrum->setAccessibleName(prefix + QStringLiteral("spectrum"));
        spectrum->setToolTip(tr("A measured spectrum for this emitter"));
        // MenuButtonPopup: a click opens the file dialog, the arrow opens the menu that also
        // offers Line.
        spectrum->setPopupMode(QToolButton::MenuButtonPopup);
        spectrum->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto *menu = new QMenu(spectrum);
        menu->addAction(tr("Measured &Spectrum…"), this,
                        [this, primary, emitter] { ChooseSpectrum(primary, emitter); });
        menu->addAction(tr("&Line"), this, [this, primary, emitter] { UseLine(primary, emitter); });
        spectrum->setMenu(menu);
        connect(spectrum, &QToolButton::clicked, this,
                [this, primary, emitter] { ChooseSpectrum(primary, emitter); });
        widgets.Emitters->addWidget(spectrum, row, column++);
        widgets.RowWidgets.push_back(spectrum);
        widgets.Spectra.push_back(spectrum);

        auto *remove = new QPushButton(tr("Remove"), widgets.EmitterArea);
        remove->setAccessibleName(
            QStringLiteral("%1 remove emitter %2").arg(name).arg(emitter + 1));
        // A sole emitter cannot be removed; RemoveEmitter refuses it too.
        remove->setEnabled(count > 1);
        connect(remove, &QPushButton::clicked, this,
                [this, primary, emitter] { RemoveEmitter(primary, emitter); });
        widgets.Emitters->addWidget(remove, row, column);
        widgets.RowWidgets.push_back(remove);
        widgets.Removes.push_back(remove);
    }
    widgets.Rows = count;
    // The chain FocusChain builds now includes the new rows' widgets.
    emit FocusChainChanged();
}

QWidget *DesignEditor::MakeGlobals()
{
    auto *group = new QGroupBox(tr("Design"), this);
    auto *form = new QFormLayout(group);

    m_Shape = new QComboBox(group);
    m_Shape->setAccessibleName(QStringLiteral("Shape"));
    m_Shape->addItem(tr("Gaussian"), static_cast<int>(LineShape::Gaussian));
    m_Shape->addItem(tr("Lorentzian"), static_cast<int>(LineShape::Lorentzian));
    auto *shapeError = MakeErrorLabel(QStringLiteral("Shape"));
    auto *shapeLabel = new QLabel(tr("Sh&ape:"), group);
    shapeLabel->setBuddy(m_Shape);
    form->addRow(shapeLabel, Cell(m_Shape, shapeError));
    // activated comes only from the user, so Refresh's setCurrentIndex never makes an edit.
    connect(m_Shape, &QComboBox::activated, this, [this](int index) {
        DesignDocument document = m_Session.Document();
        document.Shape = static_cast<LineShape>(m_Shape->itemData(index).toInt());
        m_Session.Edit(document, tr("Change line shape"));
    });

    m_Observer = new QComboBox(group);
    m_Observer->setAccessibleName(QStringLiteral("Observer"));
    for (std::size_t i = 0; i < kObserverOrder.size(); ++i)
        m_Observer->addItem(QString::fromUtf8(kObserverNames[i]),
                            static_cast<int>(kObserverOrder[i]));
    auto *observerLabel = new QLabel(tr("O&bserver:"), group);
    observerLabel->setBuddy(m_Observer);
    form->addRow(observerLabel, Cell(m_Observer, MakeErrorLabel(QStringLiteral("Observer"))));
    connect(m_Observer, &QComboBox::activated, this, [this](int index) {
        DesignDocument document = m_Session.Document();
        document.Observer = static_cast<ObserverId>(m_Observer->itemData(index).toInt());
        m_Session.Edit(document, tr("Change observer"));
    });

    m_Spectral = new QCheckBox(tr("F&unctions for whole nm"), group);
    m_Spectral->setAccessibleName(QStringLiteral("Functions for whole nm"));
    m_Spectral->setToolTip(tr("Compute whole-nanometre lines with the colour-matching functions "
                              "too, not with the window's table"));
    form->addRow(m_Spectral);
    connect(m_Spectral, &QCheckBox::clicked, this, [this](bool checked) {
        DesignDocument document = m_Session.Document();
        document.Spectral = checked;
        m_Session.Edit(document, tr("Change functions for whole nm"));
    });

    m_White = new QComboBox(group);
    m_White->setAccessibleName(QStringLiteral("White"));
    // Presets carry their name as data; "x, y" carries an empty string, which WhiteChosen and
    // Refresh read as the explicit point.
    for (const char *name : kWhiteNames)
        m_White->addItem(QLatin1String(name), QLatin1String(name));
    m_White->addItem(tr("x, y"), QString());
    m_WhiteError = MakeErrorLabel(QStringLiteral("White"));
    auto *whiteLabel = new QLabel(tr("&White:"), group);
    whiteLabel->setBuddy(m_White);
    form->addRow(whiteLabel, Cell(m_White, m_WhiteError));
    connect(m_White, &QComboBox::activated, this, &DesignEditor::WhiteChosen);

    m_WhiteCoordinates = new QWidget(group);
    auto *coordinates = new QHBoxLayout(m_WhiteCoordinates);
    coordinates->setContentsMargins(0, 0, 0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        NumberField field;
        field.Key = axis == 0 ? QStringLiteral("/white/x") : QStringLiteral("/white/y");
        field.Description = axis == 0 ? tr("white x") : tr("white y");
        field.Get = [axis](const DesignDocument &document) -> std::optional<double> {
            if (!document.WhitePoint)
                return std::nullopt;
            return axis == 0 ? document.WhitePoint->X : document.WhitePoint->Y;
        };
        // Typing either axis switches to an explicit point: a missing point starts at 0, 0, the
        // other axis is kept and the preset name cleared.
        field.Set = [axis](DesignDocument &document, std::optional<double> value) {
            ChromaticityXY point = document.WhitePoint.value_or(ChromaticityXY{});
            (axis == 0 ? point.X : point.Y) = value.value_or(0.0);
            document.WhitePoint = point;
            document.WhiteName.clear();
        };
        NumberField &made = AddNumberField(std::move(field), axis == 0 ? QStringLiteral("White x")
                                                                       : QStringLiteral("White y"));
        coordinates->addWidget(new QLabel(axis == 0 ? tr("x:") : tr("y:"), m_WhiteCoordinates));
        coordinates->addWidget(Cell(made.Edit, made.Error), 1);
    }
    form->addRow(QString(), m_WhiteCoordinates);

    NumberField lumens;
    lumens.Key = QStringLiteral("/lumens");
    lumens.Description = tr("lumens");
    lumens.Optional = true;
    lumens.Get = [](const DesignDocument &document) { return document.Lumens; };
    lumens.Set = [](DesignDocument &document, std::optional<double> value) {
        document.Lumens = value;
    };
    NumberField &lumensField = AddNumberField(std::move(lumens), QStringLiteral("Lumens"));
    lumensField.Edit->setPlaceholderText(tr("none"));
    auto *lumensLabel = new QLabel(tr("&Lumens:"), group);
    lumensLabel->setBuddy(lumensField.Edit);
    form->addRow(lumensLabel, Cell(lumensField.Edit, lumensField.Error));

    for (std::size_t primary = 0; primary < 3; ++primary) {
        NumberField drift;
        drift.Key = QStringLiteral("/drift/%1").arg(primary);
        drift.Description = tr("%1 drift").arg(PrimaryWord(primary));
        drift.Optional = true;
        drift.Get = [primary](const DesignDocument &document) -> std::optional<double> {
            if (!document.Drift)
                return std::nullopt;
            return (*document.Drift)[primary];
        };
        drift.Set = [primary](DesignDocument &document, std::optional<double> value) {
            // Typing 2 in green with no drift gives {0, 2, 0}; clearing green again gives all
            // zeros with no value, so the drift is removed; typing 0 keeps a drift of all zeros.
            std::array<double, 3> drifts = document.Drift.value_or(std::array<double, 3>{});
            drifts[primary] = value.value_or(0.0);
            // Empty fields are no drift; one given makes the others 0.
            if (drifts == std::array<double, 3>{} && !value)
                document.Drift.reset();
            else
                document.Drift = drifts;
        };
        const QString name =
            QStringLiteral("Drift ") + QString::fromLatin1(kPrimaryNames[primary]).toLower();
        NumberField &made = AddNumberField(std::move(drift), name);
        made.Edit->setPlaceholderText(tr("none"));
        QString caption;
        // Only red's caption carries a mnemonic.
        switch (primary) {
        case 0:
            caption = tr("&Drift red (nm):");
            break;
        case 1:
            caption = tr("Drift green (nm):");
            break;
        default:
            caption = tr("Drift blue (nm):");
            break;
        }
        auto *label = new QLabel(caption, group);
        label->setBuddy(made.Edit);
        form->addRow(label, Cell(made.Edit, made.Error));
    }
    // The combos and check box, which FocusChain puts after the primaries and before the white
    // point, lumens and drift fields.
    m_GlobalChainBefore = {m_Shape, m_Observer, m_Spectral, m_White};
    return group;
}

// Per primary: each emitter row's three fields, spectrum and Remove, then Add, max power,
// efficiency and count; then the design-wide controls in form order. Rows come from Rows, the
// count last built.
QList<QWidget *> DesignEditor::FocusChain() const
{
    QList<QWidget *> chain;
    for (std::size_t primary = 0; primary < 3; ++primary) {
        const PrimaryWidgets &widgets = m_Primaries[primary];
        for (std::size_t emitter = 0; emitter < widgets.Rows; ++emitter) {
            for (const char *what : {"wavelength", "fwhm", "share"}) {
                const auto found = m_Fields.constFind(EmitterKey(primary, emitter, what));
                if (found != m_Fields.constEnd())
                    chain.append(found->Edit);
            }
            chain.append(widgets.Spectra[emitter]);
            chain.append(widgets.Removes[emitter]);
        }
        chain.append(widgets.Add);
        for (const char *what : {"max_power", "efficiency", "count"})
            chain.append(m_Fields.value(PrimaryKey(primary, what)).Edit);
    }
    chain.append(m_GlobalChainBefore);
    for (const char *key : {"/white/x", "/white/y", "/lumens", "/drift/0", "/drift/1", "/drift/2"})
        chain.append(m_Fields.value(QLatin1String(key)).Edit);
    return chain;
}

// Regional format first, then the C locale, each rejecting group separators: in a German locale
// "0,5" and "0.5" both read 0.5, while "1,000" in English is refused by both. Infinities and NaN
// are refused.
std::optional<double> DesignEditor::ReadNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    QLocale regional;
    regional.setNumberOptions(QLocale::RejectGroupSeparator);
    double value = regional.toDouble(trimmed, &ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        value = c.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString DesignEditor::NumberText(double value) const
{
    QLocale regional;
    regional.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest text that reads back to the same value, without group separators so ReadNumber
    // accepts it: 0.1 shows as "0.1".
    return regional.toString(value, 'g', QLocale::FloatingPointShortest);
}

// Empty text is no value for an optional field and an error otherwise; "2.5" in count is not whole
// and "3e9" too large. Any error stays on the field and the document is left alone.
void DesignEditor::NumberEdited(const QString &key)
{
    auto found = m_Fields.find(key);
    if (found == m_Fields.end())
        return;
    NumberField &field = *found;
    const QString text = field.Edit->text();
    std::optional<double> value;
    field.ParseError.clear();
    if (text.trimmed().isEmpty()) {
        if (!field.Optional)
            field.ParseError = tr("A number is needed here.");
    } else {
        value = ReadNumber(text);
        if (!value)
            field.ParseError = tr("'%1' is not a number.").arg(text.trimmed());
        else if (field.Whole && *value != std::floor(*value))
            field.ParseError = tr("'%1' is not a whole number.").arg(text.trimmed());
        else if (field.Whole && std::abs(*value) > 1e9)
            field.ParseError = tr("'%1' is too large.").arg(text.trimmed());
    }
    if (!field.ParseError.isEmpty()) {
        ShowErrors();
        return;
    }
    DesignDocument document = m_Session.Document();
    field.Set(document, value);
    const QString description = field.Description;
    // The field's key goes with the edit.
    m_Session.Edit(document, tr("Change %1").arg(description), key);
    ShowErrors();
}

void DesignEditor::ChooseSpectrum(std::size_t primary, std::size_t emitter)
{
    const DocumentEmitter &current = m_Session.Document().Primaries[primary].Emitters[emitter];
    const QDir folder(m_Session.DocumentFolder());
    // Starts at the current spectrum's file, resolved against the design's folder, or at the
    // folder itself.
    const QString start =
        current.Measured() ? folder.absoluteFilePath(current.SpectrumPath) : folder.absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Measured Spectrum"), start,
                                                        tr("Spectra (*.csv *.txt);;All files (*)"));
    if (chosen.isEmpty())
        return;
    DesignDocument document = m_Session.Document();
    DocumentEmitter &changed = document.Primaries[primary].Emitters[emitter];
    // Beside the design or below it: relative, so that the two move together.
    const QString relative = folder.relativeFilePath(chosen);
    changed.SpectrumPath =
        !m_Session.FilePath().isEmpty() && !relative.startsWith(QStringLiteral("..")) ? relative
                                                                                      : chosen;
    // A measured emitter keeps no FWHM; Refresh disables its field.
    changed.Fwhm = 0.0;
    m_Session.Edit(document,
                   tr("Change %1 emitter %2 spectrum").arg(PrimaryWord(primary)).arg(emitter + 1));
}

void DesignEditor::UseLine(std::size_t primary, std::size_t emitter)
{
    DesignDocument document = m_Session.Document();
    DocumentEmitter &changed = document.Primaries[primary].Emitters[emitter];
    // A line emitter is already a line: no edit.
    if (!changed.Measured())
        return;
    changed.SpectrumPath.clear();
    if (!changed.Wavelength) {
        const WavelengthRange accepted = kPrimaries[primary].Accepted;
        // With no wavelength kept from before, the line starts at the middle of the primary's
        // accepted range.
        changed.Wavelength = (accepted.First + accepted.Last) / 2;
    }
    m_Session.Edit(document,
                   tr("Change %1 emitter %2 to a line").arg(PrimaryWord(primary)).arg(emitter + 1));
}

void DesignEditor::AddEmitter(std::size_t primary)
{
    DesignDocument document = m_Session.Document();
    auto &emitters = document.Primaries[primary].Emitters;
    DocumentEmitter added;
    // The new emitter takes the wavelength of the last emitter that has one; if none does, that of
    // the default design's first emitter for this primary.
    const auto line =
        std::find_if(emitters.rbegin(), emitters.rend(),
                     [](const DocumentEmitter &e) { return e.Wavelength.has_value(); });
    added.Wavelength = line != emitters.rend()
                           ? *line->Wavelength
                           : DefaultDesign().Primaries[primary].Emitters[0].Wavelength;
    emitters.push_back(added);
    m_Session.Edit(document, tr("Add %1 emitter").arg(PrimaryWord(primary)));
}

void DesignEditor::RemoveEmitter(std::size_t primary, std::size_t emitter)
{
    DesignDocument document = m_Session.Document();
    auto &emitters = document.Primaries[primary].Emitters;
    // Keeps at least one emitter and ignores an index past the end.
    if (emitters.size() <= 1 || emitter >= emitters.size())
        return;
    emitters.erase(emitters.begin() + static_cast<std::ptrdiff_t>(emitter));
    m_Session.Edit(document, tr("Remove %1 emitter %2").arg(PrimaryWord(primary)).arg(emitter + 1));
}

void DesignEditor::WhiteChosen(int index)
{
    DesignDocument document = m_Session.Document();
    const QString name = m_White->itemData(index).toString();
    // Switching to x, y keeps a point already stored, else starts from the current preset's point
    // (DCI gives DCI's x, y), else from D65's.
    if (name.isEmpty()) {
        // From a preset to x, y: its coordinates to begin with.
        if (!document.WhitePoint)
            document.WhitePoint = PresetPoint(document.WhiteName);
        if (!document.WhitePoint)
            document.WhitePoint = PresetPoint(QStringLiteral("D65"));
        document.WhiteName.clear();
    } else {
        document.WhiteName = name;
        document.WhitePoint.reset();
    }
    m_Session.Edit(document, tr("Change white"));
}

void DesignEditor::Refresh()
{
    const DesignDocument &document = m_Session.Document();
    // Only primaries whose emitter count differs from the rows built are rebuilt.
    for (std::size_t primary = 0; primary < 3; ++primary)
        if (m_Primaries[primary].Rows != document.Primaries[primary].Emitters.size())
            BuildEmitterRows(primary);

    for (auto field = m_Fields.begin(); field != m_Fields.end(); ++field) {
        const std::optional<double> value = field->Get(document);
        const QString text = field->Edit->text();
        const std::optional<double> shown = ReadNumber(text);
        // A field that already says its value (as typed) is left as it is.
        const bool same = field->ParseError.isEmpty() &&
                          (shown == value || (!value && text.trimmed().isEmpty()) ||
                           (field->Key.startsWith(QStringLiteral("/drift/")) && document.Drift &&
                            text.trimmed().isEmpty() && value == 0.0));
        if (!same) {
            field->Edit->setText(value ? NumberText(*value) : QString());
            field->ParseError.clear();
        }
    }
    for (std::size_t primary = 0; primary < 3; ++primary) {
        const PrimaryWidgets &widgets = m_Primaries[primary];
        const auto &emitters = document.Primaries[primary].Emitters;
        for (std::size_t emitter = 0; emitter < widgets.Rows; ++emitter) {
            const DocumentEmitter &e = emitters[emitter];
            widgets.Spectra[emitter]->setText(e.Measured() ? QFileInfo(e.SpectrumPath).fileName()
                                                           : tr("Spectrum…"));
            widgets.Spectra[emitter]->setToolTip(e.Measured()
                                                     ? QDir::toNativeSeparators(e.SpectrumPath)
                                                     : tr("A measured spectrum for this emitter"));
            // A measured emitter's FWHM is disabled and its wavelength becomes optional, with a
            // placeholder.
            m_Fields[EmitterKey(primary, emitter, "fwhm")].Edit->setEnabled(!e.Measured());
            m_Fields[EmitterKey(primary, emitter, "wavelength")].Optional = e.Measured();
            m_Fields[EmitterKey(primary, emitter, "wavelength")].Edit->setPlaceholderText(
                e.Measured() ? tr("as measured") : QString());
        }
    }
    m_Shape->setCurrentIndex(m_Shape->findData(static_cast<int>(document.Shape)));
    m_Observer->setCurrentIndex(m_Observer->findData(static_cast<int>(document.Observer)));
    m_Spectral->setChecked(document.Spectral);
    const int white = m_White->findData(document.WhiteName);
    // A name matching no preset, including the empty one, selects the last item, "x, y".
    m_White->setCurrentIndex(white >= 0 ? white : m_White->count() - 1);
    m_WhiteCoordinates->setVisible(document.WhiteName.isEmpty());
}

void DesignEditor::SetError(QWidget *control, QLabel *label, const QString &reason)
{
    label->setText(reason);
    label->setVisible(!reason.isEmpty());
    if (!control)
        return;
    // The field itself tinted towards the error colour, on whatever base the palette has.
    QPalette palette = control->parent() ? static_cast<QWidget *>(control->parent())->palette()
                                         : control->palette();
    if (!reason.isEmpty()) {
        const QColor base = palette.color(QPalette::Base);
        const QColor error = label->palette().color(QPalette::WindowText);
        const QColor tinted = QColor::fromRgbF(0.8f * base.redF() + 0.2f * error.redF(),
                                               0.8f * base.greenF() + 0.2f * error.greenF(),
                                               0.8f * base.blueF() + 0.2f * error.blueF());
        palette.setColor(QPalette::Base, tinted);
    }
    control->setPalette(palette);
}

void DesignEditor::ShowErrors()
{
    // Each field shows its own parse error first, then the refusal if it maps to that field; a
    // refusal at "/white" goes to the white combo, and one placed nowhere goes above the form.
    const std::optional<SessionRefusal> &refusal = m_Session.Refusal();
    const QString refused =
        refusal ? FieldOfPlace(refusal->Place, m_Session.Document()) : QString();
    bool placed = false;
    for (auto field = m_Fields.begin(); field != m_Fields.end(); ++field) {
        QString reason = field->ParseError;
        if (field.key() == refused) {
            // A field whose text is no number says so first.
            if (reason.isEmpty())
                reason = refusal->Reason;
            placed = true;
        }
        SetError(field->Edit, field->Error, reason);
    }
    const bool atWhite = refusal && refused == QStringLiteral("/white");
    SetError(m_White, m_WhiteError, atWhite ? refusal->Reason : QString());
    placed = placed || atWhite;
    // A refusal that names no field is said above the fields.
    SetError(nullptr, m_DesignError, refusal && !placed ? refusal->Reason : QString());
}

// Maps a refusal's place path to a field key. "/primaries/1/emitters/2/fwhm" gives that emitter's
// FWHM key, an emitter number out of range falls back to 0, and "/primaries/0" alone gives emitter
// 0's wavelength. A white preset without a point maps to "/white", else a last part "y" or "1"
// gives y and anything else x. Drift numbers outside 0 to 2 become 0, and an unknown place gives
// an empty key.
QString DesignEditor::FieldOfPlace(const QString &place, const DesignDocument &document)
{
    const QStringList parts = place.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString top = parts[0].toLower();
    bool ok = false;
    if (top == QStringLiteral("primaries") && parts.size() >= 2) {
        const int primary = parts[1].toInt(&ok);
        if (!ok || primary < 0 || primary > 2)
            return {};
        const QString what = parts.size() >= 3 ? parts[2].toLower() : QString();
        if (what.contains(QStringLiteral("power")))
            return PrimaryKey(primary, "max_power");
        if (what.contains(QStringLiteral("efficiency")))
            return PrimaryKey(primary, "efficiency");
        if (what.contains(QStringLiteral("count")))
            return PrimaryKey(primary, "count");
        int emitter = 0;
        if (what == QStringLiteral("emitters") && parts.size() >= 4) {
            emitter = parts[3].toInt(&ok);
            if (!ok || emitter < 0 ||
                static_cast<std::size_t>(emitter) >=
                    document.Primaries[static_cast<std::size_t>(primary)].Emitters.size())
                emitter = 0;
        }
        const QString field = parts.size() >= 5 ? parts[4].toLower() : QString();
        const auto p = static_cast<std::size_t>(primary);
        const auto e = static_cast<std::size_t>(emitter);
        if (field.contains(QStringLiteral("fwhm")) || field.contains(QStringLiteral("width")))
            return EmitterKey(p, e, "fwhm");
        if (field.contains(QStringLiteral("share")))
            return EmitterKey(p, e, "share");
        return EmitterKey(p, e, "wavelength");
    }
    if (top.startsWith(QStringLiteral("white"))) {
        if (!document.WhiteName.isEmpty() && document.WhitePoint == std::nullopt)
            return QStringLiteral("/white");
        const QString axis = parts.size() >= 2 ? parts.back().toLower() : QString();
        if (axis == QStringLiteral("y") || axis == QStringLiteral("1"))
            return QStringLiteral("/white/y");
        return QStringLiteral("/white/x");
    }
    if (top.startsWith(QStringLiteral("lumens")))
        return QStringLiteral("/lumens");
    if (top.startsWith(QStringLiteral("drift"))) {
        const int primary = parts.size() >= 2 ? parts[1].toInt(&ok) : 0;
        return QStringLiteral("/drift/%1").arg(ok && primary >= 0 && primary <= 2 ? primary : 0);
    }
    return {};
}

} // namespace pelmora
