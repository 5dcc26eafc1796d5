// Models: the name, its stored forms and the default answers of the model hooks.
#include "frame/base/gmodel.h"

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(GModel, 0)

namespace {
constexpr const char* kModelNameAttribute = "Name";
}

GModel::~GModel() { FDependencies::removeDependent(this, nullptr); }

bool GModel::writeTo(FArchive& archive) { return name_.writeTo(archive) && archive.error == 0; }

bool GModel::readFrom(FArchive& archive)
{
    // A short or oversized name is a failure even when the archive itself saw no error.
    return name_.readFrom(archive) && archive.error == 0;
}

bool GModel::store(FAttributes& attributes) { return attributes.setString(kModelNameAttribute, name_); }

bool GModel::restore(FAttributes& attributes) { return attributes.getString(kModelNameAttribute, name_); }

void GModel::setModified() {}
bool GModel::isModified() const { return false; }
void GModel::clearModified() {}
CmObject* GModel::createEditor(int32_t) { return nullptr; }
void GModel::setName(const char* text) { name_.assign(text); }
const CmCString& GModel::getName() const { return name_; }
const char* GModel::getTypeName() const { return getClassName(); }
UBitmap* GModel::getIcon() { return nullptr; }
