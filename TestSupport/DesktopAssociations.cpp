#include "DesktopAssociations.h"

#include <QDir>
#include <QFile>

DesktopAssociations::DesktopAssociations()
{
    const QList<QPair<QByteArray, QString>> folders = {
        {"XDG_CONFIG_HOME", QStringLiteral("config")},
        {"XDG_CONFIG_DIRS", QStringLiteral("config-dirs")},
        {"XDG_DATA_HOME", QStringLiteral("data")},
        {"XDG_DATA_DIRS", QStringLiteral("data-dirs")},
    };
    for (const auto& [name, folder] : folders) {
        m_saved << Saved{name, qgetenv(name.constData()), qEnvironmentVariableIsSet(name.constData())};
        QDir(m_dir.path()).mkpath(folder);
        qputenv(name.constData(), m_dir.filePath(folder).toUtf8());
    }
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
    QFile list(m_dir.filePath(QStringLiteral("config/mimeapps.list")));
    const bool isNew = !list.exists();
    if (!list.open(QIODevice::Append | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(list.fileName()));
    if (isNew)
        list.write("[Default Applications]\n");
    list.write(QStringLiteral("x-scheme-handler/%1=program-for-%1.desktop;\n").arg(scheme).toUtf8());
}
