// UIDescription: one parsed skin: its element tree (header, resources, scheme, templates), the
// files it came from, the pictures it has resolved, and writing it back as skin text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/uscheme.h"

class UAnimatedBitmap;
class UAnimation;
class UBitmap;
class UBitmapCollection;
class UWindowShape;
class UCursor;
class UIElement;
class UIViewTemplate;
class USkinFiles;

// Owns its tree and every picture cached for it: look-ups never retain what they return, and it
// stays valid while the description lives. Owned by the wizard (or the reader while it reads).
// Main thread.
class UIDescription : public CmObject {
    OX_CLASS(UIDescription, CmObject)
public:
    UIDescription();
    // A copy shares no element tree: it holds the pictures added by code and an empty skin.
    UIDescription(const UIDescription& other);
    ~UIDescription() override;

    UIElement* getRoot() const { return root_; }
    // The section of that type (header 3, resources 6, scheme 17, templates 23), made when missing.
    UIElement* getSection(int32_t type);

    void setFiles(std::shared_ptr<USkinFiles> files, const char* skinPath);
    const std::shared_ptr<USkinFiles>& getFiles() const { return files_; }
    const std::string& getSkinPath() const { return skinPath_; }

    // Prepares every template (size expressions) once the tree is read.
    void prepareTemplates();
    // View elements whose size expression could not be resolved (cycles).
    std::vector<UIViewTemplate*> findUnresolvedSizes() const;
    // Takes over the templates and resources of an include; deletes other.
    void merge(UIDescription* other);

    // ---- header
    [[nodiscard]] bool getInfo(const char* name, std::string& out) const;
    bool setInfo(const char* name, const char* value, bool create);
    // The include files whose condition holds (or that have none), in order.
    std::vector<std::string> getIncludes() const;
    std::vector<std::string> getTranslationFiles() const;

    // ---- templates
    // The template of that name, or null.
    UIViewTemplate* findTemplate(const char* name) const;
    // The templates of a family ("Panel", "Panel:Small", ...) in skin order.
    std::vector<UIViewTemplate*> findTemplates(const char* family) const;
    UIElement* findGroup(const char* name) const;
    // Adds a template built by code; one of the same name goes.
    void addTemplate(UIViewTemplate* viewTemplate);

    // ---- scheme
    bool hasScheme() const;
    [[nodiscard]] bool getColor(const char* name, UColor& color) const;
    // The scheme section as the colour scheme reads it (its cursors loaded).
    USchemeDescription makeSchemeDescription();

    // ---- pictures
    // Null for a null or empty name or one the skin lacks; resolved on first use and cached. A
    // bitmap's own key colour is applied when it is resolved, so the flag changes nothing here.
    UBitmap* getBitmap(const char* name, bool applyTransparent = true);
    UBitmap* getBitmap(const char* name, bool applyTransparent = true) const;
    UBitmapCollection* getBitmapCollection(const char* name);
    UBitmapCollection* getBitmapCollection(const char* name) const;
    // A cursor element of the skin, else the standard cursor of that name; null for neither.
    UCursor* getCursor(const char* name);
    // The window outline of a "shape" element: the opaque parts of its areas' bitmaps (those with a
    // mask colour), placed by their offsets and attachments; cached. Null for an unknown name or a
    // shape without areas.
    UWindowShape* getShape(const char* name);
    // A new animation (one reference for the caller) for the target: the skin's "animation" of that
    // name over its film strip, else the built-in "blend" or "rotate" over the animated bitmap; null
    // for neither.
    UAnimation* createAnimation(const char* name, CmObject* target, UAnimatedBitmap* animatedBitmap);
    // Writes the scheme's colours, sizes and fonts (the default scheme's when null) into the scheme
    // section in place of those it held.
    void exportScheme(const UScheme* scheme);
    // Pictures made by code: the description takes over the caller's reference and releases an
    // entry of the same name it held before.
    void addBitmap(const char* name, UBitmap* bitmap);
    void addBitmapCollection(const char* name, UBitmapCollection* collection);
    // Decodes the picture of every picture element of the resources and the header that names a
    // file, into the element, so that a compiled skin can carry the pixels.
    void loadResources();

    // ---- writing
    // The tree as skin text inside one "skin" element.
    std::string writeXml() const;
    // Written to a neighbour file first and moved over the path only when complete.
    [[nodiscard]] bool saveXml(const char* path) const;

private:
    UBitmap* resolveBitmap(UIElement* element);
    UBitmap* loadPicture(const char* skinPath);
    // The element's own picture: its decoded pixels (a copy) when it carries them, else its file.
    UBitmap* loadElementPicture(const UIElement* element);

    UIElement* root_;
    std::shared_ptr<USkinFiles> files_;
    std::string skinPath_;
    std::map<std::string, UBitmap*> bitmaps_;              // one reference each
    std::map<std::string, UBitmapCollection*> collections_; // one reference each
    std::map<std::string, UCursor*> cursors_;              // one reference each
    std::map<std::string, bool> failed_;                   // names that did not resolve
    std::map<std::string, UWindowShape*> shapes_;          // one reference each
};
