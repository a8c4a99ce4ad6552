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

    // Names a program for the scheme in the user's mimeapps.list.
    void addProgram(const QString& scheme);

private:
    struct Saved
    {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir m_dir;
    QList<Saved> m_saved;
};
