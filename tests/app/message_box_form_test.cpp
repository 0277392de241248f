// A box whose lines hold label and value apart by tabs shows them as a form: the values in one
// column beside their labels, in English and in German, where tab stops split them unevenly.

#include "app/message_box_form.h"
#include "app/qt_message_boxes.h"
#include "app/translations.h"
#include "ui/history/history_texts.h"

#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace nettal {
namespace {

TEST(MessageBoxForm, TabbedLinesShowAsAFormWithTheValuesInOneColumn)
{
    const HistoryEntry entry{QStringLiteral("18.03.2024"), QStringLiteral("10:00:00"), Fixed64::fromInt(123456789),
                             Fixed64::fromInt(987654321),  Fixed64::fromInt(3725123),  QStringLiteral("10.0.0.1")};
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        InstallTranslations({QLatin1String(language)});
        const QStringList lines = RecordDetailsLines(12, entry);
        const std::unique_ptr<QMessageBox> box = CreateMessageBox(lines, MsgButtons::Ok, MsgIcon::Information);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_EQ(box->text(), lines.at(0));

        auto* form = box->findChild<QFormLayout*>();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->rowCount(), lines.size() - 2);
        int valuesLeft = -1;
        for (int row = 0; row < form->rowCount(); ++row) {
            const QString line = lines.at(row + 2);
            auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
            ASSERT_TRUE(label && value);
            EXPECT_EQ(label->text(), line.section(QLatin1Char('\t'), 0, 0).trimmed());
            EXPECT_EQ(value->text(), line.section(QLatin1Char('\t'), -1));
            EXPECT_LT(label->geometry().right(), value->geometry().left()) << label->text().toStdString();
            if (valuesLeft < 0)
                valuesLeft = value->geometry().left();
            EXPECT_EQ(value->geometry().left(), valuesLeft) << value->text().toStdString();
        }
        for (const QLabel* shown : box->findChildren<QLabel*>())
            EXPECT_FALSE(shown->text().contains(QLatin1Char('\t'))) << shown->text().toStdString();
    }
    RemoveTranslations();
}

// Lines indented by a tab (the switches of /?) are no form: the box's text stays as given.
TEST(MessageBoxForm, IndentedLinesStayText)
{
    const QStringList help{QStringLiteral("Available command-line arguments:"), QString(), QStringLiteral("/m, /min"),
                           QStringLiteral("\t- Minmise after startup")};
    const BoxLines split = SplitFormRows(help);
    EXPECT_EQ(split.text, help);
    EXPECT_TRUE(split.rows.isEmpty());
    const BoxLines plain = SplitFormRows({QStringLiteral("No tabs here.")});
    EXPECT_EQ(plain.text, QStringList{QStringLiteral("No tabs here.")});
    EXPECT_TRUE(plain.rows.isEmpty());
}

} // namespace
} // namespace nettal
