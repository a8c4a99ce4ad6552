/*
 * Carries the setting from the mirror into the flag QML reads. The mirror's change signal, a
 * mirror set after building and componentComplete() all lead to apply(), which updates the flag
 * and then tells the watch.
 */
#include "SomedayTodoUpside.h"

#include "Data/ZorimWatchConnection.h"

SomedayTodoUpside::SomedayTodoUpside(QObject* parent)
    : QObject(parent)
{
}

void SomedayTodoUpside::setUserDefaults(ZorimUserDefaultState* userDefaults)
{
    if (m_userDefaults == userDefaults)
        return;
    if (m_userDefaults)
        disconnect(m_userDefaults, nullptr, this, nullptr);
    m_userDefaults = userDefaults;
    if (m_userDefaults) {
        connect(m_userDefaults, &ZorimUserDefaultState::pinSomedayTodoChanged, this, &SomedayTodoUpside::apply);
        // Before the build ends this is left to componentComplete(), so a watch link assigned
        // after the mirror still gets the command.
        if (m_isBuilt)
            apply(m_userDefaults->pinSomedayTodo());
    }
    emit userDefaultsChanged();
}

void SomedayTodoUpside::setWatchConnection(WatchCommandSender* watchConnection)
{
    if (m_watchConnection == watchConnection)
        return;
    m_watchConnection = watchConnection;
    emit watchConnectionChanged();
}

void SomedayTodoUpside::componentComplete()
{
    m_isBuilt = true;
    if (m_userDefaults)
        apply(m_userDefaults->pinSomedayTodo());
}

void SomedayTodoUpside::apply(bool value)
{
    if (m_showsSomedayTodoUpside != value) {
        m_showsSomedayTodoUpside = value;
        emit showsSomedayTodoUpsideChanged();
    }
    // Sent even when the flag kept its value: a first apply of false emits no signal here.
    if (m_watchConnection)
        m_watchConnection->connection()->sendCommand(ZorimWatchConnection::Command::updateShowsSomedayTodoUpside);
}
