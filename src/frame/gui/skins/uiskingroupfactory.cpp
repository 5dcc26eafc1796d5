// The page maker of skin group views and how a page takes over its "group" element.
#include "frame/gui/skins/uiskingroupfactory.h"

#include "frame/base/fclass.h"
#include "frame/base/uskindelegate.h"
#include "frame/base/utranslator.h"
#include "frame/gui/skins/uielement.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(USkinGroupFactory, 0)

USkinGroupFactory::USkinGroupFactory(USkinDelegate* delegate)
    : viewDelegate_(delegate), delegates_(new USkinDelegateChain(delegate, false))
{
}

USkinGroupFactory::USkinGroupFactory(const USkinGroupFactory& other) : USkinGroupFactory(other.viewDelegate_) {}

USkinGroupFactory::~USkinGroupFactory()
{
    if (page_)
        delegates_->removeDelegate(page_);
    delegates_->releaseDelegate();
}

void USkinGroupFactory::setPage(UGroup* page)
{
    if (page_)
        delegates_->removeDelegate(page_);
    page_ = page;
    delegates_->addDelegate(page);
}

UView* USkinGroupFactory::createView(const char* name, USkinDelegate*)
{
    return UIWizard::getInstance()->createGroupView(name, delegates_);
}

void uiApplyGroupElement(const UIElement* group, UGroup* page)
{
    if (!group || !page)
        return;
    const UIAttributeList& list = group->getAttributes();
    static constexpr UIWord kStyle[] = {{"fixedsize", 1}, {"hideable", 2}, {"dragable", 4}, {"remembersize", 8}, {"floating", 16}};
    page->setFlags(uiReadFlags(list.get("style"), kStyle, 5));
    const char* title = group->getText("title");
    page->setTitle(*title ? title : UTranslatableString(group->getName()).getText());
    URect limits;
    if (list.getRect("sizelimit", limits))
        page->setSizeLimits(limits);
    if (UValue* visible = page->getVisibleValue())
        visible->setUserValue(1);
}
