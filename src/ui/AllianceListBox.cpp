/*
 * Registers AllianceListBox, built without arguments, with the container as the IAllianceListBox
 * implementation.
 */
#include "ui/AllianceListBox.h"

#include "app/ClassInfo.h"

IOC_INTERFACE(IAllianceListBox);
IOC_CLASS(AllianceListBox, IoC::Ctor<>());
