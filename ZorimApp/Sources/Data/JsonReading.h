#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QUuid>
#include <stdexcept>

// Strict reading of stored or received JSON: every violation throws a CodingError
// whose message says what was wrong, so that a reader can fail a whole document.
class ZORIM_APP_EXPORT CodingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    QString description() const { return QString::fromUtf8(what()); }
};

namespace JsonReading {

QJsonObject object(const QJsonValue& value, const char* what);
QJsonValue member(const QJsonObject& object, const QString& key);
double number(const QJsonValue& value, const char* what);
bool boolean(const QJsonValue& value, const char* what);
QString text(const QJsonValue& value, const char* what);
QUuid uuid(const QJsonValue& value);
QDateTime date(const QJsonValue& value);

// The key of a tagged variant's object: of the object's keys only the case names
// count, and exactly one of them must be there.
QString caseKey(const QJsonObject& object, const QStringList& caseNames);

} // namespace JsonReading
