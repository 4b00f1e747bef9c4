#include "net/transfertestsupport.h"

#include <gtest/gtest.h>

#include "net/picturefile.h"
#include "picture/imageinfo.h"

namespace snap::test {

std::string ExpectedSavedPath(const std::vector<uint8_t>& picture, uint32_t declaredSize,
                              const std::string& linkFileName) {
    CImageInfo info;
    info.fileSize = declaredSize;
    const size_t inspected = std::min<size_t>(picture.size(), CImageInfo::kMaxInspected);
    (void)info.InspectHeader(linkFileName, std::span<const uint8_t>(picture.data(), inspected));
    return StoredPictureName(info.storageName, linkFileName);
}

CTestTransfer::CTestTransfer(const std::filesystem::path& folder) {
    saveRoot = (folder / "Holiday.files").string() + "/";
    std::filesystem::create_directories(saveRoot);
    TransferOptions options;
    options.timeoutMs = 2000;
    options.retries = 1;
    options.agent = "Snapgarner test";
    options.profileLimits = OpenProfile();
    options.byteCounter = &bytes;
    options.diagnostics = [this](std::string_view line) { explained.emplace_back(line); };
    net.Configure(std::move(options));
    EXPECT_EQ(net.OpenInternet(saveRoot), 0);
}

int64_t CTestTransfer::Get(const std::string& url, const std::string& referrer) {
    std::string address = url;
    const int connected = net.Connect(address, referrer);
    EXPECT_EQ(connected, 0) << url;
    if (connected != 0) return -100;
    return net.Download({}, {});
}

void CTestTransfer::Set(const std::function<void(TransferOptions&)>& change) {
    TransferOptions options = net.options();
    change(options);
    net.Configure(std::move(options));
}

}  // namespace snap::test
