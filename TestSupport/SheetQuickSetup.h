#pragma once

#include "SheetFixture.h"
#include "TemporaryHome.h"

#include "Common/Clock.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>

// The setup of the sheets' Qt Quick tests: every test file gets `sheet`, the root state's
// members over a fresh store that the shared providers work on, on a day pinned to 5 March
// 2026 at 10:00.
class SheetQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        Clock::pin(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        auto* sheet = new SheetFixture(m_home.path(), engine);
        sheet->calendarControl()->changeSelectedDate(Clock::now());
        engine->rootContext()->setContextProperty(QStringLiteral("sheet"), sheet);
    }

private:
    TemporaryHome m_home;
};
