#pragma once

#include "ObjectStoreExport.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace Platform {

// Option keys of a store description.
inline const QString PersistentHistoryTrackingKey = QStringLiteral("NSPersistentHistoryTrackingKey");
inline const QString PersistentStoreRemoteChangeNotificationPostOptionKey =
    QStringLiteral("NSPersistentStoreRemoteChangeNotificationPostOptionKey");
// Opens the file only to read, beside the program that writes it: the file is never created,
// upgraded or changed, nothing is mirrored, tracked or watched, and a save fails.
inline const QString ReadOnlyPersistentStoreOption = QStringLiteral("NSReadOnlyPersistentStoreOption");

// Where a mirrored store's change logs meet: the folder "<base>/<containerIdentifier>", where
// base is `directory` when set, else the environment variable ZORIM_CLOUD_DIR when set, else
// "CloudDrive" in the home folder.
struct CloudKitContainerOptions
{
    QString containerIdentifier;
    std::optional<QString> directory;
    // A change log grown past this size may be written anew as the state it leads to.
    qint64 compactionFloorBytes = 64 * 1024;

    friend bool operator==(const CloudKitContainerOptions&, const CloudKitContainerOptions&) = default;
};

// How one store is to be loaded: its file, the busy time-out and its options. A description
// without a url loads the file "<container name>.sqlite" in the platform's default folder.
class PLATFORM_OBJECTSTORE_EXPORT PersistentStoreDescription
{
public:
    PersistentStoreDescription() = default;
    explicit PersistentStoreDescription(std::optional<QString> url)
        : m_url(std::move(url))
    {
    }

    // A file path.
    std::optional<QString> url() const { return m_url; }
    void setUrl(std::optional<QString> url) { m_url = std::move(url); }

    // Seconds a write waits for another connection's lock before failing.
    double timeout() const { return m_timeout; }
    void setTimeout(double seconds) { m_timeout = seconds; }

    QVariantMap options() const { return m_options; }
    QVariant option(const QString& key) const { return m_options.value(key); }
    void setOption(const QString& key, const QVariant& value) { m_options.insert(key, value); }
    // An option that is set and true (a bool or a non-zero number).
    bool isOptionOn(const QString& key) const;

    std::optional<CloudKitContainerOptions> cloudKitContainerOptions() const { return m_cloudOptions; }
    void setCloudKitContainerOptions(std::optional<CloudKitContainerOptions> options)
    {
        m_cloudOptions = std::move(options);
    }

private:
    std::optional<QString> m_url;
    double m_timeout = 240;
    QVariantMap m_options;
    std::optional<CloudKitContainerOptions> m_cloudOptions;
};

} // namespace Platform
