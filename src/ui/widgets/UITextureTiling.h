#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/UITexture.h"

// Repeats a texture widget's image instead of stretching it: the widget's texture rectangle
// keeps one texture pixel per widget unit whenever the widget's size changes.
class UITextureTiling : public Engine::Behaviour
{
public:
    static void DescribeFields(Toolkit::FieldList& fields);

    // Looks the texture widget up on the object and applies the size.
    void ForceInit();

    virtual int32_t NativeTextureWidth() const;
    virtual int32_t NativeTextureHeight() const;

protected:
    void Awake() override { ForceInit(); }
    void Update() override;
    // A native size below 1 leaves the rectangle as it is (no division by zero).
    void ApplySize();

    Engine::Ref<Toolkit::TextureWidget> _texture;
    int32_t _tWidth = 0;
    int32_t _tHeight = 0;
};

// The same for textures padded to power-of-two sizes: the image's own (unpadded) size counts.
class UITextureTilingWithPOTCorrection : public UITextureTiling
{
public:
    static void DescribeFields(Toolkit::FieldList& fields);

    void StoreOriginalSize(int32_t width, int32_t height);
    int32_t NativeTextureWidth() const override;
    int32_t NativeTextureHeight() const override;

private:
    int32_t _originalNPOTWidth = 0;
    int32_t _originalNPOTHeight = 0;
};
