/*
 * Holds the main bundle and the registered frameworks in one registry for the process, guarded by
 * a mutex. Lookups hand out copies made under the lock, so a caller's bundle does not change when
 * the registry does. Resources are found by building a path from the identifier.
 */
#include "Bundle.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace Platform {

namespace {
struct Registry
{
    QMutex mutex;
    Bundle main;
    QHash<QString, Bundle> frameworks;
};

Registry& registry()
{
    // Built at the first call, so bundles can be registered even while other static objects are
    // still being set up.
    static Registry instance;
    return instance;
}
} // namespace

Bundle::Bundle(const QString& identifier, QMap<QString, QVariant> infoDictionary)
    : m_identifier(identifier)
    , m_info(std::move(infoDictionary))
{
}

Bundle Bundle::main()
{
    QMutexLocker lock(&registry().mutex);
    return registry().main;
}

void Bundle::setMain(const Bundle& bundle)
{
    QMutexLocker lock(&registry().mutex);
    registry().main = bundle;
}

std::optional<Bundle> Bundle::withIdentifier(const QString& identifier)
{
    QMutexLocker lock(&registry().mutex);
    // A main bundle that was never set has an empty identifier; without the second test an empty
    // search would find it. The main bundle wins over a framework of the same identifier.
    if (registry().main.m_identifier == identifier && !identifier.isEmpty())
        return registry().main;
    const auto it = registry().frameworks.constFind(identifier);
    if (it == registry().frameworks.constEnd())
        return std::nullopt;
    return *it;
}

void Bundle::registerBundle(const Bundle& bundle)
{
    QMutexLocker lock(&registry().mutex);
    // Registering an identifier again replaces the earlier bundle.
    registry().frameworks.insert(bundle.m_identifier, bundle);
}

std::optional<QString> Bundle::identifier() const
{
    if (m_identifier.isEmpty())
        return std::nullopt;
    return m_identifier;
}

QVariant Bundle::object(const QString& infoKey) const
{
    return m_info.value(infoKey);
}

QString Bundle::shortVersion() const
{
    return m_info.value(QStringLiteral("CFBundleShortVersionString")).toString();
}

std::optional<QString> Bundle::resourcePath(const QString& name, const QString& extension) const
{
    if (m_identifier.isEmpty())
        return std::nullopt;
    // For "com.example.framework", "fixture" and "txt" the path is
    // ":/bundles/com.example.framework/fixture.txt"; without an extension the name is used as it
    // is.
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    const QString path = QStringLiteral(":/bundles/%1/%2").arg(m_identifier, fileName);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

} // namespace Platform
