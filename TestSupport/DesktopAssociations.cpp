#include "DesktopAssociations.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

void appendLine(const QString& path, const QByteArray& header, const QByteArray& line)
{
    QFile file(path);
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::Append | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(path));
    if (isNew)
        file.write(header);
    file.write(line);
}

} // namespace

DesktopAssociations::DesktopAssociations()
{
    const QList<QPair<QByteArray, QString>> folders = {
        {"XDG_CONFIG_HOME", QStringLiteral("config")},
        {"XDG_CONFIG_DIRS", QStringLiteral("config-dirs")},
        {"XDG_DATA_HOME", QStringLiteral("data")},
        {"XDG_DATA_DIRS", QStringLiteral("data-dirs")},
    };
    for (const auto& [name, folder] : folders) {
        QDir(m_dir.path()).mkpath(folder);
        setVariable(name, m_dir.filePath(folder));
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("data/applications"));
}

DesktopAssociations::~DesktopAssociations()
{
    for (const Saved& saved : m_saved) {
        if (saved.wasSet)
            qputenv(saved.name.constData(), saved.value);
        else
            qunsetenv(saved.name.constData());
    }
}

void DesktopAssociations::addProgram(const QString& scheme)
{
    const QString program = QStringLiteral("program-for-%1.desktop").arg(scheme);
    QFile entry(m_dir.filePath(QStringLiteral("data/applications/") + program));
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(entry.fileName()));
    // The desktop counts a program only when its command is installed: `true` always is.
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true %u\n"
                               "MimeType=x-scheme-handler/%1;\n")
                    .arg(scheme)
                    .toUtf8());
    appendLine(m_dir.filePath(QStringLiteral("config/mimeapps.list")), "[Default Applications]\n",
               QStringLiteral("x-scheme-handler/%1=%2;\n").arg(scheme, program).toUtf8());
}

void DesktopAssociations::removeDesktopTools()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("empty-path"));
    setVariable("PATH", m_dir.filePath(QStringLiteral("empty-path")));
}

void DesktopAssociations::setVariable(const QByteArray& name, const QString& value)
{
    // The first value is the one to restore.
    const bool saved =
        std::any_of(m_saved.cbegin(), m_saved.cend(), [&](const Saved& each) { return each.name == name; });
    if (!saved)
        m_saved << Saved{name, qgetenv(name.constData()), qEnvironmentVariableIsSet(name.constData())};
    qputenv(name.constData(), value.toUtf8());
}
