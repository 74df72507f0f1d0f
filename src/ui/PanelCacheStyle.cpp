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
    if (element != PE_PanelLineEdit || frame == nullptr || widget == nullptr || size.isEmpty() ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QColor under = BackgroundUnder(widget);
    if (!under.isValid()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("%1x%2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(static_cast<int>(option->state), 0, 16)
                            .arg(option->palette.cacheKey())
                            .arg(under.rgba(), 0, 16)
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(static_cast<int>(frame->features))
                            .arg(ratio) +
                        QLatin1Char(' ') +
                        QString::number(static_cast<int>(painter->renderHints()));
    if (const QImage* panel = panels_.object(key)) {
        ++hits_;
        painter->drawImage(option->rect.topLeft(), *panel);
        return;
    }
    ++misses_;
    auto* panel = new QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    panel->setDevicePixelRatio(ratio);
    panel->fill(under);
    {
        QPainter panelPainter(panel);
        panelPainter.setRenderHints(painter->renderHints());
        panelPainter.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &panelPainter, widget);
    }
    painter->drawImage(option->rect.topLeft(), *panel);
    panels_.insert(key, panel, panel->sizeInBytes());
}

}  // namespace norq::ui
