#pragma once

#include "State/ZorimState.h"
#include "ZorimCoreData.h"

#include "PhoneScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>
#include <optional>

// The home view as each launch shows it, for screenshots: over the given state and store, on
// a phone screen, with the launch's legacy notice closed.
class HomeOnScreen
{
public:
    HomeOnScreen(QQmlEngine& engine, ZorimState& state, ZorimCoreData& coreData)
    {
        QQmlComponent component(&engine);
        component.setData("import ZorimApp\nHomeView { width: 390; height: 844 }", QUrl());
        m_view.reset(component.createWithInitialProperties({{"zorimState", QVariant::fromValue<QObject*>(&state)},
                                                            {"coreData", QVariant::fromValue<QObject*>(&coreData)}}));
        if (!m_view) {
            m_error = component.errorString();
            return;
        }
        m_screen.emplace(qobject_cast<QQuickItem*>(m_view.get()));
        if (!m_screen->isExposed()) {
            m_error = QStringLiteral("the window was not exposed");
            return;
        }
        state.control()->dismiss(ZorimControl::PresentType::legacy());
    }

    // Why the view is not shown; empty when it is.
    const QString& error() const { return m_error; }
    PhoneScreen& screen() { return *m_screen; }
    QQuickItem* view() const { return qobject_cast<QQuickItem*>(m_view.get()); }

private:
    std::unique_ptr<QObject> m_view;
    // Gone before the view it shows.
    std::optional<PhoneScreen> m_screen;
    QString m_error;
};
