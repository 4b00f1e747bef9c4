#pragma once

#include <string_view>

#include "records/picturerecord.h"

namespace snap {

// Hears of every picture a worker has handed to the picture sink and of every failure it
// wrote to the error log, with the address concerned (without any account in it). Called on
// the workers' threads, the first with the record mutex held: an implementation stores or
// posts what it needs and returns at once.
class CrawlJournal {
public:
    virtual ~CrawlJournal() = default;
    virtual void PictureStored(std::string_view address, const PictureFileRecord& record) = 0;
    virtual void FailureLogged(std::string_view address, std::string_view reason) = 0;
};

}  // namespace snap
