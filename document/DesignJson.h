#pragma once

#include "document/DesignDocument.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace pelmora {

// Why a JSON document is not a design: where (a JSON pointer into the document, such as
// "/primaries/0/emitters/1/wavelength_nm"; empty for the document as a whole) and what is
// wrong, one translated line without the place.
struct DocumentError
{
    QString Place;
    QString Reason;

    friend bool operator==(const DocumentError &, const DocumentError &) = default;
};

// The design's JSON document, format "pelmora-design" version DesignDocument::kVersion: UTF-8,
// keys in a fixed order, each number as the shortest text that reads back to it, the
// optional fields left out where absent and an emitter's and a primary's where at their
// default (fwhm_nm 0, share 1, count 1), a final line end. A number that is not finite is
// written as null, which the reader refuses.
QByteArray DesignJson(const DesignDocument &design);

// The design of a JSON document, or the first thing that keeps it from being one: another
// format, a newer version, a field missing, of the wrong type or out of its type's range, a
// key this version does not know. Only the document's form is checked here; whether its
// numbers make a design that can be computed is the calculation's to say.
std::variant<DesignDocument, DocumentError> ReadDesignJson(const QByteArray &json);

} // namespace pelmora
