// Time values: conversion into other domains.
#include "transport/ttime.h"

double TTime::assign(const TTime& other)
{
    value_ = other.getValueIn(domain_);
    return value_;
}

void TTime::setDomain(const TTimeDomain& domain)
{
    value_ = domain_.convertValue(value_, domain);
    domain_ = domain;
}
