#pragma once

#include "ObjectStoreExport.h"

#include <QString>
#include <exception>

namespace Platform {

// The error every failing store operation throws: a domain, a numeric code and a
// readable message (also what what() returns).
class PLATFORM_OBJECTSTORE_EXPORT ObjectStoreError : public std::exception
{
public:
    enum Code {
        ModelMissing = 1,      // no object model, or an entity or attribute it does not declare
        InvalidValue = 2,      // a value that cannot take the attribute's type
        ValidationFailed = 3,  // a required attribute without a value, or a value beyond its bounds
        NoPersistentStore = 4, // the coordinator has no loaded store
        StoreOpenFailed = 5,   // the file cannot be opened or is no store of ours
        StoreIOFailed = 6,     // SQLite reported an error while reading or writing
        MergeConflict = 7,     // the stored object changed since it was read (error merge policy)
        InvalidHistoryToken = 8,
        InvalidRequest = 9, // a predicate or sort key the entity does not have
        StoreDamaged = 10,  // the file is no SQLite database, or SQLite finds it damaged
    };

    static QString storeDomain() { return QStringLiteral("Platform.ObjectStore"); }

    // systemError: the system's error number behind the failure (errno), 0 when there is none.
    ObjectStoreError(int code, QString message, QString domain = storeDomain(), int systemError = 0);

    QString domain() const { return m_domain; }
    int code() const { return m_code; }
    QString message() const { return m_message; }
    int systemError() const { return m_systemError; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_domain;
    int m_code;
    QString m_message;
    int m_systemError;
    QByteArray m_what;
};

} // namespace Platform
