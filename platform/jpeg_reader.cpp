#include "platform/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

#include "platform/errors.h"

namespace plat {

namespace {

// The decoder's own buffers (whole-image coefficients of progressive and
// multi-scan files) may take at most this; past it the decoder would want
// temporary files, which it is built without, so it fails instead.
constexpr long kMaxDecoderMemory = 256L << 20;
// Each scan of a progressive file passes over the whole picture: a file of
// many tiny scans must not cost unbounded time.
constexpr int kMaxScans = 256;
constexpr uint64_t kMaxScanBlocks = uint64_t{1} << 27;  // scans x 8x8 blocks

struct TErrorManager {
  jpeg_error_mgr pub;  // first: the decoder sees only this part
  std::jmp_buf jump;
  uint64_t blocks;  // 8x8 blocks of one pass over the picture
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings stay silent, except the end of the data: the decoder would fill
// the rest of the picture with grey, and a cut file answers no picture.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) {
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
    ++cinfo->err->num_warnings;
  }
}

void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  const auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
  if (d->input_scan_number > kMaxScans || uint64_t(d->input_scan_number) * err->blocks > kMaxScanBlocks)
    OnError(cinfo);
}

uint64_t ImageBlocks(const jpeg_decompress_struct& cinfo) {
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c)
    blocks += uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
  return blocks;
}

// The two functions below hold the setjmp: only plain values live in their
// frames, so the longjmp of a decoder error skips no destructor.

// Reads the headers, checks the size and starts the decoder (which, for
// progressive and multi-scan files, reads all the data here).
bool Start(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t size) {
  auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
  if (setjmp(err->jump)) return false;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  if (!IsPictureSizeAllowed(cinfo->image_width, cinfo->image_height)) return false;
  err->blocks = ImageBlocks(*cinfo);
  // A single Huffman-coded scan spends at least two bits on every block
  // (its DC and end-of-block codes): data shorter than that is cut, and
  // is refused before the bitmap for it is made.
  if (!cinfo->progressive_mode && !cinfo->arith_code && cinfo->comps_in_scan == cinfo->num_components &&
      cinfo->src->bytes_in_buffer < err->blocks / 4)
    return false;
  switch (cinfo->jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo->out_color_space = JCS_CMYK;  // four bytes a pixel, made RGB in place
      break;
    default:
      cinfo->out_color_space = JCS_EXT_BGRX;  // the bitmap's own 0x00RRGGBB words
      break;
  }
  cinfo->dct_method = JDCT_ISLOW;
  jpeg_start_decompress(cinfo);
  return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
         cinfo->output_height == cinfo->image_height;
}

// CMYK rows made RGB in place. Files with the Adobe marker store the inks
// inverted (0 is full ink), others as they are.
void CmykToRgb(uint8_t* row, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, row += 4) {
    unsigned c = row[0], m = row[1], y = row[2], k = row[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    row[0] = uint8_t((y * k + 127) / 255);  // blue
    row[1] = uint8_t((m * k + 127) / 255);  // green
    row[2] = uint8_t((c * k + 127) / 255);  // red
    row[3] = 0;
  }
}

void ClearFourthBytes(uint8_t* row, JDIMENSION width) {
  uint32_t* px = reinterpret_cast<uint32_t*>(row);  // bitmap rows are 32-bit words
  for (JDIMENSION x = 0; x < width; ++x) px[x] &= 0x00FFFFFF;
}

bool ReadRows(jpeg_decompress_struct* cinfo, uint8_t* base, size_t stride) {
  auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
  if (setjmp(err->jump)) return false;
  const bool cmyk = cinfo->out_color_space == JCS_CMYK;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW rows[16];
    const JDIMENSION first = cinfo->output_scanline;
    JDIMENSION want = cinfo->output_height - first;
    if (want > 16) want = 16;
    for (JDIMENSION i = 0; i < want; ++i) rows[i] = base + size_t(first + i) * stride;
    const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, want);
    if (got == 0) return false;  // cannot happen with all the data in memory
    // The decoder fills the fourth byte with 0xFF; the bitmap keeps it 0.
    for (JDIMENSION i = 0; i < got; ++i)
      if (cmyk)
        CmykToRgb(rows[i], cinfo->output_width, cinfo->saw_Adobe_marker);
      else
        ClearFourthBytes(rows[i], cinfo->output_width);
  }
  jpeg_finish_decompress(cinfo);  // a file cut after its last row is still cut
  return true;
}

struct TJpegReader {
  jpeg_decompress_struct cinfo{};
  TErrorManager err{};
  jpeg_progress_mgr progress{};
  bool created = false;
  TJpegReader() {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OnOutput;
  }
  ~TJpegReader() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  TJpegReader(const TJpegReader&) = delete;
  TJpegReader& operator=(const TJpegReader&) = delete;
};

// Creating the decoder may fail too (out of memory): its own setjmp.
bool Create(TJpegReader* reader) {
  if (setjmp(reader->err.jump)) return false;
  jpeg_create_decompress(&reader->cinfo);
  reader->created = true;
  reader->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  reader->progress.progress_monitor = OnProgress;
  reader->cinfo.progress = &reader->progress;
  return true;
}

}  // namespace

std::unique_ptr<TBitmap> DecodeJpeg(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return nullptr;
  TJpegReader reader;
  if (!Create(&reader) || !Start(&reader.cinfo, bytes.data(), bytes.size())) return nullptr;
  std::unique_ptr<TBitmap> bitmap;
  try {
    bitmap = std::make_unique<TBitmap>(int(reader.cinfo.output_width), int(reader.cinfo.output_height));
  } catch (const EOutOfResources&) {
    return nullptr;  // the sizes were checked: only memory can be short here
  }
  if (!ReadRows(&reader.cinfo, reinterpret_cast<uint8_t*>(bitmap->Row32(0)), size_t(bitmap->Stride())))
    return nullptr;
  return bitmap;
}

}  // namespace plat
