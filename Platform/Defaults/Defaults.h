#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#if defined(PLATFORM_DEFAULTS_LIBRARY)
#define PLATFORM_DEFAULTS_EXPORT Q_DECL_EXPORT
#else
#define PLATFORM_DEFAULTS_EXPORT Q_DECL_IMPORT
#endif

namespace Platform {

// Stands for a user-defaults suite: a persistent key-value table of property-list
// values (bool, 64-bit integer, double, text, date, data), one JSON file per suite
// under the home folder. Every object that opens a suite shares one instance; a
// write is atomic on disk and is seen by the next read from any object or process.
// The file lies under the home folder of the moment of each call. A date reads back
// with the offset from UTC it was stored with, so its wall-clock time stays as it was set.
class PLATFORM_DEFAULTS_EXPORT Defaults
{
public:
    // The program's standard suite.
    static std::shared_ptr<Defaults> standard();
    // A named suite, or none for a name the platform refuses (empty, or the global domain).
    static std::shared_ptr<Defaults> suite(const QString& name);

    QString name() const { return m_name; }

    // The stored object, or an invalid variant when nothing is stored.
    QVariant object(const QString& key) const;

    // The stored value when it has type T, else none.
    template<typename T>
    std::optional<T> value(const QString& key) const
    {
        const QVariant stored = object(key);
        if (stored.metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return stored.value<T>();
    }

    // Stores a property-list value (bool, qint64, double, QString, QDateTime, QByteArray);
    // returns false, storing nothing, for any other type or when the file cannot be written.
    bool setObject(const QString& key, const QVariant& value);
    bool removeObject(const QString& key);

    QString filePath() const;

    explicit Defaults(const QString& name);

private:
    void reloadIfChanged() const;
    bool writeLocked();

    const QString m_name;
    mutable QMutex m_mutex;
    mutable QVariantMap m_values;
    // What the cache was read from; the home folder, and so the file, may move.
    mutable QString m_loadedPath;
    mutable QDateTime m_loadedModified;
    mutable qint64 m_loadedSize = -1;
};

} // namespace Platform
