/*
 * Draws images and parts of images through the flat GDI+ calls, and copies a rectangle out of a
 * bitmap. DrawImagePart maps one source rectangle onto one destination. DrawNineSlice derives nine
 * such rectangle pairs from the image size and a centre cell, then draws them with an optional
 * constant-opacity colour matrix. Null graphics or image makes either draw return at once.
 */
#include "ui/gfx/image_drawing.h"

namespace draw {

void DrawImagePart(GpGraphics* graphics, GpImage* image, const RectF& dst, std::optional<RectF> src,
                   GpImageAttributes* attributes) {
  if (!graphics || !image) return;
  // With no source rectangle the whole image is drawn: a 64 x 32 image gives from = {0, 0, 64,
  // 32}.
  const RectF from = src.value_or(RectF{0, 0, static_cast<float>(GetImageWidth(image)),
                                        static_cast<float>(GetImageHeight(image))});
  GdipDrawImageRectRect(graphics, image, dst.x, dst.y, dst.width, dst.height, from.x, from.y, from.width, from.height,
                        Gdiplus::UnitPixel, attributes, nullptr, nullptr);
}

UniqueGpBitmap CloneBitmapArea(GpBitmap* bitmap, const RectF& rect) {
  UniqueGpBitmap copy;
  Gdiplus::PixelFormat format = kPixelFormatArgb;
  // The copy keeps the bitmap's own pixel format, so the format is read first; if it cannot be
  // read, the result is empty.
  if (!bitmap || GdipGetImagePixelFormat(bitmap, &format) != Gdiplus::Ok) return copy;
  if (GdipCloneBitmapArea(rect.x, rect.y, rect.width, rect.height, format, bitmap, copy.Put()) != Gdiplus::Ok) {
    copy.Reset();
  }
  return copy;
}

void DrawNineSlice(GpGraphics* graphics, GpImage* image, const RectF& dst, const RectF& centre,
                   std::optional<int> alpha) {
  if (!graphics || !image) return;
  const float imageWidth = static_cast<float>(GetImageWidth(image));
  const float imageHeight = static_cast<float>(GetImageHeight(image));
  // The margins right and bottom of the centre cell. Image 30 x 30 with centre {10, 10, 10, 10}
  // gives right = 10 and bottom = 10.
  const float right = imageWidth - centre.x - centre.width;
  const float bottom = imageHeight - centre.y - centre.height;

  UniqueGpImageAttributes attributes;
  // Only alphas 0..254 get attributes. For 255, a missing alpha or a value out of range, no matrix
  // is set up and the cells draw opaque.
  if (alpha && *alpha >= 0 && *alpha <= 254 && GdipCreateImageAttributes(attributes.Put()) == Gdiplus::Ok) {
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    // An identity matrix, except that alpha is scaled: 128 gives 128 / 255, about 0.5.
    matrix.m[3][3] = static_cast<float>(*alpha) / 255.0f;
    GdipSetImageAttributesColorMatrix(attributes.Get(), Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                      Gdiplus::ColorMatrixFlagsDefault);
  }

  // The columns and rows of the destination keep their margins and give the rest to the centre.
  // With the example image and dst {0, 0, 100, 50}, dstX = {0, 10, 90}, dstW = {10, 80, 10}, dstY
  // = {0, 10, 40} and dstH = {10, 30, 10}.
  const float dstX[3] = {dst.x, dst.x + centre.x, dst.x + dst.width - right};
  const float dstW[3] = {centre.x, dst.width - centre.x - right, right};
  const float dstY[3] = {dst.y, dst.y + centre.y, dst.y + dst.height - bottom};
  const float dstH[3] = {centre.y, dst.height - centre.y - bottom, bottom};
  const float srcX[3] = {0, centre.x, imageWidth - right};
  const float srcW[3] = {centre.x, centre.width, right};
  const float srcY[3] = {0, centre.y, imageHeight - bottom};
  const float srcH[3] = {centre.y, centre.height, bottom};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      GdipDrawImageRectRect(graphics, image, dstX[column], dstY[row], dstW[column], dstH[row], srcX[column],
                            srcY[row], srcW[column], srcH[row], Gdiplus::UnitPixel, attributes.Get(), nullptr,
                            nullptr);
    }
  }
}

}  // namespace draw
