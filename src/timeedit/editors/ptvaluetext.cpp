// PTValueText: a time value's text in and out for a text field.
#include "timeedit/editors/ptvaluetext.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PTValueText, 0)

PTValueText::PTValueText(TValue* value) : value_(fRetain(value))
{
    if (value_)
        value_->addDependent(this);
}

PTValueText::~PTValueText()
{
    if (value_)
        value_->removeDependent(this);
}

void PTValueText::getText(CmCString& out) const
{
    if (value_)
        value_->getText(out);
    else
        out = "";
}

void PTValueText::setText(const char* text)
{
    if (value_ && text)
        value_->setText(text);
}

void PTValueText::update(CmObject* sender, int32_t code)
{
    if (sender && sender == value_.get() && code != 2)
        changed(1);
}
