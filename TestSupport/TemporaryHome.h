#pragma once

#include <QTemporaryDir>

// Points ZORIM_HOME at a fresh temporary folder for as long as it lives, so a
// test never touches the user's data and starts from an empty installation.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
