#pragma once

#include "Bundle.h"

#include <QString>

class QFileDevice;

namespace Platform {

// What the program keeps under its home is its user's alone: folders 0700, files 0600.
// Every writer makes its folders and restricts its files through here.
class PLATFORM_BUNDLE_EXPORT PrivateFiles
{
public:
    // Creates the folder and any missing parent, each for the owner alone; true when the
    // folder exists afterwards.
    static bool makeFolder(const QString& path);

    // Restricts an open file to its owner; for a QSaveFile, before its commit, the file
    // that takes the name never was open to others.
    static bool restrict(QFileDevice& file);
    // Restricts the file or folder at the path to its owner.
    static bool restrict(const QString& path);

    // Restricts the folder and everything below it, as an earlier run may have left them
    // open to others. Links are left alone, and so is what they lead to.
    static void tighten(const QString& folder);
};

} // namespace Platform
