#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

#if defined(PLATFORM_BUNDLE_LIBRARY)
#define PLATFORM_BUNDLE_EXPORT Q_DECL_EXPORT
#else
#define PLATFORM_BUNDLE_EXPORT Q_DECL_IMPORT
#endif

namespace Platform {

// Stands for the platform's bundle: the running program or a framework it links,
// with an identifier, an information dictionary and resources. A bundle's
// resources are the Qt resources under ":/bundles/<identifier>/".
class PLATFORM_BUNDLE_EXPORT Bundle
{
public:
    Bundle() = default;
    Bundle(const QString& identifier, QMap<QString, QVariant> infoDictionary = {});

    // The running program's bundle; it has no identifier until the program sets one.
    static Bundle main();
    static void setMain(const Bundle& bundle);

    // A framework's bundle, once the framework has registered it.
    static std::optional<Bundle> withIdentifier(const QString& identifier);
    static void registerBundle(const Bundle& bundle);

    std::optional<QString> identifier() const;
    QVariant object(const QString& infoKey) const;
    QString shortVersion() const; // "CFBundleShortVersionString"

    // Path of a resource of this bundle, or none when the bundle has no such resource.
    std::optional<QString> resourcePath(const QString& name, const QString& extension) const;

private:
    QString m_identifier;
    QMap<QString, QVariant> m_info;
};

} // namespace Platform
