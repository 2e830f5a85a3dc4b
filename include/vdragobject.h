#ifndef VDRAGOBJECT_H
#define VDRAGOBJECT_H

/// Drag objects: MIME sources that can be dragged, with a picture shown under the mouse. VStoredDrag holds
/// bytes of one type, VTextDrag a text in several encodings, VImageDrag an image in every writable format and
/// VUriDrag a list of URIs. Their static canDecode and decode read data back out of any MIME source: a drop
/// event or the clipboard's data.
///
///     VTextDrag* drag = new VTextDrag(selectedText(), this);
///     if (drag->drag())          // the drag object is gone afterwards
///         deleteSelection();     // moved: the source removes its copy

#include <vector>

#include <vcstring.h>
#include <vimage.h>
#include <vmime.h>
#include <vobject.h>
#include <vpixmap.h>
#include <vpoint.h>
#include <vstringlist.h>
#include <vstrlist.h>

class VWidget;

/// The data of a drag and drop or clipboard transfer: a MIME source that can be dragged from a widget.
/// Subclasses give the formats and their bytes.
class VDragObject : public VObject, public VMimeSource {
    V_OBJECT(VDragObject, VObject)
public:
    enum DragMode { DragDefault = 0, DragCopy = 1, DragMove = 2, DragCopyOrMove = 3 };

    /// A drag object whose parent, the drag source, is \a dragSource.
    explicit VDragObject(VWidget* dragSource = nullptr, const char* name = nullptr);
    /// Cancels the drag when this object is being dragged.
    ~VDragObject() override;

    /// The picture under the mouse while dragging, placed with \a hotSpot at the pointer.
    virtual void setPixmap(VPixmap pixmap, const VPoint& hotSpot);
    /// setPixmap(pixmap, VPoint(-10, -10)): the picture sits 10 pixels right of and below the pointer.
    virtual void setPixmap(VPixmap pixmap);
    VPixmap pixmap() const;
    VPoint pixmapHotSpot() const;

    /// Drags this object in the default mode; true when the data was moved and the source should now delete
    /// its copy. The object is deleted when the drag ends: do not touch it afterwards.
    bool drag();
    /// Drags this object as a copy.
    void dragCopy();

    /// Drags this object in \a mode (DragMode); see drag(). False when there is no application.
    virtual bool drag(int mode);

private:
    struct Data;
    Data* d;
};

/// Bytes of one MIME type.
class VStoredDrag : public VDragObject {
    V_OBJECT(VStoredDrag, VDragObject)
public:
    explicit VStoredDrag(const char* mimeType, VWidget* dragSource = nullptr, const char* name = nullptr);
    ~VStoredDrag() override;

    /// Stores a deep copy of \a data.
    virtual void setEncodedData(const VByteArray& data);

    const char* format(int n = 0) const override;
    /// The bytes when \a mimeType is the stored type (ignoring case), else an empty array.
    VByteArray encodedData(const char* mimeType) const override;

private:
    VCString m_type;
    VByteArray m_data;
};

/// A text offered as "text/SUBTYPE" in UTF-8, the locale's encoding, UTF-16 and without a charset.
class VTextDrag : public VDragObject {
    V_OBJECT(VTextDrag, VDragObject)
public:
    explicit VTextDrag(const VString& text, VWidget* dragSource = nullptr, const char* name = nullptr);
    ~VTextDrag() override;

    virtual void setText(const VString& text);
    /// The subtype of every format ("plain" at first), stored in lower case.
    virtual void setSubtype(const VCString& subtype);

    const char* format(int n = 0) const override;
    /// The text in the encoding \a mimeType names; empty for a type that is not text or an unknown charset.
    VByteArray encodedData(const char* mimeType) const override;

    /// Whether \a source offers text in an encoding that can be read.
    static bool canDecode(const VMimeSource* source);
    /// The first text of \a source of the given \a subtype, or of any when \a subtype is empty (it then becomes
    /// the subtype found); false when none was found.
    static bool decode(const VMimeSource* source, VString& text, VCString& subtype);
    static bool decode(const VMimeSource* source, VString& text);

private:
    VString m_text;
    VCString m_subtype;
    VCString m_formats[4];
};

/// An image offered in every format it can be written in, PNG first.
class VImageDrag : public VDragObject {
    V_OBJECT(VImageDrag, VDragObject)
public:
    explicit VImageDrag(VImage image, VWidget* dragSource = nullptr, const char* name = nullptr);
    ~VImageDrag() override;

    virtual void setImage(VImage image);

    const char* format(int n = 0) const override;
    /// The image written in the format \a mimeType names ("image/png"); empty when that fails.
    VByteArray encodedData(const char* mimeType) const override;

    /// Reads the first image \a source offers in a readable format; false when none could be read.
    static bool decode(const VMimeSource* source, VImage& image);

private:
    VImage m_image;
    std::vector<VCString> m_formats;
};

/// A list of URIs as "text/uri-list": each followed by a carriage return and a line feed.
class VUriDrag : public VStoredDrag {
    V_OBJECT(VUriDrag, VStoredDrag)
public:
    explicit VUriDrag(VWidget* dragSource = nullptr, const char* name = nullptr);
    ~VUriDrag() override;

    virtual void setUnicodeUris(const VStringList& uris);
    virtual void setUris(VStrList uris);

    /// The URI list's bytes for the local file \a name, for a Unicode URI, and back.
    static VCString localFileToUri(const VString& name);
    static VCString unicodeUriToUri(const VString& uri);
    static VString uriToUnicodeUri(const char* uri);
    /// The local file a "file:" URI names, or the null string when it names none (another scheme, a host).
    static VString uriToLocalFile(const char* uri);

    static bool canDecode(const VMimeSource* source);
    /// The URIs of \a source, comment lines left out; false (and \a uris untouched) when it offers none.
    static bool decode(const VMimeSource* source, VStrList& uris);
    static bool decodeToUnicodeUris(const VMimeSource* source, VStringList& uris);
    /// The local files among the URIs of \a source.
    static bool decodeLocalFiles(const VMimeSource* source, VStringList& files);
};

#endif
