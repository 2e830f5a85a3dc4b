#ifndef VTEXTPARSER_P_H
#define VTEXTPARSER_P_H

#include "vrichtext_p.h"

#include <vcstring.h>

/// One parse over one text, shared by a document and the nested documents of its tables.
class VTextParser {
public:
    VTextParser(VRichTextDocument* doc, const VString& text, int& pos) : m_doc(doc), m_text(text), m_pos(pos) {}

    void parseTopLevel();
    void parseNested();

    /// The reading steps, public for the table reader.
    bool valid() const { return m_doc->valid; }
    bool hasMore() const { return m_pos < int(m_text.length()); }
    VChar at(int i) const { return m_text.at(uint(i)); }
    void skipWhiteSpace(bool alsoNoBreak = true);
    VString parseOpenTag(VTextAttributes& attr, bool& emptyTag);
    VString parseCloseTag();

private:
    struct DepthGuard {
        DepthGuard() { ++s_depth; }
        ~DepthGuard() { --s_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    bool parse(VTextParagraph* current, const VStyleSheetItem* curstyle, VTextParagraph* dummy, VTextFormat& format,
               int wsm);
    bool skipBlanks();
    VChar parseEntity();
    VString parseText(int wsm);
    VString parseWord(bool insideTag);
    VTextParagraph* textTarget(VTextParagraph* current, VTextParagraph*& dummy, const VTextFormat& format);
    void appendText(VTextParagraph* current, VTextParagraph*& dummy, VTextFormat& format, const VString& text);
    void endBlock(VTextParagraph* current, VTextParagraph* dummy, const VStyleSheetItem* curstyle, VTextFormat& format);
    bool matchCloseTag(const VString& openName);
    void parseTable(VTextParagraph* current, VTextParagraph*& dummy, const VStyleSheetItem* style,
                    const VTextAttributes& attr, VTextFormat& format);
    void warn(const VString& message) const { m_doc->sheet->error(message); }

    VRichTextDocument* m_doc;
    const VString& m_text;
    int& m_pos;

    static int s_depth;
    static bool s_spacePending;
    static int s_tableDepth;
};

#endif
