/*
 * Checks EncodeJpeg and DecodeJpeg on CBitmap32, a four-byte pixel holding blue, green, red and
 * alpha in that order. Gradient and Noise make pictures at opposite ends of compressibility.
 * EncodeRaw drives libjpeg directly to make grey, CMYK and scripted progressive inputs.
 * MaxDifference measures the worst per-byte error between two bitmaps. The tests cover the
 * encoder's byte limit, decoding of varied inputs, and refusals, which must always leave the
 * output bitmap empty.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "picture/bitmap.h"
#include "picture/jpegcodec.h"

namespace snap {
namespace {

// A picture with smooth colour gradients, which compresses well.
CBitmap32 Gradient(int width, int height) {
    CBitmap32 bitmap;
    EXPECT_TRUE(bitmap.Allocate(width, height));
    for (int y = 0; y < height; ++y) {
        uint8_t* p = bitmap.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            // x * 255 / width stays below 255; for a width of 90, x = 89 gives 252.
            p[0] = static_cast<uint8_t>(x * 255 / width);   // blue
            p[1] = static_cast<uint8_t>(y * 255 / height);  // green
            p[2] = 200;                                     // red
            p[3] = 255;
        }
    }
    return bitmap;
}

// Random pixels: about as incompressible as a picture gets.
CBitmap32 Noise(int width, int height) {
    CBitmap32 bitmap;
    EXPECT_TRUE(bitmap.Allocate(width, height));
    // A fixed seed gives the same noise on every run, so the encoded sizes the exact-fit test
    // relies on do not change.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x) {
            state = state * 1103515245u + 12345u;
            // Only the top byte is kept, because the low bits of a linear congruential generator
            // repeat over short periods.
            bitmap.row(y)[x] = static_cast<uint8_t>(state >> 24);
        }
    }
    return bitmap;
}

// Encodes samples of the given colour space with the library directly, for inputs our own
// encoder never makes (greyscale, CMYK, progressive, many scans).
std::vector<uint8_t> EncodeRaw(int width, int height, J_COLOR_SPACE space, int components,
                               const std::vector<uint8_t>& samples, bool progressive,
                               const std::vector<jpeg_scan_info>& script = {}) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // With the standard error manager, a libjpeg error ends the program, so inputs here must be
    // valid.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and sets size; both are read only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first.
    jpeg_set_defaults(&cinfo);
    if (progressive) jpeg_simple_progression(&cinfo);
    if (!script.empty()) {
        // A given script replaces the one jpeg_simple_progression built. The library keeps only a
        // pointer, so script must outlive the compression, which it does as a parameter.
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) +
                       size_t(cinfo.next_scanline) * size_t(width) * size_t(components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // The memory destination allocates with malloc, hence free after the copy.
    std::free(buffer);
    return bytes;
}

// Compares all four bytes of each pixel, alpha included, over a's size; b must be at least as
// large.
int MaxDifference(const CBitmap32& a, const CBitmap32& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width() * 4; ++x) {
            worst = std::max(worst, std::abs(int(a.row(y)[x]) - int(b.row(y)[x])));
        }
    }
    return worst;
}

TEST(JpegCodecTest, EncodedThumbnailDecodesToTheSamePicture) {
    const CBitmap32 picture = Gradient(90, 80);
    // 10240 is the byte limit the encoded result must fit in.
    const auto jpeg = EncodeJpeg(picture, 10240);
    ASSERT_TRUE(jpeg.has_value());
    ASSERT_GT(jpeg->size(), 4u);
    EXPECT_LE(jpeg->size(), 10240u);
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    EXPECT_EQ((*jpeg)[jpeg->size() - 2], 0xFF);
    EXPECT_EQ((*jpeg)[jpeg->size() - 1], 0xD9);
    // Bytes 6 to 9 carry the JFIF identifier of the APP0 segment that follows the start marker.
    EXPECT_EQ(std::string(jpeg->begin() + 6, jpeg->begin() + 10), "JFIF");

    CBitmap32 decoded;
    ASSERT_TRUE(DecodeJpeg(*jpeg, decoded));
    ASSERT_EQ(decoded.width(), 90);
    ASSERT_EQ(decoded.height(), 80);
    EXPECT_LE(MaxDifference(picture, decoded), 24);  // lossy, but close
    for (int y = 0; y < decoded.height(); ++y) {
        // Alpha must come back fully opaque for every pixel, since JPEG carries none.
        for (int x = 0; x < decoded.width(); ++x) ASSERT_EQ(decoded.row(y)[x * 4 + 3], 255);
    }
}

TEST(JpegCodecTest, EncodingFailsWhenTheResultWouldNotFit) {
    const CBitmap32 noise = Noise(200, 200);
    // 200 x 200 random pixels cannot fit in 10240 bytes, so the result is empty rather than cut.
    EXPECT_FALSE(EncodeJpeg(noise, 10240).has_value());
    const auto roomy = EncodeJpeg(noise, 1 << 20);
    ASSERT_TRUE(roomy.has_value());
    EXPECT_GT(roomy->size(), 10240u);
    // Exactly enough room works; one byte less does not.
    EXPECT_TRUE(EncodeJpeg(noise, roomy->size()).has_value());
    EXPECT_FALSE(EncodeJpeg(noise, roomy->size() - 1).has_value());
    // An empty bitmap has nothing to encode and gives no result.
    EXPECT_FALSE(EncodeJpeg(CBitmap32(), 10240).has_value());
}

TEST(JpegCodecTest, DecodesGreyCmykAndProgressivePictures) {
    const int w = 24, h = 16;
    std::vector<uint8_t> grey(size_t(w) * h, 128);
    CBitmap32 out;
    // A flat grey of 128 must reach all three colour bytes nearly unchanged.
    ASSERT_TRUE(DecodeJpeg(EncodeRaw(w, h, JCS_GRAYSCALE, 1, grey, false), out));
    EXPECT_EQ(out.width(), w);
    EXPECT_NEAR(out.row(5)[4 * 5 + 0], 128, 2);
    EXPECT_NEAR(out.row(5)[4 * 5 + 1], 128, 2);
    EXPECT_NEAR(out.row(5)[4 * 5 + 2], 128, 2);

    // Inverted CMYK as Adobe writes it: C=255-0, M=255-0, Y=255-255, K=255 is pure yellow.
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < w * h; ++i) cmyk.insert(cmyk.end(), {255, 255, 0, 255});
    ASSERT_TRUE(DecodeJpeg(EncodeRaw(w, h, JCS_CMYK, 4, cmyk, false), out));
    EXPECT_NEAR(out.row(8)[4 * 8 + 0], 0, 8);    // blue
    EXPECT_NEAR(out.row(8)[4 * 8 + 1], 255, 8);  // green
    EXPECT_NEAR(out.row(8)[4 * 8 + 2], 255, 8);  // red
    EXPECT_EQ(out.row(8)[4 * 8 + 3], 255);

    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {250, 10, 10});
    // Progressive RGB is the third path through the decoder; colour order changes from RGB to BGR
    // on the way out.
    ASSERT_TRUE(DecodeJpeg(EncodeRaw(w, h, JCS_RGB, 3, rgb, true), out));
    EXPECT_NEAR(out.row(3)[4 * 3 + 2], 250, 8);  // red lands in the third byte
    EXPECT_NEAR(out.row(3)[4 * 3 + 0], 10, 8);
}

// A valid progressive script of 128 scans for a one-component picture: DC in two steps, then
// each AC coefficient alone in a first pass and a refinement pass.
std::vector<jpeg_scan_info> ManyScans() {
    std::vector<jpeg_scan_info> scans;
    auto scan = [&](int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = 1;
        s.component_index[0] = 0;
        s.Ss = ss;
        s.Se = se;
        s.Ah = ah;
        s.Al = al;
        scans.push_back(s);
    };
    // 1 DC first pass + 63 AC first passes + 1 DC refinement + 63 AC refinements = 128 scans.
    scan(0, 0, 0, 1);
    for (int k = 1; k < 64; ++k) scan(k, k, 0, 1);
    scan(0, 0, 1, 0);
    for (int k = 1; k < 64; ++k) scan(k, k, 1, 0);
    return scans;
}

TEST(JpegCodecTest, RefusesBadData) {
    const auto good = EncodeJpeg(Gradient(64, 48), 10240);
    ASSERT_TRUE(good.has_value());
    std::vector<uint8_t> flipped = *good;
    // 40 bytes from the middle are XORed with 0x5A, which damages the entropy-coded data and
    // leaves the headers intact.
    for (size_t i = flipped.size() / 2; i < flipped.size() / 2 + 40; ++i) flipped[i] ^= 0x5A;
    std::vector<uint8_t> tail = *good;
    // 3000 zeros go in before the final two bytes, the end marker.
    tail.insert(tail.end() - 2, 3000, 0x00);  // junk before the end marker

    const int w = 16, h = 16;
    const std::vector<uint8_t> grey(size_t(w) * h, 90);
    const std::vector<uint8_t> manyScans =
        EncodeRaw(w, h, JCS_GRAYSCALE, 1, grey, false, ManyScans());

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t maxPixels;
    } cases[] = {
        {"empty", {}, CBitmap32::kMaxPixels},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, CBitmap32::kMaxPixels},
        {"start marker only", {0xFF, 0xD8, 0xFF}, CBitmap32::kMaxPixels},
        {"cut in the middle", std::vector<uint8_t>(good->begin(), good->begin() + good->size() / 2),
         CBitmap32::kMaxPixels},
        {"corrupt entropy data", flipped, CBitmap32::kMaxPixels},
        {"junk before the end", tail, CBitmap32::kMaxPixels},
        {"more pixels than allowed", *good, 64 * 48 - 1},
        {"too many scans", manyScans, CBitmap32::kMaxPixels},
    };
    for (const auto& c : cases) {
        CBitmap32 out;
        // Allocating first shows that a refusal also clears a bitmap that was not empty.
        ASSERT_TRUE(out.Allocate(2, 2));
        EXPECT_FALSE(DecodeJpeg(c.bytes, out, c.maxPixels)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    CBitmap32 out;
    // With exactly 3072 pixels allowed, the same picture decodes.
    EXPECT_TRUE(DecodeJpeg(*good, out, 64 * 48));
    // Damage that still leaves a picture is accepted when asked for.
    EXPECT_TRUE(DecodeJpeg(tail, out, CBitmap32::kMaxPixels, true));
    EXPECT_EQ(out.width(), 64);
}

}  // namespace
}  // namespace snap
