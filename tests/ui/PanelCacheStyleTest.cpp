// The frame store of the detail fields paints what the application's style
// paints: a page of read-only fields rendered both ways is the same to the
// pixel, first and from the store, and after the texts change.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "ui/PanelCacheStyle.h"

using norq::ui::PanelCacheStyle;

namespace {

struct Page {
    QScrollArea area;
    std::vector<QLineEdit*> fields;

    explicit Page(QStyle* style) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        for (int i = 0; i < 12; ++i) {
            grid->addWidget(new QLabel(QStringLiteral("Caption %1").arg(i)), i, 0);
            auto* field = new QLineEdit(QStringLiteral("%1.%2 nm").arg(i * 3).arg(i));
            field->setReadOnly(true);
            if (i == 4) field->setEnabled(false);
            if (style != nullptr) field->setStyle(style);
            grid->addWidget(field, i, 1);
            fields.push_back(field);
        }
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(320, 420);
    }
    QImage shot() { return area.grab().toImage(); }
};

}  // namespace

TEST(PanelCacheStyle, FieldsLookAsTheApplicationStyleDrawsThem) {
    auto style = std::make_unique<PanelCacheStyle>();
    Page plain(nullptr);
    Page cached(style.get());
    EXPECT_EQ(cached.shot(), plain.shot());
    EXPECT_GT(style->store().misses(), 0);
    const qint64 misses = style->store().misses();
    EXPECT_EQ(cached.shot(), plain.shot());
    EXPECT_GT(style->store().hits(), 0);
    EXPECT_LE(style->store().misses(), misses + 1);

    for (Page* page : {&plain, &cached}) {
        page->fields[2]->setText(QStringLiteral("a much longer text than before, elided"));
        page->fields[7]->setText(QString());
        page->fields[9]->setFocus();
    }
    EXPECT_EQ(cached.shot(), plain.shot());
}
