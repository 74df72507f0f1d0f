// An item delegate that keeps the finished pixels of the cells it paints
// (PixelStore). A cell painted again with the same text, colours, size and
// state (what a view does when it scrolls, or when a neighbouring cell or the
// selection changes) is copied instead of being laid out, shaped and drawn
// anew; the pixels are those QStyledItemDelegate paints.
//
// Only cells with nothing but text in the view's font, on an opaque colour
// (their own, or the view's plain Base), are kept; any other cell is painted
// as QStyledItemDelegate paints it. The store is emptied when the view's font
// or palette changes.
#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include "ui/PixelStore.h"

namespace norq::ui {

class CachedCellDelegate final : public QStyledItemDelegate {
  public:
    static constexpr qsizetype kDefaultMaxBytes = 6 * 1024 * 1024;

    explicit CachedCellDelegate(QObject* parent, qsizetype maxBytes = kDefaultMaxBytes);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    const PixelStore& store() const { return cells_; }

  private:
    static QColor viewBackground(const QStyleOptionViewItem& option);
    void forgetOnNewLook(const QStyleOptionViewItem& option) const;

    mutable PixelStore cells_;
    mutable QFont font_;
    mutable qint64 paletteKey_ = -1;
};

}  // namespace norq::ui
