// The cell store of the grid's delegate paints what the plain delegate paints:
// a table rendered both ways is the same to the pixel, first and from the
// store, with selected and coloured rows; a changed text is painted anew.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdlib>

#include "ui/CachedCellDelegate.h"

using norq::ui::CachedCellDelegate;

namespace {

struct TwoTables {
    QStandardItemModel model{40, 6};
    QTableView plain;
    QTableView cached;
    CachedCellDelegate* delegate = new CachedCellDelegate(&cached);

    TwoTables() {
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < model.columnCount(); ++c) {
                auto* item = new QStandardItem(
                    QStringLiteral("%1 %2 %3").arg(r * 7 + c).arg(QChar(0x00B0)).arg(r * 1.25));
                if (c != 5) {  // the last column keeps the view's own background
                    item->setBackground(r % 5 == 0
                                            ? QColor(255, 180, 180)
                                            : (r % 2 ? QColor(Qt::white) : QColor(240, 240, 240)));
                }
                item->setForeground(QColor(20, 20, 60));
                model.setItem(r, c, item);
            }
        }
        for (QTableView* view : {&plain, &cached}) {
            view->setModel(&model);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->resize(520, 300);
            view->setColumnWidth(1, 30);  // elided texts
            view->selectRow(3);
        }
        cached.setItemDelegate(delegate);
    }
    static QImage Shot(QTableView& view) { return view.grab().toImage(); }
};

}  // namespace

TEST(CachedCellDelegate, PaintsWhatThePlainDelegatePaintsFirstAndFromTheStore) {
    TwoTables t;
    const QImage expected = TwoTables::Shot(t.plain);
    EXPECT_EQ(TwoTables::Shot(t.cached), expected);  // drawn directly
    EXPECT_GT(t.delegate->store().direct(), 0);
    EXPECT_EQ(t.delegate->store().misses(), 0);
    EXPECT_EQ(TwoTables::Shot(t.cached), expected);  // drawn into the store
    EXPECT_GT(t.delegate->store().misses(), 0);
    const qint64 misses = t.delegate->store().misses();
    EXPECT_EQ(TwoTables::Shot(t.cached), expected);  // now from the store
    EXPECT_EQ(t.delegate->store().misses(), misses);
    EXPECT_GT(t.delegate->store().hits(), 0);

    // Scrolled: the same cells in other places.
    t.plain.scrollTo(t.model.index(30, 0));
    t.cached.scrollTo(t.model.index(30, 0));
    EXPECT_EQ(TwoTables::Shot(t.cached), TwoTables::Shot(t.plain));

    // A new text, a moved selection and a new colour are painted anew.
    t.model.item(31, 2)->setText(QStringLiteral("changed"));
    t.model.item(32, 3)->setBackground(QColor(255, 255, 0));
    t.plain.selectRow(33);
    t.cached.selectRow(33);
    EXPECT_EQ(TwoTables::Shot(t.cached), TwoTables::Shot(t.plain));
}

// A list without colours of its own: the cells show the view's Base.
TEST(CachedCellDelegate, ListCellsOnTheViewsBackground) {
    QStringListModel model;
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("(%1)  2110000%2    [A]     NAME %3")
                     .arg(i, 3, 10, QChar('0'))
                     .arg(i)
                     .arg(i * 3);
    model.setStringList(lines);
    QListView plain;
    QListView cached;
    auto* delegate = new CachedCellDelegate(&cached);
    cached.setItemDelegate(delegate);
    for (QListView* view : {&plain, &cached}) {
        view->setModel(&model);
        view->resize(300, 200);
        view->setCurrentIndex(model.index(4));
    }
    for (int shot = 0; shot < 3; ++shot)
        EXPECT_EQ(cached.grab().toImage(), plain.grab().toImage()) << shot;
    EXPECT_GT(delegate->store().hits(), 0);
    for (QListView* view : {&plain, &cached}) {
        view->scrollTo(model.index(50));
        view->setCurrentIndex(model.index(51));
        view->setEnabled(false);
    }
    EXPECT_EQ(cached.grab().toImage(), plain.grab().toImage());
}

// A cell in a font of its own is not taken for a cell of the same text in the
// view's font.
TEST(CachedCellDelegate, CellsInTheirOwnFontAreNotConfused) {
    TwoTables t;
    QFont bold = t.plain.font();
    bold.setBold(true);
    for (int r = 0; r < 6; ++r) {
        t.model.item(r, 2)->setText(QStringLiteral("SAME TEXT"));
        t.model.item(r, 2)->setBackground(QColor(Qt::white));
    }
    t.model.item(4, 2)->setFont(bold);
    for (int shot = 0; shot < 3; ++shot)
        EXPECT_EQ(TwoTables::Shot(t.cached), TwoTables::Shot(t.plain)) << shot;
    EXPECT_GT(t.delegate->store().hits(), 0);
}

TEST(CachedCellDelegate, StoreStaysWithinItsBoundAndFollowsTheFont) {
    TwoTables t;
    auto* small = new CachedCellDelegate(&t.cached, 64 * 1024);
    t.cached.setItemDelegate(small);
    for (int i = 0; i < 5; ++i) {
        t.cached.scrollTo(t.model.index(i % 2 ? 39 : 0, 0));
        TwoTables::Shot(t.cached);
    }
    EXPECT_EQ(TwoTables::Shot(t.cached), TwoTables::Shot(t.plain));

    QFont larger = t.plain.font();
    larger.setPointSize(larger.pointSize() + 3);
    t.plain.setFont(larger);
    t.cached.setFont(larger);
    EXPECT_EQ(TwoTables::Shot(t.cached), TwoTables::Shot(t.plain));
}

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
