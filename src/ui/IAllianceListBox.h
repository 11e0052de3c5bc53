#pragma once

// The alliance list box as panels ask for it; the container maps it to AllianceListBox.
class IAllianceListBox
{
public:
    virtual ~IAllianceListBox() = default;
};
