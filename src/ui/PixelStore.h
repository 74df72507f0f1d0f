// Finished pixels of small parts of a widget (a view's cells, a field's frame)
// kept under a text key and copied where the style would lay them out and draw
// them again. A part is drawn through the painter it is given the first time
// its key is seen and kept the second time (parts that never come back, such
// as a counter's texts, would only churn the store); it is kept as drawn onto
// an opaque image of the colour it stands on, so the copy is what drawing it
// in place gives. Bounded in bytes; emptied when the pixel ratio changes.
#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSet>
#include <QString>

namespace norq::ui {

class PixelStore {
  public:
    explicit PixelStore(qsizetype maxBytes);

    // Paints the part at `rect` with `painter`: copied from the store, or by
    // `draw(QPainter&)`, which paints the part at `rect` through the painter it
    // is handed (the caller's, or one onto the image of `fill` to be kept).
    // The painter must be untransformed but for a translation.
    template <typename Draw>
    void paint(QPainter& painter, const QRect& rect, const QString& key, const QColor& fill,
               Draw&& draw) {
        if (const QImage* kept = find(painter, key)) {
            painter.drawImage(rect.topLeft(), *kept);
            return;
        }
        if (firstSighting(key)) {
            draw(painter);
            return;
        }
        QImage* image = newImage(rect.size(), fill);
        {
            QPainter onImage(image);
            onImage.setRenderHints(painter.renderHints());
            onImage.setFont(painter.font());
            onImage.translate(-rect.topLeft());
            draw(onImage);
        }
        painter.drawImage(rect.topLeft(), *image);
        keep(key, image);
    }

    void clear();
    // Parts copied, drawn and kept, and drawn directly, since the start.
    qint64 hits() const { return hits_; }
    qint64 misses() const { return misses_; }
    qint64 direct() const { return direct_; }

  private:
    static constexpr qsizetype kSeenOnceLimit = 8192;

    const QImage* find(const QPainter& painter, const QString& key);
    bool firstSighting(const QString& key);
    QImage* newImage(QSize size, const QColor& fill);
    void keep(const QString& key, QImage* image);

    QCache<QString, QImage> images_;
    QSet<std::size_t> seenOnce_;
    qreal ratio_ = 0.0;
    qint64 hits_ = 0;
    qint64 misses_ = 0;
    qint64 direct_ = 0;
};

}  // namespace norq::ui
