#include "ui/CachedCellDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

namespace norq::ui {

namespace {

// The state bits that change how a cell is drawn.
constexpr QStyle::State kLookStates = QStyle::State_Selected | QStyle::State_Active |
                                      QStyle::State_Enabled | QStyle::State_HasFocus |
                                      QStyle::State_MouseOver | QStyle::State_Editing;

}  // namespace

CachedCellDelegate::CachedCellDelegate(QObject* parent, qsizetype maxBytes)
    : QStyledItemDelegate(parent), cells_(maxBytes) {}

QColor CachedCellDelegate::viewBackground(const QStyleOptionViewItem& option) {
    // A cell without a background of its own shows the view's: the Base colour
    // its viewport fills with, in the colour group the style paints the cell in.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view == nullptr || view->alternatingRowColors() || view->viewport() == nullptr ||
        !view->viewport()->autoFillBackground() ||
        view->viewport()->backgroundRole() != QPalette::Base) {
        return {};
    }
    QPalette::ColorGroup group = QPalette::Normal;
    if (!(option.state & QStyle::State_Enabled)) {
        group = QPalette::Disabled;
    } else if (!(option.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    const QBrush brush = view->viewport()->palette().brush(group, QPalette::Base);
    return brush.style() == Qt::SolidPattern ? brush.color() : QColor();
}

bool CachedCellDelegate::sameLook(const QStyleOptionViewItem& option, qreal ratio) const {
    const qint64 paletteKey = option.palette.cacheKey();
    if (paletteKey == paletteKey_ && ratio == ratio_ && option.font == font_) return true;
    cells_.clear();
    seenOnce_.clear();
    paletteKey_ = paletteKey;
    ratio_ = ratio;
    font_ = option.font;
    return false;
}

void CachedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QVariant background = index.data(Qt::BackgroundRole);
    QColor fill = background.canConvert<QColor>() ? background.value<QColor>() : QColor();
    if (!background.isValid()) fill = viewBackground(option);
    const QSize size = option.rect.size();
    const bool plain = fill.isValid() && fill.alpha() == 255 && !size.isEmpty() &&
                       !index.data(Qt::DecorationRole).isValid() &&
                       !index.data(Qt::CheckStateRole).isValid() &&
                       painter->transform().type() <= QTransform::TxTranslate;
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    sameLook(option, ratio);

    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor ink = foreground.canConvert<QColor>() ? foreground.value<QColor>() : QColor();
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    QString key = text;
    key += QChar(0x1f);
    key += QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
    key += QLatin1Char(' ') + QString::number(fill.rgba(), 16);
    key += QLatin1Char(' ') + (ink.isValid() ? QString::number(ink.rgba(), 16) : QString());
    key += QLatin1Char(' ') + QString::number(static_cast<int>(option.state & kLookStates), 16);
    key += QLatin1Char(' ') + QString::number(alignment.isValid() ? alignment.toInt() : -1);
    key += QLatin1Char(' ') + QString::number(static_cast<int>(option.displayAlignment));

    if (const QImage* cell = cells_.object(key)) {
        ++hits_;
        painter->drawImage(option.rect.topLeft(), *cell);
        return;
    }
    // A cell is kept the second time it is painted: texts that change on
    // every flush (counters, ranges) would only churn the store.
    const std::size_t hash = qHash(key);
    if (!seenOnce_.contains(hash)) {
        if (seenOnce_.size() >= kSeenOnceLimit) seenOnce_.clear();
        seenOnce_.insert(hash);
        ++direct_;
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    seenOnce_.remove(hash);
    ++misses_;
    auto* cell = new QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    cell->setDevicePixelRatio(ratio);
    cell->fill(fill);
    {
        QPainter cellPainter(cell);
        cellPainter.setFont(painter->font());
        QStyleOptionViewItem at(option);
        at.rect = QRect(QPoint(0, 0), size);
        QStyledItemDelegate::paint(&cellPainter, at, index);
    }
    painter->drawImage(option.rect.topLeft(), *cell);
    const qsizetype bytes = cell->sizeInBytes();
    cells_.insert(key, cell, bytes);
}

}  // namespace norq::ui
