// The widget's pixmaps, read by the pixmap code (filling a pixmap with a widget's background) without the rest of
// the widget.

#include "vwidget_p.h"

const VPixmap* VWidget::backgroundPixmap() const { return m_extra ? m_extra->backgroundPixmap : nullptr; }

const VPixmap* VWidget::icon() const { return m_extra && m_extra->topExtra ? m_extra->topExtra->icon : nullptr; }
