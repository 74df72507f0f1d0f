#include "ui/PixelStore.h"

#include <QPaintDevice>

namespace norq::ui {

namespace {

qreal RatioOf(const QPainter& painter) {
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}

}  // namespace

PixelStore::PixelStore(qsizetype maxBytes) : images_(maxBytes) {}

void PixelStore::clear() {
    images_.clear();
    seenOnce_.clear();
}

const QImage* PixelStore::find(const QPainter& painter, const QString& key) {
    const qreal ratio = RatioOf(painter);
    if (ratio != ratio_) {
        clear();
        ratio_ = ratio;
    }
    const QImage* kept = images_.object(key);
    if (kept != nullptr) ++hits_;
    return kept;
}

bool PixelStore::firstSighting(const QString& key) {
    const std::size_t hash = qHash(key);
    if (seenOnce_.remove(hash)) return false;
    if (seenOnce_.size() >= kSeenOnceLimit) seenOnce_.clear();
    seenOnce_.insert(hash);
    ++direct_;
    return true;
}

QImage* PixelStore::newImage(QSize size, const QColor& fill) {
    ++misses_;
    auto* image = new QImage((QSizeF(size) * ratio_).toSize(), QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(ratio_);
    image->fill(fill);
    return image;
}

void PixelStore::keep(const QString& key, QImage* image) {
    images_.insert(key, image, image->sizeInBytes());
}

}  // namespace norq::ui
