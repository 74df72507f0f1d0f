// An item delegate that keeps the finished pixels of the cells it paints. A
// cell painted again with the same text, colours, size and state (what a view
// does when it scrolls, or when a neighbouring cell or the selection changes)
// is copied instead of being laid out, shaped and drawn anew. The pixels are
// those QStyledItemDelegate paints: a cell painted for the second time is drawn
// by it onto its own opaque background, then kept (one painted once is drawn
// directly: a text that changes on every flush never comes back).
//
// Only cells with nothing but text on an opaque colour (their own, or the
// view's plain Base) are kept; any other cell is painted as
// QStyledItemDelegate paints it. The store is
// bounded in bytes and emptied when the view's font, palette or pixel ratio
// changes.
#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>

namespace norq::ui {

class CachedCellDelegate final : public QStyledItemDelegate {
  public:
    static constexpr qsizetype kDefaultMaxBytes = 6 * 1024 * 1024;

    explicit CachedCellDelegate(QObject* parent, qsizetype maxBytes = kDefaultMaxBytes);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Cells copied from the store, cells drawn and kept, and cells drawn
    // directly (the first time their look was painted), since the start.
    qint64 hits() const { return hits_; }
    qint64 misses() const { return misses_; }
    qint64 direct() const { return direct_; }
    void clear() const {
        cells_.clear();
        seenOnce_.clear();
    }

  private:
    static QColor viewBackground(const QStyleOptionViewItem& option);
    bool sameLook(const QStyleOptionViewItem& option, qreal ratio) const;

    static constexpr qsizetype kSeenOnceLimit = 8192;

    mutable QCache<QString, QImage> cells_;
    mutable QSet<std::size_t> seenOnce_;
    mutable QFont font_;
    mutable qint64 paletteKey_ = -1;
    mutable qreal ratio_ = 0.0;
    mutable qint64 hits_ = 0;
    mutable qint64 misses_ = 0;
    mutable qint64 direct_ = 0;
};

}  // namespace norq::ui
