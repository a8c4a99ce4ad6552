#pragma once

#include "TodoStoreChange.h"
#include "ZorimAppExport.h"

#include <QObject>

// Says on the GUI thread when stored to-dos changed, whoever wrote them: a screen, the
// watch, an import from the cloud folder or a restore. One signal per change of the
// store; pages read again from it, so nothing on screen stays older than the store.
class ZORIM_APP_EXPORT TodoStoreChanges : public QObject
{
    Q_OBJECT

public:
    // The process-wide instance; first reached on the GUI thread.
    static TodoStoreChanges& shared();
    ~TodoStoreChanges() override;

signals:
    void changed(const TodoStoreChange& change);

private:
    TodoStoreChanges();
};
