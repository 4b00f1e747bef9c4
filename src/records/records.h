#pragma once

// The fixed-size records of a project: crawl rules, tasks, picture-filter profiles and the
// per-task crawl entry. Each struct is laid out exactly as its bytes lie in the files
// (packed, little-endian), so a record is read and written with one copy.

#include <cstddef>
#include <cstdint>

namespace snap {

#pragma pack(push, 1)

// The crawl rules of a task (and the project header's defaults block).
struct ProjectOptions {
    int32_t profileId;
    uint8_t reserved4;
    uint8_t siteRequiresPassword;
    char siteUser[32];
    char sitePassword[32];
    char pageInclude[512];
    char pageExclude[512];
    char pictureInclude[512];
    char pictureExclude[511];  // one byte narrower than the other filters
    uint8_t sequencePictures;
    uint8_t pageScope;     // 0 directory, 1 site, 2 domain, 3 anywhere
    uint8_t pictureScope;  // same codes
    int32_t levels;        // 0 this page only, -1 all levels, n > 0 this page and n levels
    uint8_t reserved2124;
    uint8_t scripts;
    uint8_t padding[2];
};

struct TaskRecord {
    int32_t id;  // 0 marks the root record
    char name[64];
    char startUrl[1024];
    // The first word holds "Read today's pages" (ReadsTodaysPages); builds that do not know it
    // carry every word along unchanged.
    uint32_t reservedWords[5];
    char reservedText[256];
    ProjectOptions options;
    uint8_t disabled;
    uint8_t padding[3];
};

struct ProfileRecord {
    char name[64];
    int32_t id;            // 0 marks the root profile
    uint32_t minFileSize;  // bytes
    uint32_t maxFileSize;  // bytes, 0 = no limit
    uint8_t minColorDepth;
    uint8_t maxColorDepth;
    uint8_t padding78[2];
    int32_t minWidth;
    int32_t maxWidth;
    int32_t minHeight;
    int32_t maxHeight;
    uint8_t getJpg;
    uint8_t padding97;
    int16_t minDpi;
    int16_t maxDpi;
    uint8_t getGif;
    uint8_t animatedGifOnly;
    uint8_t getBmp;
    uint8_t getTif;
    uint8_t getPcx;
    uint8_t getPng;
    uint8_t getMpg;
    uint8_t getRm;
    uint8_t getAvi;
    uint8_t getWmf;
    uint8_t getAsf;
    uint8_t padding113;
    uint32_t reservedWords[2];  // at 114 and 118, unaligned
    uint8_t reserved122;
    uint8_t padding123;
};

// The runtime copy of one enabled task that the crawl threads read.
struct CrawlEntry {
    int32_t taskId;
    uint8_t todaysPages;  // the task's "Read today's pages", 1 on
    uint8_t reserved[255];
    ProfileRecord profile;
    ProjectOptions options;
    int32_t pending;  // the task's links currently queued
};

#pragma pack(pop)

static_assert(sizeof(ProjectOptions) == 2128);
static_assert(offsetof(ProjectOptions, profileId) == 0);
static_assert(offsetof(ProjectOptions, reserved4) == 4);
static_assert(offsetof(ProjectOptions, siteRequiresPassword) == 5);
static_assert(offsetof(ProjectOptions, siteUser) == 6);
static_assert(offsetof(ProjectOptions, sitePassword) == 38);
static_assert(offsetof(ProjectOptions, pageInclude) == 70);
static_assert(offsetof(ProjectOptions, pageExclude) == 582);
static_assert(offsetof(ProjectOptions, pictureInclude) == 1094);
static_assert(offsetof(ProjectOptions, pictureExclude) == 1606);
static_assert(offsetof(ProjectOptions, sequencePictures) == 2117);
static_assert(offsetof(ProjectOptions, pageScope) == 2118);
static_assert(offsetof(ProjectOptions, pictureScope) == 2119);
static_assert(offsetof(ProjectOptions, levels) == 2120);
static_assert(offsetof(ProjectOptions, reserved2124) == 2124);
static_assert(offsetof(ProjectOptions, scripts) == 2125);
static_assert(offsetof(ProjectOptions, padding) == 2126);

static_assert(sizeof(TaskRecord) == 3500);
static_assert(offsetof(TaskRecord, id) == 0);
static_assert(offsetof(TaskRecord, name) == 4);
static_assert(offsetof(TaskRecord, startUrl) == 68);
static_assert(offsetof(TaskRecord, reservedWords) == 1092);
static_assert(offsetof(TaskRecord, reservedText) == 1112);
static_assert(offsetof(TaskRecord, options) == 1368);
static_assert(offsetof(TaskRecord, disabled) == 3496);
static_assert(offsetof(TaskRecord, padding) == 3497);

static_assert(sizeof(ProfileRecord) == 124);
static_assert(offsetof(ProfileRecord, name) == 0);
static_assert(offsetof(ProfileRecord, id) == 64);
static_assert(offsetof(ProfileRecord, minFileSize) == 68);
static_assert(offsetof(ProfileRecord, maxFileSize) == 72);
static_assert(offsetof(ProfileRecord, minColorDepth) == 76);
static_assert(offsetof(ProfileRecord, maxColorDepth) == 77);
static_assert(offsetof(ProfileRecord, minWidth) == 80);
static_assert(offsetof(ProfileRecord, maxWidth) == 84);
static_assert(offsetof(ProfileRecord, minHeight) == 88);
static_assert(offsetof(ProfileRecord, maxHeight) == 92);
static_assert(offsetof(ProfileRecord, getJpg) == 96);
static_assert(offsetof(ProfileRecord, minDpi) == 98);
static_assert(offsetof(ProfileRecord, maxDpi) == 100);
static_assert(offsetof(ProfileRecord, getGif) == 102);
static_assert(offsetof(ProfileRecord, animatedGifOnly) == 103);
static_assert(offsetof(ProfileRecord, getBmp) == 104);
static_assert(offsetof(ProfileRecord, getTif) == 105);
static_assert(offsetof(ProfileRecord, getPcx) == 106);
static_assert(offsetof(ProfileRecord, getPng) == 107);
static_assert(offsetof(ProfileRecord, getMpg) == 108);
static_assert(offsetof(ProfileRecord, getRm) == 109);
static_assert(offsetof(ProfileRecord, getAvi) == 110);
static_assert(offsetof(ProfileRecord, getWmf) == 111);
static_assert(offsetof(ProfileRecord, getAsf) == 112);
static_assert(offsetof(ProfileRecord, reservedWords) == 114);
static_assert(offsetof(ProfileRecord, reserved122) == 122);

static_assert(sizeof(CrawlEntry) == 2516);
static_assert(offsetof(CrawlEntry, taskId) == 0);
static_assert(offsetof(CrawlEntry, todaysPages) == 4);
static_assert(offsetof(CrawlEntry, reserved) == 5);
static_assert(offsetof(CrawlEntry, profile) == 260);
static_assert(offsetof(CrawlEntry, options) == 384);
static_assert(offsetof(CrawlEntry, pending) == 2512);

// Every byte zero except both scopes "anywhere" (3), all levels (-1) and scripts on.
[[nodiscard]] ProjectOptions ClearedOptions();

// The task option "Read today's pages": on while the task's first reserved word is 0 (what every
// task made before the option existed holds), off when it is 1. Other values, written by no
// build, read as on.
[[nodiscard]] inline bool ReadsTodaysPages(const TaskRecord& task) {
    return task.reservedWords[0] != 1;
}
inline void SetReadsTodaysPages(TaskRecord& task, bool on) {
    task.reservedWords[0] = on ? 0 : 1;
}

// Every field zero except the still-picture types JPG, GIF, BMP, TIF, PCX, PNG and WMF.
[[nodiscard]] ProfileRecord DefaultProfile();

// The root record of a new project: "New Project", cleared options naming profile 2.
[[nodiscard]] TaskRecord NewRootRecord();

// Field-by-field equality as the task and profile editors judge a change: texts compare up
// to their terminators, padding is ignored.
[[nodiscard]] bool SameTask(const TaskRecord& a, const TaskRecord& b);
[[nodiscard]] bool SameProfile(const ProfileRecord& a, const ProfileRecord& b);

}  // namespace snap
