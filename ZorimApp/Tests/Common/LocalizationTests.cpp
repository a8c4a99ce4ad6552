/*
 * Exercises the choice of content language, the reading of string tables, and the texts, plurals,
 * dates, line breaks and images that depend on them. Most tests first set the preferred languages
 * through PreferredLanguages::override, and some point AppResources at a temporary folder with
 * tables of their own, then look a text up and compare it. Both settings are shared by the whole
 * process, so cleanup withdraws them after each test. Tables are kept once read, which is why a
 * test that rewrites a file must set the root again before it looks for the new text.
 */
#include "Common/AppResources.h"
#include "Common/ContentLanguage.h"
#include "Common/CharWrapping.h"
#include "Common/Localization.h"
#include "Common/Localized.h"
#include "Common/StringsTable.h"
#include "Common/WeekDay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>
#include <QFontMetricsF>
#include <QTextLayout>

using Table = QHash<QString, QString>;

namespace {

// Creates the parent folder first, since opening a QFile does not. QVERIFY returns from this
// helper alone: after a failed open the test is marked as failed, but the caller still runs on.
// The file is closed when the helper returns, so its contents are on disk before a table is
// loaded.
void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class LocalizationTests : public QObject
{
    Q_OBJECT

private slots:
    // An empty optional withdraws the override of the languages and of the root. Without this, the
    // next test or row would start with the language and the temporary folder of the one before.
    void cleanup()
    {
        PreferredLanguages::override(std::nullopt);
        AppResources::setRoot(std::nullopt);
    }

    void contentLanguage_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<ContentLanguage>("expected");
        QTest::newRow("ko-KR") << QStringList{"ko-KR"} << ContentLanguage::ko;
        QTest::newRow("ko_KR") << QStringList{"ko_KR"} << ContentLanguage::ko;
        QTest::newRow("ko") << QStringList{"ko"} << ContentLanguage::ko;
        // Korean is chosen by the language part alone, with a hyphen, an underscore or no region
        // at all. Another language, an unknown identifier or an empty list gives English.
        QTest::newRow("ja") << QStringList{"ja"} << ContentLanguage::en;
        QTest::newRow("ja-JP") << QStringList{"ja-JP"} << ContentLanguage::en;
        QTest::newRow("en-US") << QStringList{"en-US"} << ContentLanguage::en;
        QTest::newRow("empty list") << QStringList{} << ContentLanguage::en;
        // Korean in second place does not count, even though the app has Korean texts and the
        // first entry is a British variant.
        QTest::newRow("only the first counts") << QStringList{"en-GB", "ko-KR"} << ContentLanguage::en;
        QTest::newRow("unknown identifier") << QStringList{"zz-99"} << ContentLanguage::en;
    }
    void contentLanguage()
    {
        QFETCH(QStringList, preferred);
        QFETCH(ContentLanguage, expected);
        PreferredLanguages::override(preferred);
        QCOMPARE(currentContentLanguage(), expected);
        QCOMPARE(code(expected), expected == ContentLanguage::ko ? QStringLiteral("ko") : QStringLiteral("en"));
    }

    void lookupInTheAppTables()
    {
        PreferredLanguages::override(QStringList{"ko-KR"});
        QCOMPARE(localized("calendar_wednesday"), QString::fromUtf8("수"));
        QCOMPARE(localizedStirng(WeekDay::wednesday), QString::fromUtf8("수"));
        QCOMPARE(localized("no_such_key"), QStringLiteral("no_such_key"));
        // The language changes here without the root being set again: the table is picked at each
        // lookup, so the same weekday now reads "Wed".
        PreferredLanguages::override(QStringList{"en-US"});
        QCOMPARE(localizedStirng(WeekDay::wednesday), QStringLiteral("Wed"));
    }

