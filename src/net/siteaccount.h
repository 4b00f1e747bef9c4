#pragma once

#include <string>
#include <string_view>

#include "net/urlparser.h"

namespace snap {

// Where a site account may go, and addresses made fit to show or store without one.

// The site of the record's URL as the transfer names its connections: "http://host:port/" or
// "https://host:port/". Meaningful after a successful parse of an http or https URL.
[[nodiscard]] std::string SiteKey(const CURLParser& record);

// The site of an address in the same form; empty when it is not an http or https URL. A host
// name written without a scheme counts as http, as the link store completes it. A task's site
// account is offered to this site of its start address and to no other.
[[nodiscard]] std::string SiteKeyOf(std::string_view address);

// The address without the user name and password written before its host
// ("http://anna:pw@host/a" gives "http://host/a"); any other text is returned as it is. Every
// address that is sent as a referrer, stored or shown goes through this, so that an account
// written into a start address reaches only the request to that address.
[[nodiscard]] std::string WithoutAccount(std::string_view address);

}  // namespace snap
