#pragma once

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

// Points the desktop's configuration and data folders (XDG_*) at one fresh temporary folder
// for as long as it lives, so a test decides which schemes have a program.
class DesktopAssociations
{
public:
    DesktopAssociations();
    ~DesktopAssociations();

    // Installs a program for the scheme and names it in the user's mimeapps.list. The
    // program does nothing with what it is given.
    void addProgram(const QString& scheme);
    // Leaves only an empty folder on PATH, as on a system without xdg-utils.
    void removeDesktopTools();

private:
    struct Saved
    {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    void setVariable(const QByteArray& name, const QString& value);

    QTemporaryDir m_dir;
    QList<Saved> m_saved;
};
