/*
 * Sizes a texture widget's UV rectangle as widget size over native texture size, so the image
 * tiles. ForceInit finds the widget, Update polls it each time, and ApplySize rewrites the
 * rectangle once the size differs from the remembered _tWidth and _tHeight. The POT variant feeds
 * a stored size in through the two virtual native-size getters that ApplySize calls.
 */
#include "ui/widgets/UITextureTiling.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UITextureTiling);
TOOLKIT_COMPONENT(UITextureTilingWithPOTCorrection);

void UITextureTiling::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("_texture", &UITextureTiling::_texture);
}

int32_t UITextureTiling::NativeTextureWidth() const
{
    auto texture = _texture ? _texture->MainTexture() : nullptr;
    return texture ? texture->Width() : 0;
}

int32_t UITextureTiling::NativeTextureHeight() const
{
    auto texture = _texture ? _texture->MainTexture() : nullptr;
    return texture ? texture->Height() : 0;
}

void UITextureTiling::ForceInit()
{
    _texture = GetComponent<Toolkit::TextureWidget>();
    if (_texture)
        ApplySize();
}

void UITextureTiling::Update()
{
    if (_texture && _texture->MainTexture())
        ApplySize();
}

void UITextureTiling::ApplySize()
{
    Toolkit::TextureWidget* widget = _texture.Get();
    if (!widget)
        return;
    const int32_t w = widget->Width();
    const int32_t h = widget->Height();
    if (w == _tWidth && h == _tHeight)
        return;
    const int32_t nw = NativeTextureWidth();
    const int32_t nh = NativeTextureHeight();
    if (nw < 1 || nh < 1)
        return;
    // Remembered only once the native size is usable, so a texture that is not ready yet is tried
    // again on a later Update. A 200 by 100 widget over a 50 by 50 texture gives 4 by 2 repeats.
    _tWidth = w;
    _tHeight = h;
    const Engine::Rect rect = widget->UvRect();
    widget->SetUvRect({rect.x, rect.y, static_cast<float>(w) / static_cast<float>(nw),
                       static_cast<float>(h) / static_cast<float>(nh)});
}

void UITextureTilingWithPOTCorrection::DescribeFields(Toolkit::FieldList& fields)
{
    UITextureTiling::DescribeFields(fields);
}

void UITextureTilingWithPOTCorrection::StoreOriginalSize(int32_t width, int32_t height)
{
    // Does not touch the rectangle; ApplySize reads these when it next finds a changed widget
    // size.
    _originalNPOTWidth = width;
    _originalNPOTHeight = height;
}

int32_t UITextureTilingWithPOTCorrection::NativeTextureWidth() const
{
    return _originalNPOTWidth >= 1 ? _originalNPOTWidth : UITextureTiling::NativeTextureWidth();
}

int32_t UITextureTilingWithPOTCorrection::NativeTextureHeight() const
{
    return _originalNPOTHeight >= 1 ? _originalNPOTHeight : UITextureTiling::NativeTextureHeight();
}
