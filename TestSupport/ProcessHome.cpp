// Linked into every test program and the benchmark: before main runs, the home folder, the
// desktop's XDG folders and ZORIM_HOME all point into one temporary folder of this process,
// so neither a test nor a program it starts reads or writes the user's own settings, store,
// locks or autostart entries. A test that needs a fresh home within it uses TemporaryHome.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class ProcessHome
{
public:
    ProcessHome()
    {
        if (!m_dir.isValid())
            qFatal("No temporary home folder for the tests: %s", qPrintable(m_dir.errorString()));
        const QDir home(m_dir.path());
        point("HOME", home.path());
        point("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")));
        point("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")));
        point("XDG_STATE_HOME", home.filePath(QStringLiteral(".local/state")));
        point("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")));
        point("ZORIM_HOME", home.filePath(QStringLiteral(".local/share/Zorim")));
    }

private:
    static void point(const char* variable, const QString& folder)
    {
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/zorim-test-home-XXXXXX")};
};

const ProcessHome processHome;

} // namespace
