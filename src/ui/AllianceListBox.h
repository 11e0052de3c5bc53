#pragma once

#include "ui/IAllianceListBox.h"

// The list box of alliance lists. Its control behaviour comes with the control framework.
class AllianceListBox : public IAllianceListBox
{
public:
    AllianceListBox() = default;
};
