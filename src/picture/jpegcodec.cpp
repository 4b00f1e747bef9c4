#include "picture/jpegcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <functional>

#include <jerror.h>
#include <jpeglib.h>

#include "picture/boxfilter.h"

// The library reports fatal errors through a callback that must not return. It jumps back to
// the setjmp in the function that called the library. Those functions keep every object with a
// destructor declared before the setjmp and create none after it, so the jump skips nothing
// that needs cleaning up; the library's own memory is freed by jpeg_destroy_*.

namespace snap {
namespace {

// Progressive pictures are read scan by scan over the whole picture; real ones have about ten
// scans. A hostile file with thousands of tiny scans would keep the decoder busy for minutes.
constexpr int kMaxScans = 100;

// What a decode accepts and how large it makes the picture.
struct DecodeRules {
    int64_t maxPixels = CBitmap32::kMaxPixels;
    int maxSide = CBitmap32::kMaxSide;
    int64_t maxMemory = kMaxDecodeMemory;                  // the library's working memory
    const std::function<bool()>* stopRequested = nullptr;  // may be absent or empty
    bool acceptDamaged = false;                            // warnings about repaired data
    bool acceptCut = false;                                // the warning that the data ended early
    int boxWidth = 0;  // reduce while decoding, keeping at least the size fitted in this box
    int boxHeight = 0;
};

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool acceptDamaged;
    bool acceptCut;
    // Where a failure is told, outside the frame that called setjmp.
    DecodeResult* result;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    // More memory than allowed: the library would keep the rest in temporary files, which it
    // is built without.
    if (manager->result && manager->pub.msg_code == JERR_NO_BACKING_STORE) {
        manager->result->status = DecodeStatus::TooLarge;
    }
    std::longjmp(manager->jump, 1);
}

// Fails the decode with a status other than Damaged.
[[noreturn]] void FailWith(j_common_ptr cinfo, DecodeStatus status) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (manager->result) manager->result->status = status;
    OnError(cinfo);
}

void OnMessage(j_common_ptr cinfo, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0) return;  // trace messages
    manager->pub.num_warnings++;
    const bool cut = manager->pub.msg_code == JWRN_JPEG_EOF;
    if (cut ? !manager->acceptCut : !manager->acceptDamaged) std::longjmp(manager->jump, 1);
}

void Silent(j_common_ptr) {}

void InstallErrorManager(ErrorManager& manager, bool acceptDamaged, bool acceptCut,
                         DecodeResult* result) {
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = OnError;
    manager.pub.emit_message = OnMessage;
    manager.pub.output_message = Silent;
    manager.acceptDamaged = acceptDamaged;
    manager.acceptCut = acceptCut;
    manager.result = result;
}

// The library calls it after every row group it reads or puts out.
struct ProgressMonitor {
    jpeg_progress_mgr pub;
    const std::function<bool()>* stopRequested;
};

void OnProgress(j_common_ptr cinfo) {
    const auto* monitor = reinterpret_cast<const ProgressMonitor*>(cinfo->progress);
    if (monitor->stopRequested && *monitor->stopRequested && (*monitor->stopRequested)()) {
        FailWith(cinfo, DecodeStatus::Stopped);
    }
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        OnError(cinfo);
    }
}

// Destination of a fixed size: running out of room ends the encoding.
struct FixedDestination {
    jpeg_destination_mgr pub;
    uint8_t* buffer;
    size_t capacity;
};

void InitDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<FixedDestination*>(cinfo->dest);
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = destination->capacity;
}

boolean DestinationFull(j_compress_ptr cinfo) {
    OnError(reinterpret_cast<j_common_ptr>(cinfo));
}

void TermDestination(j_compress_ptr) {}

// Adobe writers store CMYK inverted; that is what nearly every CMYK JPEG on the web holds.
void CmykRowToBgra(const JSAMPLE* cmyk, uint8_t* bgra, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        const unsigned k = cmyk[3];
        bgra[0] = static_cast<uint8_t>(cmyk[2] * k / 255);
        bgra[1] = static_cast<uint8_t>(cmyk[1] * k / 255);
        bgra[2] = static_cast<uint8_t>(cmyk[0] * k / 255);
        bgra[3] = 255;
    }
}

// The smallest of the library's reductions M/8 that leaves the picture at least as large as
// it becomes in the box; the full size when there is no box.
void ChooseScale(jpeg_decompress_struct& cinfo, const DecodeRules& rules) {
    if (rules.boxWidth <= 0 || rules.boxHeight <= 0) return;
    const FittedSize fitted =
        FitInBox(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                 rules.boxWidth, rules.boxHeight);
    cinfo.scale_denom = 8;
    for (unsigned m = 1; m <= 8; ++m) {
        cinfo.scale_num = m;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width >= static_cast<JDIMENSION>(fitted.width) &&
            cinfo.output_height >= static_cast<JDIMENSION>(fitted.height)) {
            return;
        }
    }
}

