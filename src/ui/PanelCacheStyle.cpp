#include "ui/PanelCacheStyle.h"

#include <QPainter>
#include <QStyleOptionFrame>
#include <QWidget>

namespace norq::ui {

namespace {

// The colour a widget stands on: that of the nearest ancestor filling its
// background, when it is one plain opaque colour.
QColor BackgroundUnder(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (!w->autoFillBackground() && !w->isWindow()) continue;
        const QBrush brush = w->palette().brush(w->backgroundRole());
        if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return {};
        return brush.color();
    }
    return {};
}

}  // namespace

PanelCacheStyle::PanelCacheStyle() : panels_(kMaxBytes) {}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QSize size = option != nullptr ? option->rect.size() : QSize();
    const bool keepable = element == PE_PanelLineEdit && frame != nullptr && widget != nullptr &&
                          !size.isEmpty() && painter->transform().type() <= QTransform::TxTranslate;
    const QColor under = keepable ? BackgroundUnder(widget) : QColor();
    if (!under.isValid()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QString key = QStringLiteral("%1x%2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(static_cast<int>(option->state), 0, 16)
                            .arg(option->palette.cacheKey())
                            .arg(under.rgba(), 0, 16)
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(static_cast<int>(frame->features))
                            .arg(static_cast<int>(painter->renderHints()));
    panels_.paint(*painter, option->rect, key, under, [&](QPainter& onto) {
        QProxyStyle::drawPrimitive(element, option, &onto, widget);
    });
}

}  // namespace norq::ui
