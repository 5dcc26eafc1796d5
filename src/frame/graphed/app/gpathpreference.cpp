// GPathPreference: the path row, its defaults and the path kept in the settings store.
#include "frame/graphed/app/gpathpreference.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/upathselectorview.h"
#include "frame/gui/core/uscheme.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(GPathPreference, 0)

namespace {
UTranslatableString gBrowse("Browse ...");
// Label above, folder path.
constexpr int32_t kSelectorFlags = 33;
} // namespace

GPathPreference::GPathPreference(const char* name, FNPath* path) : GPreference(name)
{
    if (path) {
        path_ = FRef<FNPath>::retain(path);
        default_ = FRef<FNPath>::adopt(new FNPath(*path));
    }
}

GPathPreference::~GPathPreference()
{
    path_.reset();
    default_.reset();
}

UView* GPathPreference::createView(const URect& rect)
{
    UScheme* scheme = UScheme::getDialogScheme();
    URect place = rect;
    place.bottom = place.top + 2 * (scheme ? scheme->getMetric(1) : 20);
    auto* view = new UPathSelectorView(place, kSelectorFlags, nullptr, getTitle(), gBrowse.getText());
    if (path_)
        view->getPath()->assign(*path_);
    view->updateText();
    view_ = view;
    return view;
}

void GPathPreference::restoreDefault()
{
    if (!path_ || !default_)
        return;
    path_->assign(*default_);
    if (view_) {
        view_->getPath()->assign(*default_);
        view_->updateText();
    }
}

void GPathPreference::apply()
{
    if (view_ && path_)
        path_->assign(*view_->getPath());
}

void GPathPreference::setDefaultsKey(const char* section, const char* key)
{
    GPreference::setDefaultsKey(section, key);
    if (!path_)
        return;
    FDefaults* store = FDefaultPool::get()->getSection(section, 0, true);
    if (store && !store->getObject(key, "FNPath"))
        (void)store->setObject(key, new FNPath(*path_));
}

void GPathPreference::saveDefaults()
{
    if (!path_ || getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    if (FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, true))
        (void)store->setObject(getKey().getText(), new FNPath(*path_));
}

void GPathPreference::loadDefaults()
{
    if (!path_ || getSection().getLength() == 0 || getKey().getLength() == 0)
        return;
    FDefaults* store = FDefaultPool::get()->getSection(getSection().getText(), 0, false);
    if (!store)
        return;
    if (CmObject* stored = store->getObject(getKey().getText(), "FNPath"))
        path_->assign(*static_cast<FNPath*>(stored));
}

bool GPathPreference::store(FAttributes& attributes)
{
    if (view_)
        (void)view_->getPath()->store(attributes);
    else if (path_)
        (void)path_->store(attributes);
    return true;
}

bool GPathPreference::restore(FAttributes& attributes)
{
    if (view_) {
        (void)view_->getPath()->restore(attributes);
        view_->updateText();
    } else if (path_) {
        (void)path_->restore(attributes);
    }
    return true;
}
