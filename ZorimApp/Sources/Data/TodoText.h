#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Whether a typed text can become a to-do's text: one rule for every editor of one (the
// writer, a row's inline editor, the option sheet's rename field). A text of blanks only
// is empty: stored, it would make a row that looks empty. In QML: TodoText.isEmpty(text).
// Every such editor is a TodoTextInput, which stops at `limit` characters, the most the
// store takes.
class ZORIM_APP_EXPORT TodoText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int limit READ limit CONSTANT)

public:
    explicit TodoText(QObject* parent = nullptr);

    Q_INVOKABLE static bool isEmpty(const QString& text);
    static int limit();
};
