#pragma once

// The base of every control of the interface. For now only what the web loaders read before they
// hand a loaded picture to a control; the control framework completes it.
class DynamicControl
{
public:
    DynamicControl() = default;
    virtual ~DynamicControl() = default;
    DynamicControl(const DynamicControl&) = delete;
    DynamicControl& operator=(const DynamicControl&) = delete;

    // Built and not yet cleaned.
    bool IsCreated() const { return _isCreated; }
    // True while the panel that holds the control is being cleaned.
    virtual bool IsPanelCleaning() const { return false; }

protected:
    bool _isCreated = false;
};
