/*
 * Builds the default project options, profile and root records and compares tasks and profiles
 * field by field. Each builder first zeroes the whole packed record, padding included, then sets
 * its few non-zero defaults; NewRootRecord takes its options from ClearedOptions. The equality
 * tests compare texts with SameText and leave padding out, so the editors can tell whether the
 * user changed anything.
 */
#include "records/records.h"

#include <cstring>

#include "common/fixedtext.h"

namespace snap {

ProjectOptions ClearedOptions() {
    ProjectOptions options;
    // After zeroing, every text field is an empty string and every byte not set below is 0.
    std::memset(&options, 0, sizeof options);
    options.pageScope = 3;
    options.pictureScope = 3;
    options.levels = -1;
    options.scripts = 1;
    return options;
}

ProfileRecord DefaultProfile() {
    ProfileRecord profile;
    std::memset(&profile, 0, sizeof profile);
    profile.getJpg = 1;
    profile.getGif = 1;
    profile.getBmp = 1;
    profile.getTif = 1;
    profile.getPcx = 1;
    profile.getPng = 1;
    profile.getWmf = 1;
    return profile;
}

TaskRecord NewRootRecord() {
    TaskRecord root;
    // The id stays 0 from the memset, which is what marks the root record.
    std::memset(&root, 0, sizeof root);
    SetText(root.name, "New Project");
    root.options = ClearedOptions();
    // The root's options differ from ClearedOptions only here.
    root.options.profileId = 2;
    return root;
}

bool SameTask(const TaskRecord& a, const TaskRecord& b) {
    const ProjectOptions& x = a.options;
    const ProjectOptions& y = b.options;
    // reservedWords is compared as raw bytes, so switching "Read today's pages" counts as a
    // change; the options' padding is not compared.
    return a.disabled == b.disabled &&
           std::memcmp(a.reservedWords, b.reservedWords, sizeof a.reservedWords) == 0 &&
           a.id == b.id && SameText(a.reservedText, b.reservedText) && SameText(a.name, b.name) &&
           SameText(a.startUrl, b.startUrl) && x.pageScope == y.pageScope &&
           x.pictureScope == y.pictureScope && x.siteRequiresPassword == y.siteRequiresPassword &&
           x.reserved4 == y.reserved4 && x.reserved2124 == y.reserved2124 &&
           x.scripts == y.scripts && x.sequencePictures == y.sequencePictures &&
           x.levels == y.levels && x.profileId == y.profileId &&
           SameText(x.pageInclude, y.pageInclude) && SameText(x.pageExclude, y.pageExclude) &&
           SameText(x.pictureInclude, y.pictureInclude) &&
           SameText(x.pictureExclude, y.pictureExclude) && SameText(x.siteUser, y.siteUser) &&
           SameText(x.sitePassword, y.sitePassword);
}

bool SameProfile(const ProfileRecord& a, const ProfileRecord& b) {
    // reservedWords, reserved122 and the padding bytes are left out, so two profiles that differ
    // only there compare equal.
    return a.id == b.id && SameText(a.name, b.name) && a.minFileSize == b.minFileSize &&
           a.maxFileSize == b.maxFileSize && a.minColorDepth == b.minColorDepth &&
           a.maxColorDepth == b.maxColorDepth && a.minWidth == b.minWidth &&
           a.maxWidth == b.maxWidth && a.minHeight == b.minHeight && a.maxHeight == b.maxHeight &&
           a.minDpi == b.minDpi && a.maxDpi == b.maxDpi && a.getJpg == b.getJpg &&
           a.getGif == b.getGif && a.animatedGifOnly == b.animatedGifOnly && a.getBmp == b.getBmp &&
           a.getTif == b.getTif && a.getPcx == b.getPcx && a.getPng == b.getPng &&
           a.getMpg == b.getMpg && a.getRm == b.getRm && a.getAvi == b.getAvi &&
           a.getWmf == b.getWmf && a.getAsf == b.getAsf;
}

}  // namespace snap
