#pragma once

#include "ZorimAppExport.h"

#include <QObject>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

// The popups of the home screen's popup slot, one component for each of its cases. Their
// file (HomePopups.qml) fills them; the screen reads them through this type, so that a
// read of one is typed and cannot meet a property of a derived file's own.
class ZORIM_APP_EXPORT HomePopupComponents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* deletePopup MEMBER m_deletePopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* datePickerAlarmPopup MEMBER m_datePickerAlarmPopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* datePickerRepeatPopup MEMBER m_datePickerRepeatPopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* ddayPopup MEMBER m_ddayPopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* todoOptionPopup MEMBER m_todoOptionPopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* repeatDeletePopup MEMBER m_repeatDeletePopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* repeatModifyPopup MEMBER m_repeatModifyPopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* appReviewPopup MEMBER m_appReviewPopup NOTIFY componentsChanged FINAL)
    Q_PROPERTY(QQmlComponent* appBadReviewPopup MEMBER m_appBadReviewPopup NOTIFY componentsChanged FINAL)

public:
    explicit HomePopupComponents(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

signals:
    void componentsChanged();

private:
    QQmlComponent* m_deletePopup = nullptr;
    QQmlComponent* m_datePickerAlarmPopup = nullptr;
    QQmlComponent* m_datePickerRepeatPopup = nullptr;
    QQmlComponent* m_ddayPopup = nullptr;
    QQmlComponent* m_todoOptionPopup = nullptr;
    QQmlComponent* m_repeatDeletePopup = nullptr;
    QQmlComponent* m_repeatModifyPopup = nullptr;
    QQmlComponent* m_appReviewPopup = nullptr;
    QQmlComponent* m_appBadReviewPopup = nullptr;
};