    // Checks the tables built into the program, not temporary ones. Both must load, hold the same
    // keys apart from plural forms, and have no blank value.
    void bothTablesHoldTheSameKeysAndNoEmptyValue()
    {
        const auto english = StringsTable::load(":/ZorimApp/Resources/en.lproj/Localizable.strings");
        const auto korean = StringsTable::load(":/ZorimApp/Resources/ko.lproj/Localizable.strings");
        QVERIFY(english);
        QVERIFY(korean);
        QVERIFY(!english->isEmpty());
        // Besides its plural forms ("key#one"), which stand beside their key in the same table.
        QSet<QString> keysWithoutForms[2];
        for (const auto& [index, table] : {std::pair{0, &*english}, std::pair{1, &*korean}}) {
            for (auto key = table->keyBegin(); key != table->keyEnd(); ++key) {
                // A key such as "pair#one#other" splits into "pair", "one" and "other". The first
                // part must be a key of its own in the same table, because it is the fallback when
                // a form is absent; the rest must be known plural categories.
                const QStringList parts = key->split('#');
                QVERIFY2(table->contains(parts.first()), qPrintable(*key));
                for (const QString& category : parts.mid(1))
                    QVERIFY2(category == "one" || category == "other", qPrintable(*key));
                keysWithoutForms[index] << parts.first();
            }
        }
        // Compared without their plural suffixes, so English may have a "#one" form that Korean
        // does not need.
        QCOMPARE(keysWithoutForms[0], keysWithoutForms[1]);
        for (const Table* table : {&*english, &*korean})
            for (auto it = table->cbegin(); it != table->cend(); ++it)
                QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key()));
        PreferredLanguages::override(QStringList{"en"});
        // A weekday without an entry would be shown as its key, which would not be found among the
        // English values.
        for (WeekDay weekDay : allWeekDays())
            QVERIFY(english->values().contains(localizedStirng(weekDay)));
    }

    // Walks through one root as its folders appear: no folder gives an empty text, English alone
    // serves as the fallback for Korean, and once a Korean folder exists English is no longer
    // consulted.
    void missingFolders()
    {
        QTemporaryDir root;
        AppResources::setRoot(root.path());
        PreferredLanguages::override(QStringList{"ko-KR"});
        // With no table to read at all, the result is empty and not the key, unlike a key that is
        // absent from a table that was read.
        QCOMPARE(localized("greeting"), QString());

        writeFile(root.filePath("en.lproj/Localizable.strings"), "\"greeting\" = \"Hello\";");
        // Setting the same path again drops what was read before. Without it, the lookup would
        // still work with the state from before the file was written.
        AppResources::setRoot(root.path());
        QCOMPARE(localized("greeting"), QStringLiteral("Hello"));
        QCOMPARE(localized("other"), QStringLiteral("other"));

        // With its folder present, a key the Korean table lacks shows as the key.
        writeFile(root.filePath("ko.lproj/Localizable.strings"), "\"other\" = \"\xEB\x8B\xA4\xEB\xA5\xB8\";");
        AppResources::setRoot(root.path());
        QCOMPARE(localized("greeting"), QStringLiteral("greeting"));
        QCOMPARE(localized("other"), QString::fromUtf8("다른"));

        // A damaged table is read as empty.
        writeFile(root.filePath("ko.lproj/Localizable.strings"), "\"other\" = ");
        AppResources::setRoot(root.path());
        QCOMPARE(localized("other"), QStringLiteral("other"));
    }

    // A table is read at its language's first lookup and kept, through changes of language,
    // until the resource root is set again.
    void tablesAreReadOnce()
    {
        QTemporaryDir root;
        writeFile(root.filePath("en.lproj/Localizable.strings"), "\"greeting\" = \"Hello\";");
        writeFile(root.filePath("ko.lproj/Localizable.strings"), "\"greeting\" = \"\xEC\x95\x88\xEB\x85\x95\";");
        AppResources::setRoot(root.path());
        PreferredLanguages::override(QStringList{"en-US"});
        QCOMPARE(localized("greeting"), QStringLiteral("Hello"));

        // From here the file says "Hi" while the table in memory says "Hello". Going to Korean and
        // back must not read the file again; setting the root below does.
        writeFile(root.filePath("en.lproj/Localizable.strings"), "\"greeting\" = \"Hi\";");
        PreferredLanguages::override(QStringList{"ko-KR"});
        QCOMPARE(localized("greeting"), QString::fromUtf8("안녕"));
        PreferredLanguages::override(QStringList{"en-US"});
        QCOMPARE(localized("greeting"), QStringLiteral("Hello"));

        AppResources::setRoot(root.path());
        QCOMPARE(localized("greeting"), QStringLiteral("Hi"));
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<std::optional<Table>>("expected");
        // An empty file is a valid table without entries. Damaged contents give an empty optional
        // instead, so the two results stay distinct.
        QTest::newRow("empty") << QByteArray() << std::optional<Table>(Table{});
        // Quoted pairs inside either kind of comment are not entries, and spaces, tabs or line
        // ends may stand around the equals sign and the semicolon.
        QTest::newRow("comments and spacing")
            << QByteArray("/* block\n \"x\" = \"y\"; */\n// line \"a\" = \"b\";\n  \"k\"\t=\n\"v\" ; // tail\n")
            << std::optional<Table>(Table{{"k", "v"}});
        QTest::newRow("escapes") << QByteArray("\"q\" = \"say \\\"hi\\\"\\n\\ttab \\\\ \\u00e9\";")
                                 << std::optional<Table>(Table{{"q", QString::fromUtf8("say \"hi\"\n\ttab \\ é")}});
        QTest::newRow("format arguments")
            << QByteArray("\"f\" = \"%1$@ has %d\";") << std::optional<Table>(Table{{"f", "%1$@ has %d"}});
        // A repeated key is no error: the value "2" replaces "1".
        QTest::newRow("later entry wins")
            << QByteArray("\"a\" = \"1\"; \"a\" = \"2\";") << std::optional<Table>(Table{{"a", "2"}});
        // One mistake rejects the whole text. The pair for "b" is well formed here, and in the
        // unterminated comment row the pair for "a" is complete, yet no partial table is returned.
        QTest::newRow("missing semicolon") << QByteArray("\"a\" = \"1\" \"b\" = \"2\";") << std::optional<Table>();
        QTest::newRow("unterminated text") << QByteArray("\"a\" = \"1;") << std::optional<Table>();
        QTest::newRow("unterminated comment") << QByteArray("\"a\" = \"1\"; /* open") << std::optional<Table>();
        QTest::newRow("bare word") << QByteArray("a = \"1\";") << std::optional<Table>();
        // The escape has two digits before the closing quote, where the accepted one in the
        // escapes row has four.
        QTest::newRow("bad unicode escape") << QByteArray("\"a\" = \"\\u12\";") << std::optional<Table>();
        QTest::newRow("trailing backslash") << QByteArray("\"a\" = \"\\") << std::optional<Table>();
        // The length is given because the data contains a zero byte, at which a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\xd8garbage", 11) << std::optional<Table>();
    }
    void parse()
    {
        QFETCH(QByteArray, contents);
        QFETCH(std::optional<Table>, expected);
        QCOMPARE(StringsTable::parse(contents), expected);
    }

    void parseUtf16WithByteOrderMark()
    {
        // The encoder puts a byte order mark in front, which tells the parser that the text is
        // UTF-16; the other rows pass theirs without a mark.
        auto encode = QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray contents = encode(QString::fromUtf8("\"k\" = \"한국어\";"));
        QCOMPARE(StringsTable::parse(contents), std::optional<Table>(Table{{"k", QString::fromUtf8("한국어")}}));
    }

    void format_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in turn") << "%@ of %d" << QVariantList{"3", 7} << "3 of 7";
        // A numbered placeholder takes the argument at that position, counted from 1, so "b" comes
        // first.
        QTest::newRow("by position") << "%2$@ before %1$@" << QVariantList{"a", "b"} << "b before a";
        QTest::newRow("long integer") << "%ld days" << QVariantList{12} << "12 days";
        // The doubled percent sign becomes a single one and uses up no argument, so "done" still
        // reaches the placeholder after it.
        QTest::newRow("percent") << "100%% %@" << QVariantList{"done"} << "100% done";
        // A placeholder without an argument becomes empty text, and in the next row a surplus
        // argument is ignored; neither is an error.
        QTest::newRow("missing argument") << "%@ and %@" << QVariantList{"one"} << "one and ";
        QTest::newRow("no placeholder") << "plain" << QVariantList{"unused"} << "plain";
        // Inserted text is not searched for placeholders again. The "%@" from the first argument
        // stays as it is, and "x" goes to the second placeholder of the pattern.
        QTest::newRow("argument holding a placeholder") << "%@ %@" << QVariantList{"%@", "x"} << "%@ x";
    }
    void format()
    {
        QFETCH(QString, pattern);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(localizedFormat(pattern, arguments), expected);
    }

    // One form of the pattern per count, as the content language says: English "one" for
    // exactly 1, Korean a single form; the key's own text wherever the table has no form.
    void countsTakeTheLanguagesPluralForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en 1") << "en"
                              << "files" << QList<qint64>{1} << "1 file left";
        QTest::newRow("en 2") << "en"
                              << "files" << QList<qint64>{2} << "2 files left";
        QTest::newRow("en 0") << "en"
                              << "files" << QList<qint64>{0} << "0 files left";
        QTest::newRow("en 21") << "en"
                               << "files" << QList<qint64>{21} << "21 files left";
        QTest::newRow("en 1 and 1") << "en"
                                    << "pair" << QList<qint64>{1, 1} << "1 file, 1 folder";
        // The form is looked up with one category for each count, in order: 1 and 3 give
        // "pair#one#other".
        QTest::newRow("en 1 and 3") << "en"
                                    << "pair" << QList<qint64>{1, 3} << "1 file, 3 folders";
        QTest::newRow("en 3 and 3") << "en"
                                    << "pair" << QList<qint64>{3, 3} << "3 files, 3 folders";
        // Counts 3 and 1 would need "pair#other#one", which the table does not have. The plain
        // "pair" pattern is used instead, hence "1 folders".
        QTest::newRow("en form missing") << "en"
                                         << "pair" << QList<qint64>{3, 1} << "3 files, 1 folders";
        QTest::newRow("en no form at all") << "en"
                                           << "plain" << QList<qint64>{1} << "1 plain";
        // The Korean table also holds a "files#one" entry that reads just "one". Getting the full
        // pattern for a count of 1 shows that this entry is passed over.
        QTest::newRow("ko 1") << "ko"
                              << "files" << QList<qint64>{1} << QString::fromUtf8("파일 1개");
        QTest::newRow("ko 2") << "ko"
                              << "files" << QList<qint64>{2} << QString::fromUtf8("파일 2개");
        QTest::newRow("ko 1 and 1") << "ko"
                                    << "pair" << QList<qint64>{1, 1} << QString::fromUtf8("파일 1개, 폴더 1개");
    }
    void countsTakeTheLanguagesPluralForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QList<qint64>, counts);
        QFETCH(QString, expected);
        QTemporaryDir root;
        writeFile(root.filePath("en.lproj/Localizable.strings"),
                  "\"files\" = \"%@ files left\"; \"files#one\" = \"%@ file left\";\n"
                  "\"pair\" = \"%@ files, %@ folders\"; \"pair#one#one\" = \"%@ file, %@ folder\";\n"
                  "\"pair#one#other\" = \"%@ file, %@ folders\"; \"plain\" = \"%@ plain\";");
        // Korean has no form of one: an entry for it is never read.
        writeFile(root.filePath("ko.lproj/Localizable.strings"),
                  "\"files\" = \"\xED\x8C\x8C\xEC\x9D\xBC %@\xEA\xB0\x9C\"; \"files#one\" = \"one\";\n"
                  "\"pair\" = \"\xED\x8C\x8C\xEC\x9D\xBC %@\xEA\xB0\x9C, \xED\x8F\xB4\xEB\x8D\x94 %@\xEA\xB0\x9C\";");
        // Set after both files are written, so that this row's tables are read and not those kept
        // from the row before.
        AppResources::setRoot(root.path());
        PreferredLanguages::override(QStringList{language});
        QCOMPARE(localizedCount(key, counts), expected);
    }

    void forceCharWrapping_data()
    {
        // U+200B, the zero-width space: invisible, but a line may break at it. It goes between
        // characters and not before the first or after the last, so "abc" gets two and a single
        // character none.
        const QString space(QChar(0x200B));
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one character") << "a"
                                       << "a";
        QTest::newRow("three") << "abc"
                               << "a" + space + "b" + space + "c";
        QTest::newRow("two words") << "a b"
                                   << "a" + space + " " + space + "b";
        // The letter and its accent are two code points but one visible character. A separator
        // between them would tear the accent from its letter.
        QTest::newRow("combining mark") << QString::fromUtf8("e\xCC\x81x")
                                        << QString::fromUtf8("e\xCC\x81") + space + "x";
        // One thumb with its skin tone is two code points and four UTF-16 units. It must stay
        // whole, so the single separator stands between the two thumbs.
        const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
        QTest::newRow("emoji with modifier") << thumb + thumb << thumb + space + thumb;
        QTest::newRow("hangul") << QString::fromUtf8("함께")
                                << QString::fromUtf8("함") + space + QString::fromUtf8("께");
    }
    void forceCharWrapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The leading colons are needed: inside this class the bare name would find the test slot
        // of the same name.
        QCOMPARE(::forceCharWrapping(text), expected);
    }

    // What the backup guide shows, wrapped at word boundaries or anywhere: a word that does not
    // fit at the end of a line is broken there, in either language, where the line is full.
    void linesBreakInsideWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Korean") << "ko-KR" << QString::fromUtf8("백업 파일") << QString::fromUtf8("은함께저장돼요");
        QTest::newRow("English") << "en-US"
                                 << "the back"
                                 << "upfolder";
    }
    void linesBreakInsideWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, first);
        QFETCH(QString, second);
        PreferredLanguages::override(QStringList{language});
        const QString text = first + second;
        const QString shown = Localization().forceCharWrapping(text);
        // Taking the separators out must give back the original text, so nothing else was changed.
        // The copy is needed because remove works in place.
        QCOMPARE(QString(shown).remove(QChar(0x200B)), text);
        QFont font;
        font.setPixelSize(16);
        QTextLayout layout(shown, font);
        QTextOption option;
        // This mode breaks inside a word when no boundary fits. The separators add boundaries
        // between characters, so in "the backupfolder" the line can be filled up to "the back"
        // instead of ending after "the".
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The line is as wide as the expected first part, plus half a pixel so that rounding
            // does not push its last character to the next line.
            line.setLineWidth(QFontMetricsF(font).horizontalAdvance(first) + 0.5);
            lines << QString(shown.mid(line.textStart(), line.textLength())).remove(QChar(0x200B));
        }
        layout.endLayout();
        QCOMPARE(lines.first(), first);
    }

    // Month and weekday names and the morning marker are in the language of the texts,
    // not in the system's: here a German system.
    void datesSpeakTheContentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English month") << "en-US"
                                       << "calendar_month_title"
                                       << "March 2026";
        QTest::newRow("Korean month") << "ko-KR"
                                      << "calendar_month_title" << QString::fromUtf8("2026년 3월");
        QTest::newRow("English day") << "en-US"
                                     << "popup_date_picker_day_format"
                                     << "Thu, Mar 5";
        QTest::newRow("Korean day") << "ko-KR"
                                    << "popup_date_picker_day_format" << QString::fromUtf8("3월 5일 (목)");
        QTest::newRow("English time") << "en-US"
                                      << "setting_row_brief_date_format"
                                      << "9:30 AM";
        QTest::newRow("Korean time") << "ko-KR"
                                     << "setting_row_brief_date_format" << QString::fromUtf8("오전 9:30");
    }
    void datesSpeakTheContentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // With German as the default locale, a name taken from that locale would read "März" or
        // "Do" and fail the comparison.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        PreferredLanguages::override(QStringList{language});
        // One moment serves all six rows: 5 March 2026 is a Thursday, and 9:30 calls for the
        // morning marker. The key selects which parts of it are shown.
        const QString text = localizedDate(key, QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the German default to later tests.
        QLocale::setDefault(QLocale::system());
        QCOMPARE(text, expected);
    }

    // The language is a suffix on the file name: "_en" for English, but "_kr" for Korean, which
    // differs from the "ko" used as language code and folder name.
    void imagesByLanguage()
    {
        PreferredLanguages::override(QStringList{"en-US"});
        QCOMPARE(imageUrlNamedByLanguage("imgBackupGuide"),
                 QUrl("qrc:/ZorimApp/Resources/Images/imgBackupGuide_en.svg"));
        PreferredLanguages::override(QStringList{"ko-KR"});
        const QUrl korean = imageUrlNamedByLanguage("imgBackupGuide");
        QCOMPARE(korean, QUrl("qrc:/ZorimApp/Resources/Images/imgBackupGuide_kr.svg"));
        // QImage reads built-in files by a path starting with ":", not by a "qrc:" address, so the
        // prefix is exchanged. Loading it shows that the file exists and can be decoded.
        QVERIFY(!QImage(":" + korean.path()).isNull());
        QCOMPARE(imageUrlNamedByLanguage("noSuchImage"), QUrl());
        // From the images folder this name would lead to the English strings. The result is an
        // empty address, the same as for an unknown image.
        QCOMPARE(AppResources::imageUrl("../en.lproj/Localizable"), QUrl());
    }
};

// The font and layout work above needs a GUI application object, which this macro creates.
QTEST_MAIN(LocalizationTests)
#include "LocalizationTests.moc"
