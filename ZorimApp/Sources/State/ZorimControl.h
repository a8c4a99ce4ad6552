#pragma once

#include "ZorimAppExport.h"
#include "ZorimControlEvent.h"
#include "ZorimControlPresentType.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The app-wide presentation and event bus. Keeps nothing: each request or announcement
// goes, within the call, to whoever is connected at that moment, and is lost without
// a receiver. Sending on the bus is calling its signals; only `execute` does more.
class ZORIM_APP_EXPORT ZorimControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the root state")

public:
    using PresentType = ZorimControlPresentType;
    using Event = ZorimControlEvent;

    // The pages that can be pushed onto the home screen's navigation.
    enum class PushType { timeline, settingDetail, backup };
    Q_ENUM(PushType)

    explicit ZorimControl(QObject* parent = nullptr);

    // Reloads the home-screen widgets, then announces the event.
    void execute(const Event& event);

    // For QML: announces the start (true) or the end (false) of text entry; `todo` is the
    // row being edited (a TodoModel in a variant), or anything else for none.
    Q_INVOKABLE void executeIsWritingMode(const QVariant& todo, bool isWrite);

signals:
    void present(const ZorimControl::PresentType& type);
    void push(ZorimControl::PushType type);
    void dismiss(const ZorimControl::PresentType& type);
    // Hides QObject::event(QEvent*) by name only; the event loop still reaches it.
    void event(const ZorimControl::Event& event);
    // Every `isWritingMode` event again, for QML receivers: the row's TodoModel in a variant,
    // or null.
    void isWritingMode(const QVariant& todo, bool isWrite);
};