// The part of the decoders that talks to the library. Fills result; the status stays Damaged
// unless a more telling failure, or success, is set.
void RunDecoder(std::span<const uint8_t> bytes, CBitmap32& out, const DecodeRules& rules,
                DecodeResult& result) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    ProgressMonitor progress;
    result.status = DecodeStatus::Damaged;
    InstallErrorManager(errors, rules.acceptDamaged, rules.acceptCut, &result);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out.Clear();
        return;
    }
    jpeg_create_decompress(&cinfo);
    // Checked when the decode starts, before the coefficients of a multi-scan picture are
    // allocated (and so before any of its data are read).
    cinfo.mem->max_memory_to_use = static_cast<long>(rules.maxMemory);
    progress.pub.progress_monitor = OnProgress;
    progress.stopRequested = rules.stopRequested;
    cinfo.progress = &progress.pub;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    const int64_t width = cinfo.image_width;
    const int64_t height = cinfo.image_height;
    result.sourceWidth = static_cast<int>(std::min<int64_t>(width, INT32_MAX));
    result.sourceHeight = static_cast<int>(std::min<int64_t>(height, INT32_MAX));
    if (width == 0 || height == 0) OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    if (width > rules.maxSide || height > rules.maxSide || width * height > rules.maxPixels)
        FailWith(reinterpret_cast<j_common_ptr>(&cinfo), DecodeStatus::TooLarge);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    ChooseScale(cinfo, rules);
    jpeg_start_decompress(&cinfo);
    if (!out.AllocateForOverwrite(static_cast<int>(cinfo.output_width),
                                  static_cast<int>(cinfo.output_height))) {
        FailWith(reinterpret_cast<j_common_ptr>(&cinfo), DecodeStatus::NoMemory);
    }
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk) {
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * 4, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* target = out.row(static_cast<int>(cinfo.output_scanline));
        JSAMPROW row = cmyk ? cmykRow[0] : target;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            OnError(reinterpret_cast<j_common_ptr>(&cinfo));
        if (cmyk) CmykRowToBgra(cmykRow[0], target, cinfo.output_width);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    result.status = DecodeStatus::Ok;
}

// The part of EncodeJpeg that talks to the library. Returns the JPEG's length, or 0.
size_t RunEncoder(const CBitmap32& bitmap, uint8_t* buffer, size_t capacity) {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    FixedDestination destination;
    InstallErrorManager(errors, false, false, nullptr);
    cinfo.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = DestinationFull;
    destination.pub.term_destination = TermDestination;
    destination.buffer = buffer;
    destination.capacity = capacity;
    cinfo.dest = &destination.pub;
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const, but it only reads input rows.
        JSAMPROW row = const_cast<uint8_t*>(bitmap.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    const size_t length = capacity - destination.pub.free_in_buffer;
    jpeg_destroy_compress(&cinfo);
    return length;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeJpeg(const CBitmap32& bitmap, size_t maxBytes) {
    if (bitmap.empty() || maxBytes == 0) return std::nullopt;
    // The library asks for more room as soon as the buffer is full, even after the very last
    // byte; one spare byte lets a JPEG of exactly maxBytes through.
    std::vector<uint8_t> buffer(maxBytes + 1);
    const size_t length = RunEncoder(bitmap, buffer.data(), buffer.size());
    if (length == 0 || length > maxBytes) return std::nullopt;
    buffer.resize(length);
    return buffer;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, CBitmap32& out, int64_t maxPixels,
                bool acceptDamaged) {
    out.Clear();
    if (bytes.size() < 4) return false;
    DecodeRules rules;
    rules.maxPixels = maxPixels;
    rules.acceptDamaged = acceptDamaged;
    rules.acceptCut = acceptDamaged;
    DecodeResult result;
    RunDecoder(bytes, out, rules, result);
    return result.ok();
}

DecodeResult DecodeJpegPicture(std::span<const uint8_t> bytes, CBitmap32& out,
                               const DecodeOptions& options) {
    out.Clear();
    DecodeResult result;
    result.format = PictureFormat::Jpeg;
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
        result.status = DecodeStatus::NotRecognised;
        return result;
    }
    DecodeRules rules;
    rules.maxPixels = options.maxPixels;
    rules.maxSide = options.maxSide;
    rules.acceptDamaged = true;
    rules.boxWidth = options.boxWidth;
    rules.boxHeight = options.boxHeight;
    rules.maxMemory = options.maxMemory;
    rules.stopRequested = &options.stopRequested;
    RunDecoder(bytes, out, rules, result);
    return result;
}

}  // namespace snap
