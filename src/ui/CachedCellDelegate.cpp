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

void CachedCellDelegate::forgetOnNewLook(const QStyleOptionViewItem& option) const {
    const qint64 paletteKey = option.palette.cacheKey();
    if (paletteKey == paletteKey_ && option.font == font_) return;
    cells_.clear();
    paletteKey_ = paletteKey;
    font_ = option.font;
}

void CachedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QVariant background = index.data(Qt::BackgroundRole);
    QColor fill = background.canConvert<QColor>() ? background.value<QColor>() : QColor();
    if (!background.isValid()) fill = viewBackground(option);
    const QSize size = option.rect.size();
    const bool plain = fill.isValid() && fill.alpha() == 255 && !size.isEmpty() &&
                       !index.data(Qt::FontRole).isValid() &&
                       !index.data(Qt::DecorationRole).isValid() &&
                       !index.data(Qt::CheckStateRole).isValid() &&
                       painter->transform().type() <= QTransform::TxTranslate;
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    forgetOnNewLook(option);

    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor ink = foreground.canConvert<QColor>() ? foreground.value<QColor>() : QColor();
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    QString key = index.data(Qt::DisplayRole).toString();
    key += QChar(0x1f);
    key += QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
    key += QLatin1Char(' ') + QString::number(fill.rgba(), 16);
    key += QLatin1Char(' ') + (ink.isValid() ? QString::number(ink.rgba(), 16) : QString());
    key += QLatin1Char(' ') + QString::number(static_cast<int>(option.state & kLookStates), 16);
    key += QLatin1Char(' ') + QString::number(alignment.isValid() ? alignment.toInt() : -1);
    key += QLatin1Char(' ') + QString::number(static_cast<int>(option.displayAlignment));
    cells_.paint(*painter, option.rect, key, fill,
                 [&](QPainter& onto) { QStyledItemDelegate::paint(&onto, option, index); });
}

}  // namespace norq::ui
