// A style for read-only fields that change their text often (the detail
// panes follow the latest target several times a second): it keeps the
// finished pixels of each field's frame (PixelStore) and copies them, where the
// application's style would stroke the rounded, antialiased frame again for
// every new text. The frame is drawn by the application's style onto the
// colour the field stands on, so the copied pixels are those it draws.
//
// Only frames standing on a plain opaque colour (the nearest ancestor that
// fills its background) are kept; others are drawn as the style draws them.
#pragma once

#include <QProxyStyle>

#include "ui/PixelStore.h"

namespace norq::ui {

class PanelCacheStyle final : public QProxyStyle {
  public:
    static constexpr qsizetype kMaxBytes = 2 * 1024 * 1024;

    PanelCacheStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    const PixelStore& store() const { return panels_; }

  private:
    mutable PixelStore panels_;
};

}  // namespace norq::ui
