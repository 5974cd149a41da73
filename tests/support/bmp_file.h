#pragma once
// In-memory image files for tests that feed the image decoder.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace testing_support {

// An uncompressed 24-bit BMP file of `width` x `height`; `colourAt(x, y)`
// gives each pixel as 0x00RRGGBB.
template <typename ColourAt>
std::vector<std::uint8_t> MakeBmp(int width, int height, ColourAt colourAt) {
  const int stride = (width * 3 + 3) & ~3;
  const auto imageSize = static_cast<std::uint32_t>(stride * height);
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + imageSize;
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;  // bottom-up
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = imageSize;
  std::vector<std::uint8_t> bytes(file.bfSize, 0);
  std::memcpy(bytes.data(), &file, sizeof(file));
  std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bytes.data() + file.bfOffBits + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = colourAt(x, y);
      row[x * 3 + 0] = static_cast<std::uint8_t>(rgb);
      row[x * 3 + 1] = static_cast<std::uint8_t>(rgb >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(rgb >> 16);
    }
  }
  return bytes;
}

}  // namespace testing_support
