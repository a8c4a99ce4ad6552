#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The feedback mail: a new mail to the maker's support address with a body telling the
// device, the system and the app version, handed to the desktop's mail program. The
// program takes it from there, so the outcome is "handed over" at best, never "sent".
class ZORIM_APP_EXPORT MailView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Result result READ result NOTIFY resultChanged FINAL)

public:
    enum class Result { none, handedOver, failed };
    Q_ENUM(Result)

    static inline const QString supportAddress = QStringLiteral("support@zorim.app");

    explicit MailView(QObject* parent = nullptr);

    Result result() const { return m_result; }
    // Two empty lines for the user's words, then the device, system and app lines.
    static QString body();

    // Opens the mail; the result is set once it was handed over or could not be.
    Q_INVOKABLE void present();

signals:
    void resultChanged();

private:
    Result m_result = Result::none;
};
