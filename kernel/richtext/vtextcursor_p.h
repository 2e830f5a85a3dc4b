#ifndef VTEXTCURSOR_P_H
#define VTEXTCURSOR_P_H

// The walk over a document's leaves and lines that both the layout and painting make: painting breaks every
// line again exactly as the layout did.

#include "vrichtext_p.h"

#include <vfontmetrics.h>

#include <unordered_map>

class VTextLayoutCursor {
public:
    VTextLayoutCursor(VRichTextDocument* doc, VPainter* p);

    /// Starts \a leaf at its stored y: margins, clearing, the first line's left edge.
    void startParagraph(VTextParagraph* leaf);
    /// Breaks the line that starts at the current item.
    void layoutLine();
    /// Moves below the line; true when that line ended the paragraph (whose height is then recorded).
    bool nextLine();
    /// Paints the line just laid out with the document's origin at (\a originX, \a originY) on the device; the
    /// custom items get \a itemOffsetX and \a itemOffsetY and the clip rectangle in document coordinates.
    void paintLine(int originX, int originY, int itemOffsetX, int itemOffsetY, const VRect& docClip, VRegion& unpainted,
                   const VColorGroup& cg, const VTextPaintOptions& options);

    int lineTop() const { return m_lineY; }
    int lineHeight() const { return m_lineHeight; }
    int y() const { return m_y; }
    void setY(int y) { m_y = y; }

private:
    VFontMetrics metricsFor(const VTextFormat* format) const;
    int itemWidth(VTextItem& item, const VFontMetrics& fm);
    /// The distance below \a y at which the floats that \a clear names no longer push the margins in.
    int clearDistance(int y, int clear) const;
    void setMarginsAt(int y);
    void paintPaper(const VRect& r, const VRect& docRect, const VTextPaintOptions& options);
    void paintListLabels(int originX, int originY, VRegion& unpainted, const VColorGroup& cg,
                         const VTextPaintOptions& options);
    void paintLabel(const VTextParagraph* item, int columnRight, int lineTopOnDevice, const VColorGroup& cg);
    int listNumber(const VTextParagraph* item);
    bool isSelected(int index, const VTextPaintOptions& options) const;

    VRichTextDocument* m_doc;
    VTextFlow* m_flow;
    VPainter* m_painter;
    VTextParagraph* m_paragraph = nullptr;
    int m_first = 0;
    int m_last = 0;
    int m_current = 0;
    int m_x = 0;
    int m_lineUsed = 0;
    int m_lineHeight = 0;
    int m_baseline = 0;
    int m_alignOffset = 0;
    int m_leftEdge = 0;
    int m_rightMargin = 0;
    int m_parLeft = 0;
    int m_parRight = 0;
    int m_listIndent = 0;
    int m_top = 0;
    int m_y = 0;
    int m_lineY = 0;
    int m_alignment = AlignLeft;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    bool m_onPrinter = false;
    // The last numbered list item painted under each list, with its number.
    std::unordered_map<const VTextParagraph*, std::pair<const VTextParagraph*, int>> m_numbers;
};

#endif
