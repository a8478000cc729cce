// Screen pictures as PNG files through the Windows Imaging Component: 8-bit indexed colour
// with the 16-colour palette, as on every other platform.

#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/png_file.h"
#include "platform/windows/wide_text.h"

namespace platform::png {
namespace {

// An owned COM interface pointer.
template <typename T>
class Com {
  public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_ != nullptr) {
            p_->Release();
        }
    }
    // What is stored gets overwritten without a Release, so fill each Com only once.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

  private:
    T* p_ = nullptr;
};

// COM for the calls of one function, on whatever thread they run.
class ComScope {
  public:
    ComScope() : result_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // S_FALSE, COM already running on this thread, is a success too and needs its own end.
        // When the thread already has another kind of apartment the start fails; nothing is undone
        // then, and the calls use the COM that is there.
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }

  private:
    HRESULT result_;
};

bool factory(Com<IWICImagingFactory>& made) {
    return SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IWICImagingFactory,
                                        reinterpret_cast<void**>(made.out())));
}

// The PNG file's bytes; empty when it could not be made.
std::vector<std::uint8_t> encode(const IndexedImage& image) {
    // The pixels are one byte each with no padding between rows, so 320 by 200 must come with
    // exactly 64,000 of them.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return {};
    }
    // Declared first so that it is destroyed last: the interface pointers below must be released
    // before CoUninitialize.
    ComScope com;
    Com<IWICImagingFactory> wic;
    Com<IWICPalette> palette;
    Com<IStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> properties;
    WICColor colours[16];
    for (int i = 0; i < 16; ++i) {
        // WICColor has alpha in its top byte, so 0x0000AA becomes the opaque 0xFF0000AA.
        colours[i] = 0xFF000000u | kPalette[i];
    }
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
    const auto stride = static_cast<UINT>(image.width);
    // Each step uses what the earlier ones made, and && stops at the first failure, before a null
    // pointer is used. SetPixelFormat may put another format in `format` when the encoder can't
    // take the one asked for, hence the comparison: the rows go in as one byte a pixel. The frame
    // is committed before the encoder, which finishes the file.
    const bool made =
        factory(wic) && SUCCEEDED(wic->CreatePalette(palette.out())) &&
        SUCCEEDED(palette->InitializeCustom(colours, 16)) &&
        SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) &&
        SUCCEEDED(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) &&
        SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(frame.out(), properties.out())) &&
        SUCCEEDED(frame->Initialize(properties.get())) &&
        SUCCEEDED(frame->SetSize(stride, static_cast<UINT>(image.height))) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) &&
        IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed) != FALSE &&
        SUCCEEDED(frame->SetPalette(palette.get())) &&
        SUCCEEDED(frame->WritePixels(static_cast<UINT>(image.height), stride,
                                     static_cast<UINT>(image.pixels.size()),
                                     const_cast<BYTE*>(image.pixels.data()))) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    if (!made) {
        return {};
    }
    ULARGE_INTEGER size{};
    LARGE_INTEGER zero{};
    HGLOBAL memory = nullptr;
    // Moving by zero from the current place tells where the writing stopped, which is taken as the
    // file's length. The memory block itself may be larger than the stream's contents.
    if (FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &size)) ||
        FAILED(::GetHGlobalFromStream(stream.get(), &memory))) {
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(::GlobalLock(memory));
    // Copied out because the stream, made with TRUE, frees the memory when it is released at the
    // return.
    std::vector<std::uint8_t> png(bytes, bytes + size.QuadPart);
    ::GlobalUnlock(memory);
    return png;
}

}  // namespace

bool writePng(std::FILE* file, const IndexedImage& image) {
    const auto png = encode(image);
    // The flush brings errors of buffered writes into the result; the file stays open for the
    // caller.
    return !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size() &&
           std::fflush(file) == 0;
}

bool writePng(const std::string& path, const IndexedImage& image) {
    // Encoded before the file is opened, as "wb" empties an existing one: a picture that can't be
    // encoded leaves it alone.
    const auto png = encode(image);
    if (png.empty()) {
        return false;
    }
    const std::wstring name = windows::widen(path);
    std::FILE* file = ::_wfopen(name.c_str(), L"wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that the file is closed even after a short write, and because it may
    // be what reports a full disk. The deletion of a partial file comes after the close.
    if (std::fclose(file) != 0 || !written) {
        ::DeleteFileW(name.c_str());
        return false;
    }
    return true;
}

std::optional<IndexedImage> readPng(const std::string& path) {
    ComScope com;
    Com<IWICImagingFactory> wic;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICPalette> palette;
    UINT width = 0;
    UINT height = 0;
    WICPixelFormatGUID format{};
    const std::wstring name = windows::widen(path);
    if (!factory(wic) ||
        FAILED(wic->CreateDecoderFromFilename(name.c_str(), nullptr, GENERIC_READ,
                                              WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(frame->GetPixelFormat(&format)) || width == 0 || height == 0) {
        return std::nullopt;
    }
    int bits = 0;
    if (IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed) != FALSE) {
        bits = 8;
    } else if (IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) != FALSE) {
        bits = 4;
    } else {
        return std::nullopt;
    }
    UINT count = 0;
    WICColor colours[256];
    if (FAILED(wic->CreatePalette(palette.out())) || FAILED(frame->CopyPalette(palette.get())) ||
        FAILED(palette->GetColors(256, colours, &count)) || count == 0 || count > 16) {
        return std::nullopt;
    }
    // The palette may be shorter than 16 but must match kPalette from its start, since the colour
    // numbers are passed on unchanged. Alpha is left out of the comparison.
    for (UINT i = 0; i < count; ++i) {
        if ((colours[i] & 0xFFFFFFu) != kPalette[i]) {
            return std::nullopt;
        }
    }
    // Bytes a row, rounded up: 5 pixels of 4 bits are 20 bits, (20 + 7) / 8 = 3 bytes.
    const UINT stride = (width * static_cast<UINT>(bits) + 7) / 8;
    std::vector<BYTE> rows(static_cast<std::size_t>(stride) * height);
    if (FAILED(frame->CopyPixels(nullptr, stride, static_cast<UINT>(rows.size()), rows.data()))) {
        return std::nullopt;
    }
    IndexedImage image{static_cast<int>(width), static_cast<int>(height), {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            // At 4 bits two pixels share a byte, the left one in the high half: 0x3A holds 3 for
            // an even x and 10 for the odd one after it.
            const BYTE byte = rows[static_cast<std::size_t>(y) * stride + (bits == 8 ? x : x / 2)];
            const std::uint8_t colour =
                bits == 8 ? byte : static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 15);
            // A number past the file's own palette has no colour: with 4 entries, a 5 refuses the
            // whole picture.
            if (colour >= count) {
                return std::nullopt;
            }
            image.pixels.push_back(colour);
        }
    }
    return image;
}

}  // namespace platform::png
