#include "QtTranslations.h"

#include "ContentLanguage.h"
#include "Localized.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The labels of Qt Quick's save dialog, from the app's tables.
class SaveDialogLabels : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "FileDialog") != 0)
            return {};
        if (qstrcmp(sourceText, "File name") == 0)
            return localized(QStringLiteral("save_dialog_file_name"));
        if (qstrcmp(sourceText, "Filter") == 0)
            return localized(QStringLiteral("save_dialog_filter"));
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void QtTranslations::install()
{
    static QTranslator qt;
    static SaveDialogLabels labels;
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&labels);
    // English is the words Qt is written in: no catalogue, none to load.
    if (currentContentLanguage() != ContentLanguage::en
        && qt.load(QLocale(code(currentContentLanguage())), QStringLiteral("qt"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    QCoreApplication::installTranslator(&labels);
}
