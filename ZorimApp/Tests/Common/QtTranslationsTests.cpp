/*
 * Checks that texts looked up through QCoreApplication::translate change with the app's content
 * language. Each test overrides the preferred languages, calls QtTranslations::install and then
 * translates known source words; an override alone is not enough, since the words are put in place
 * by the install call.
 */
#include "Common/ContentLanguage.h"
#include "Common/QtTranslations.h"

#include <QCoreApplication>
#include <QTest>

// Qt's own words follow the app's content language, whatever the system's.
class QtTranslationsTests : public QObject
{
    Q_OBJECT

private slots:
    // The override is withdrawn first, so that the install after it goes by the real preferences
    // and no test's language stays behind.
    void cleanup()
    {
        PreferredLanguages::override(std::nullopt);
        QtTranslations::install();
    }

    void qtsWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("expected");
        // The braces form an initializer list, so each row must have the same tuple type: four C
        // strings, the last in UTF-8.
        const auto rows = {
            std::tuple{"ko-KR", "QPlatformTheme", "Cancel", "취소"},
            std::tuple{"ko-KR", "QPlatformTheme", "Save", "저장"},
            std::tuple{"ko-KR", "FileDialog", "File name", "파일 이름"},
            std::tuple{"ko-KR", "FileDialog", "Filter", "필터"},
            std::tuple{"en-US", "QPlatformTheme", "Cancel", "Cancel"},
            std::tuple{"en-US", "FileDialog", "File name", "File name"},
            std::tuple{"en-US", "FileDialog", "Filter", "Filter"},
        };
        for (const auto& [language, context, source, expected] : rows) {
            QTest::addRow("%s %s", language, source) << QString::fromLatin1(language) << QByteArray(context)
                                                     << QByteArray(source) << QString::fromUtf8(expected);
        }
    }
    void qtsWords()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, expected);
        PreferredLanguages::override(QStringList{language});
        QtTranslations::install();
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), expected);
    }

    // Installing for another language takes the earlier words away.
    void aChangeOfLanguageReplacesTheWords()
    {
        PreferredLanguages::override(QStringList{QStringLiteral("ko-KR")});
        QtTranslations::install();
        PreferredLanguages::override(QStringList{QStringLiteral("en-US")});
        QtTranslations::install();
        // The English result equals the source text, so Korean words left from the first install
        // would show here as "취소".
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(QtTranslationsTests)
#include "QtTranslationsTests.moc"
