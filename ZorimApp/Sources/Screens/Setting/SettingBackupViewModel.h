#pragma once

#include "ZorimAppExport.h"
#include "ZorimCoreData.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

// The backup page's work: the store's archive, then its export to the place the user picked,
// with one log line for the outcome and its words for the page: where the file went, or why
// it was not made or saved. One backup at a time: archives made within one second would share
// a name, so a tap while one is made does nothing. Lives and reports on the GUI thread.
class ZORIM_APP_EXPORT SettingBackupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isBackingUp READ isBackingUp NOTIFY isBackingUpChanged FINAL)
    // Where the save dialog opens.
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT FINAL)
    // The last backup's outcome in words, empty until one has ended; `isFailure` when it failed.
    Q_PROPERTY(QString outcome READ outcome NOTIFY outcomeChanged FINAL)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY outcomeChanged FINAL)

public:
    explicit SettingBackupViewModel(QObject* parent = nullptr);

    bool isBackingUp() const { return m_isBackingUp; }
    QUrl exportFolder() const;
    QString outcome() const { return m_outcome; }
    bool isFailure() const { return m_isFailure; }

    // Starts a backup of the store unless one runs; a store without a file, or an archive
    // that could not be written, ends it without a result and with the reason as outcome.
    Q_INVOKABLE void backup(ZorimCoreData* coreData);
    // Whether the place the user picked holds a file already.
    Q_INVOKABLE static bool isTaken(const QUrl& destination);
    // Writes the archive at `backup` to `destination`, a local file the user picked, and then
    // removes the archive, which is the app's own copy.
    Q_INVOKABLE void exportBackup(const QUrl& backup, const QUrl& destination);

signals:
    void isBackingUpChanged();
    void outcomeChanged();
    // An archive is ready at `url`.
    void didBackupAt(const QUrl& url);

private:
    // Ends quietly when the page went away meanwhile.
    static QCoro::Task<> makeBackup(QPointer<SettingBackupViewModel> self, ZorimCoreData* coreData);
    void setIsBackingUp(bool value);
    void setOutcome(const QString& outcome, bool isFailure);

    bool m_isBackingUp = false;
    QString m_outcome;
    bool m_isFailure = false;
};
